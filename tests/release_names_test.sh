#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# The names scripts/release gives, in commit order as dpkg orders versions:
# in a clone, two snapshots of one day (the later with the smaller hash),
# the release tag's parent, the tagged commit and one after it, each named
# once the tag exists, and a branch that leaves before the tag.
#   release_names_test.sh SOURCE_TREE
set -euo pipefail
source "$(dirname "$0")/tmux_helpers.sh"
skip_without git
skip_without dpkg
source_tree=$1
# Its own checkout, not a folder inside another's (a source package
# unpacked in a checkout's build folder).
if [ "$(git -C "$source_tree" rev-parse --show-toplevel 2>/dev/null)" != "$(cd "$source_tree" && pwd -P)" ]; then
  echo "skipped: $source_tree is not a git checkout"
  exit 77
fi

clone=$(mktemp -d)
trap 'rm -rf "$clone"' EXIT
git clone -q "$source_tree" "$clone"
cd "$clone"
git -c advice.detachedHead=false checkout -q "$(git -C "$source_tree" rev-parse HEAD)"
git tag -l | xargs -r git tag -d >/dev/null
# The script as it stands in the tree under test, committed or not.
cp "$source_tree/scripts/release" scripts/release
git -c user.name=tolvi -c user.email=tolvi@tolvi.invalid commit -q --allow-empty -am "scripts/release as tested"
base=$(git rev-parse HEAD)
version=$(sed -n '1s/^tolvi (\([^)-]*\)-.*/\1/p' debian/changelog)
start=$(git log -1 --format=%ct HEAD)

# An empty commit at START + SECONDS (UTC), its hash written out.
commit_at() {
  GIT_COMMITTER_DATE="@$((start + $1)) +0000" GIT_AUTHOR_DATE="@$((start + $1)) +0000" \
    git -c user.name=tolvi -c user.email=tolvi@tolvi.invalid commit -q --allow-empty -m "$2"
  git rev-parse --short=7 HEAD
}

# Two commits of one day, 24 minutes apart, the later one with the smaller
# hash: a name that orders by the hash alone puts them the wrong way round.
day=$((86400 - start % 86400 + 3600 * 18))
attempt=0
while :; do
  git reset -q --hard "$base"
  earlier=$(commit_at "$day" "in the evening ($attempt)")
  later=$(commit_at "$((day + 1440))" "later that evening")
  [[ $later < $earlier ]] && break
  attempt=$((attempt + 1))
done
parent=$(commit_at "$((day + 86400))" "the release's parent")
tagged=$(commit_at "$((day + 86400 + 60))" "the release")
git tag "v$version"
after=$(commit_at "$((day + 2 * 86400))" "after the release")
git checkout -q "$parent"
aside=$(commit_at "$((day + 3 * 86400))" "a branch from the parent, never released")

name_of() { git checkout -q "$1" && bash scripts/release --name; }
failed=0
# Each row: the commit, the name it must have, and how it sorts against
# the next row's.
rows=(
  "$earlier" "$version~git*.$earlier" lt
  "$later" "$version~git*.$later" lt
  "$parent" "$version~git*.$parent" lt
  "$tagged" "$version" lt
  "$after" "$version+git*.$after" -
)
previous=
previous_order=
for ((i = 0; i < ${#rows[@]}; i += 3)); do
  name=$(name_of "${rows[i]}")
  # shellcheck disable=SC2053 # the pattern is a pattern
  if [[ $name != ${rows[i + 1]} ]]; then
    echo "commit ${rows[i]} is named $name, not ${rows[i + 1]}" >&2
    failed=1
  fi
  if [ -n "$previous" ] && ! dpkg --compare-versions "$previous-1" "$previous_order" "$name-1"; then
    echo "$previous does not sort $previous_order $name" >&2
    failed=1
  fi
  echo "${rows[i]}: $name"
  previous=$name
  previous_order=${rows[i + 2]}
done
# A commit that is not after the tag leads to no later release than it.
aside_name=$(name_of "$aside")
echo "$aside (after the parent, beside the tag): $aside_name"
if ! dpkg --compare-versions "$aside_name-1" lt "$version-1"; then
  echo "$aside_name, not after v$version, sorts after it" >&2
  failed=1
fi
exit "$failed"
