#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# A script piped in whole costs one write for the menu and then one for each
# 64 KiB of its transcript, not one per text: counts the game's write calls
# to standard output under strace, for a long game and for one whose
# transcript is many buffers long.
set -euo pipefail
binary=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! command -v strace >/dev/null; then
  echo "skipped: strace is not installed" >&2
  exit 77
fi
if ! strace -o /dev/null true 2>/dev/null; then
  echo "skipped: strace cannot trace here" >&2
  exit 77
fi
cp "$script" "$work/long_game"
{ echo 1; printf '2\n%.0s' $(seq 3000); printf '4\n\n3\n'; } >"$work/many_rounds"
buffer=65536
for played in long_game many_rounds; do
  # LeakSanitizer cannot run under ptrace; leaks are checked by the other tests.
  ASAN_OPTIONS=detect_leaks=0 strace -e trace=write -o "$work/trace" "$binary" <"$work/$played" >"$work/output"
  writes=$(grep -c '^write(1,' "$work/trace" || true)
  screens=$(tr -cd '\f' <"$work/output" | wc -c)
  bytes=$(wc -c <"$work/output")
  # The menu goes out before the first read, as a player must see it; after
  # that, a write for each buffer filled.
  most=$((1 + (bytes + buffer - 1) / buffer))
  echo "$played: $screens screens, $bytes bytes in $writes writes (at most $most)"
  [ "$screens" -ge 50 ] && [ "$writes" -le "$most" ]
done
