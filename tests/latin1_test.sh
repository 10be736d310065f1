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
for seed in "$seeds"/*; do
  "$binary" <"$seed" >"$work/utf8" || true
  for set in ISO-8859-1 ISO-8859-15; do
    LOCPATH=$work LC_ALL=fi_FI.$set "$binary" <"$seed" >"$work/latin" || true
    iconv -f UTF-8 -t "$set" "$work/utf8" | cmp - "$work/latin" || {
      echo "$(basename "$seed") in $set differs" >&2
      exit 1
    }
  done
  LC_ALL=C "$binary" <"$seed" | cmp - "$work/utf8"
done
echo "every transcript in ISO-8859-1 and ISO-8859-15 as in UTF-8"
