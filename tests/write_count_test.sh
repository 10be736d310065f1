#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# A script piped in whole must cost a handful of writes, not one per text:
# counts the game's write calls to standard output under strace.
set -euo pipefail
binary=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! strace -o /dev/null true 2>/dev/null; then
  echo "strace cannot trace here; skipped"
  exit 77
fi
# LeakSanitizer cannot run under ptrace; leaks are checked by the other tests.
ASAN_OPTIONS=detect_leaks=0 strace -e trace=write -o "$work/trace" "$binary" <"$script" >"$work/output"
writes=$(grep -c '^write(1,' "$work/trace" || true)
screens=$(tr -cd '\f' <"$work/output" | wc -c)
echo "$screens screens in $writes writes"
[ "$screens" -ge 50 ] && [ "$writes" -le 3 ]
