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
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -print_final_stats=1 -artifact_prefix="$(dirname "$fuzzer")/$(basename "$fuzzer")-" "$corpus" "$seeds"
