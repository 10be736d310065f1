#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# Plays every scripted session with this build and with another (a cross
# build under qemu, or the Windows build under Wine) and compares the two
# outputs byte for byte; with --wine, once the Windows line ends are
# normalised.
#   same_sessions.sh [--wine] THIS_BINARY SCRIPTS COMMAND...
set -euo pipefail
wine=false
if [ "$1" = --wine ]; then
  wine=true
  shift
fi
this_binary=$1
scripts=$2
shift 2

work=$(mktemp -d)
if $wine; then
  WINEPREFIX=$(mktemp -d)
  export WINEPREFIX WINEDEBUG=-all
  trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$work"' EXIT
  wineboot --init >/dev/null 2>&1 || true
else
  trap 'rm -rf "$work"' EXIT
fi
normalise() { if $wine; then tr -d '\r'; else cat; fi; }

failed=0
played=0
for script in "$scripts"/*; do
  "$this_binary" <"$script" | normalise >"$work/this" || true
  "$@" <"$script" 2>/dev/null | normalise >"$work/other" || true
  # Wine itself now and then fails to start a program on a loaded machine;
  # a real difference is the same the second time.
  if $wine && ! cmp -s "$work/this" "$work/other"; then
    "$@" <"$script" 2>/dev/null | normalise >"$work/other" || true
    cmp -s "$work/this" "$work/other" && echo "$(basename "$script"): Wine's first run failed, its second agrees"
  fi
  played=$((played + 1))
  if ! cmp -s "$work/this" "$work/other"; then
    echo "differs: $(basename "$script")"
    diff <(od -c "$work/this") <(od -c "$work/other") | head -n 20 || true
    failed=$((failed + 1))
  fi
done
echo "$played sessions played by $*, $failed differ from this build"
[ "$failed" -gt 0 ] && exit 1
[ "$played" -gt 0 ]
