#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# In a locale whose character set is ISO-8859-1 or ISO-8859-15, the game
# writes ä and ö as that set's bytes: every seed script's transcript is the
# UTF-8 one in that character set. In the C locale it stays UTF-8.
#   latin1_test.sh BINARY SEEDS
set -euo pipefail
binary=$1
seeds=$2
command -v localedef >/dev/null || { echo "localedef not found: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for set in ISO-8859-1 ISO-8859-15; do
  # localedef warns of nothing that matters here, and its status says so.
  localedef -i fi_FI -f "$set" "$work/fi_FI.$set" >/dev/null 2>&1 || [ -f "$work/fi_FI.$set/LC_CTYPE" ] || {
    echo "the locale fi_FI.$set cannot be made here (Debian: locales): skipped"
    exit 77
  }
done
# Each seed in the three locales; the seeds shared among the cores.
check_seed() {
  local seed=$1 name
  name=$(basename "$seed")
  "$binary" <"$seed" >"$work/$name.utf8" || true
  for set in ISO-8859-1 ISO-8859-15; do
    LOCPATH=$work LC_ALL=fi_FI.$set "$binary" <"$seed" >"$work/$name.latin" || true
    iconv -f UTF-8 -t "$set" "$work/$name.utf8" | cmp -s - "$work/$name.latin" || {
      echo "$name in $set differs" >&2
      return 1
    }
  done
  LC_ALL=C "$binary" <"$seed" | cmp -s - "$work/$name.utf8" || {
    echo "$name in the C locale differs" >&2
    return 1
  }
  rm -f "$work/$name.utf8" "$work/$name.latin"
}
export -f check_seed
export binary work
printf '%s\0' "$seeds"/* | xargs -0 -n 20 -P "$(nproc 2>/dev/null || echo 2)" bash -c \
  'for seed; do check_seed "$seed" || exit 255; done' check
echo "every transcript in ISO-8859-1 and ISO-8859-15 as in UTF-8"
