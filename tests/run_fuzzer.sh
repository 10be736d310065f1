#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# Fuzzes whole sessions for TOLVI_FUZZ_SECONDS (60 unless set), starting
# from the committed seeds. New inputs go to a corpus beside the binary,
# never into the source tree.
set -euo pipefail
fuzzer=$1
seeds=$2
seconds=${TOLVI_FUZZ_SECONDS:-60}
corpus="$(dirname "$fuzzer")/$(basename "$fuzzer")_found"
mkdir -p "$corpus"
log="$fuzzer.log"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -print_final_stats=1 -artifact_prefix="$(dirname "$fuzzer")/$(basename "$fuzzer")-" "$corpus" "$seeds" 2>&1 |
  tee "$log"
# The coverage at the start and at the end of the run, for scripts/test to show.
from_seeds=$(grep -o 'INITED cov: [0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
reached=$(grep -o 'cov: [0-9]*' "$log" | grep -o '[0-9]*$' | sort -n | tail -1)
echo "$(basename "$fuzzer"): coverage ${from_seeds:-?} at the start (the seeds and what earlier runs found), ${reached:-?} after ${seconds} s" >"$fuzzer.coverage"
