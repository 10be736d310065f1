#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# The faulty-streams fuzzer's seeds, in its own format (a byte giving the
# schedule's length, the schedule, then the script), made from the session
# scripts so that it starts from real games: each script with no faults,
# and with a schedule of every fault in turn.
#   streams_seeds.sh SCRIPTS_FOLDER SEEDS_FOLDER
set -euo pipefail
scripts=$1
seeds=$2
rm -rf "$seeds"
mkdir -p "$seeds"
for script in "$scripts"/*; do
  name=$(basename "$script")
  { printf '\0'; cat "$script"; } >"$seeds/$name.whole"
  { printf '\4\1\2\3\0'; cat "$script"; } >"$seeds/$name.faults"
done
