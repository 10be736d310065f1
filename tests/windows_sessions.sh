#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# Plays every scripted session with the Windows build under Wine and with
# the Linux build, and compares the two outputs byte for byte once line
# ends are normalised.
set -euo pipefail
linux_binary=$1
windows_binary=$2
scripts=$3

WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$work"' EXIT
wineboot --init >/dev/null 2>&1 || true
failed=0
played=0
for script in "$scripts"/*; do
  "$linux_binary" <"$script" | tr -d '\r' >"$work/linux" || true
  wine "$windows_binary" <"$script" 2>/dev/null | tr -d '\r' >"$work/windows" || true
  played=$((played + 1))
  if ! cmp -s "$work/linux" "$work/windows"; then
    echo "differs: $(basename "$script")"
    diff <(od -c "$work/linux") <(od -c "$work/windows") | head -n 20
    failed=$((failed + 1))
  fi
done
echo "$played sessions played on Windows, $failed differ from Linux"
[ "$failed" -eq 0 ]
