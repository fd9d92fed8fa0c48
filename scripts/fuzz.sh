#!/usr/bin/env bash
# Runs one of the fuzzers for a bounded time:
#   scripts/fuzz.sh FUZZER SECONDS [WORKDIR] [SEEDS]
# It starts from the seed corpus SEEDS (default tests/fuzz/corpus, the
# shader loader's) and keeps what it finds in WORKDIR/corpus (default
# build-fuzz/); a crashing input is written to WORKDIR and the run fails.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
fuzzer=$1
seconds=$2
work=${3:-$here/build-fuzz}
seeds=${4:-$here/tests/fuzz/corpus}
mkdir -p "$work/corpus"
cd "$work"
# -close_fd_mask=2 hides the program's own messages; the fuzzer's reports
# and the sanitizers' still show.
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -close_fd_mask=2 -print_final_stats=1 "$work/corpus" "$seeds"
