#!/usr/bin/env bash
# Runs the fuzzers for a bounded time:
#   scripts/fuzz.sh SECONDS
#     builds build-fuzz/ with clang and runs every fuzzer for SECONDS, one
#     after another, each from its seed corpus (make fuzz);
#   scripts/fuzz.sh FUZZER SECONDS [WORKDIR] [SEEDS]
#     runs one built fuzzer, from the seed corpus SEEDS (default: the one
#     named for the fuzzer below), keeping what it finds in WORKDIR/corpus
#     (default build-fuzz/work/NAME/).
# A crashing, leaking or slow input is written to the work folder and the
# run fails. Each fuzzer has its own limit on one input's time: where a
# reader's work should grow with its input, the limit is one that reading
# the text once per line of it (errors x text) would exceed on the largest
# inputs, while the true reader takes a small part of it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
fuzzers=(shader_loader_fuzz setting_fuzz shader_log_fuzz command_line_fuzz copied_line_fuzz page_text_fuzz)

# The seed folder and the per-input limit in seconds of each fuzzer.
seeds_of() {
    case $1 in
        shader_loader_fuzz) echo corpus ;;
        setting_fuzz) echo setting-corpus ;;
        shader_log_fuzz) echo log-corpus ;;
        command_line_fuzz | copied_line_fuzz) echo command-line-corpus ;;
        page_text_fuzz) echo page-corpus ;;
        *) echo "fuzz.sh: no seeds known for $1" >&2; return 1 ;;
    esac
}
limit_of() {
    case $1 in
        shader_loader_fuzz | setting_fuzz) echo 10 ;;
        *) echo 2 ;;
    esac
}

if [ $# -eq 1 ]; then
    seconds=$1
    cmake -S "$here/tests/fuzz" -B "$here/build-fuzz" -DCMAKE_CXX_COMPILER=clang++
    cmake --build "$here/build-fuzz" -j"$(nproc 2>/dev/null || echo 2)"
    for name in "${fuzzers[@]}"; do
        echo "== $name, $seconds s"
        "$0" "$here/build-fuzz/$name" "$seconds"
    done
    exit
fi

fuzzer=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
seconds=$2
name=$(basename "$fuzzer")
work=${3:-$here/build-fuzz/work/$name}
seeds=${4:-$here/tests/fuzz/$(seeds_of "$name")}
mkdir -p "$work/corpus"
cd "$work"
# -close_fd_mask=2 hides the program's own messages; the fuzzer's reports
# and the sanitizers' still show.
exec "$fuzzer" -max_total_time="$seconds" -timeout="$(limit_of "$name")" -rss_limit_mb=2048 -max_len=65536 \
    -close_fd_mask=2 -print_final_stats=1 "$work/corpus" "$seeds"
