#!/usr/bin/env bash
# Builds Orvanel and its tests twice, plainly (build/) and under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), the fuzzers
# of the readers of outside text with clang (build-fuzz/) and the page
# with emscripten (build-web/) and the Windows programs and unit suites with
# MinGW-w64 (build-windows/), and runs every test of both trees through
# CTest on an X display: the one in DISPLAY, or a virtual X server started
# for the run when there is none. The plain tree's tests include 30 s of the
# shader loader's and --set's fuzzers and 15 s of each other one, the page's
# tests in headless Chromium and the Windows build under Wine (label
# windows).
#
#   scripts/run-tests.sh           everything (make test)
#   scripts/run-tests.sh --check   the plain tree's unit and gl labels (make check)
#   scripts/run-tests.sh --windows the windows label alone (make test-windows)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
mode=all
case "${1:-}" in
    --check) mode=check ;;
    --windows) mode=windows ;;
    --ctest-only) mode=ctest-${2:-all} ;;
esac

run_ctest() {
    if [ "$1" = check ]; then
        (cd build && ctest -j"$jobs" --output-on-failure -L '^(unit|gl)$')
    elif [ "$1" = windows ]; then
        (cd build && ctest --output-on-failure -L '^windows$')
    else
        (cd build && ctest -j"$jobs" --output-on-failure) &&
            (cd build-asan && ctest -j"$jobs" --output-on-failure)
    fi
}

on_display() {
    if [ -n "${DISPLAY:-}" ]; then
        run_ctest "$1"
    else
        echo "No DISPLAY: running the tests on a virtual X server (Xvfb)."
        # -noreset: an X server resets when its last client goes and refuses
        # connections meanwhile; between two tests there may be no client.
        xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" "$0" --ctest-only "$1"
    fi
}

case "$mode" in
    ctest-*) run_ctest "${mode#ctest-}"; exit ;;
esac

werror=OFF
[ "${CI:-}" = true ] && werror=ON
if [ "$mode" = windows ]; then
    scripts/build-windows.sh --tests
    cmake -S . -B build -DORVANEL_TESTS=ON -DORVANEL_PROGRAM_TESTS=ON -DORVANEL_WERROR="$werror" \
        -DORVANEL_WINDOWS_BUILD="$PWD/build-windows"
    cmake --build build -j"$jobs" --target wine_program_tests Orvanel orvanel-snapshot
    on_display windows
    exit
fi
if [ "$mode" = check ]; then
    cmake -S . -B build -DORVANEL_TESTS=ON -DORVANEL_SANITIZE=OFF -DORVANEL_WERROR="$werror"
    cmake --build build -j"$jobs"
    on_display check
    exit
fi
cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz -j"$jobs"
scripts/build-web.sh
scripts/build-windows.sh --tests
cmake -S . -B build -DORVANEL_TESTS=ON -DORVANEL_PROGRAM_TESTS=ON -DORVANEL_SANITIZE=OFF -DORVANEL_WERROR="$werror" \
    -DORVANEL_WINDOWS_BUILD="$PWD/build-windows" \
    -DORVANEL_LOADER_FUZZER="$PWD/build-fuzz/shader_loader_fuzz" \
    -DORVANEL_SETTING_FUZZER="$PWD/build-fuzz/setting_fuzz" \
    -DORVANEL_FUZZERS_DIR="$PWD/build-fuzz" \
    -DORVANEL_WEB_SITE="$PWD/build-web" -DORVANEL_WEB_MODULES="$PWD/web/node_modules"
cmake --build build -j"$jobs"
cmake -S . -B build-asan -DORVANEL_TESTS=ON -DORVANEL_PROGRAM_TESTS=ON -DORVANEL_SANITIZE=ON -DORVANEL_WERROR="$werror"
cmake --build build-asan -j"$jobs"
on_display all
