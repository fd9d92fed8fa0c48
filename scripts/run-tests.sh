#!/usr/bin/env bash
# Builds Orvanel and its tests twice, plainly (build/) and under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), and runs
# every test of both through CTest on an X display: the one in DISPLAY, or a
# virtual X server started for the run when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)

run_ctest() {
    (cd build && ctest -j"$jobs" --output-on-failure) &&
        (cd build-asan && ctest -j"$jobs" --output-on-failure)
}

if [ "${1:-}" = "--ctest-only" ]; then
    run_ctest
    exit
fi

werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B build -DORVANEL_TESTS=ON -DORVANEL_SANITIZE=OFF -DORVANEL_WERROR="$werror"
cmake --build build -j"$jobs"
cmake -S . -B build-asan -DORVANEL_TESTS=ON -DORVANEL_SANITIZE=ON -DORVANEL_WERROR="$werror"
cmake --build build-asan -j"$jobs"

if [ -n "${DISPLAY:-}" ]; then
    run_ctest
else
    echo "No DISPLAY: running the tests on a virtual X server (Xvfb)."
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" --ctest-only
fi
