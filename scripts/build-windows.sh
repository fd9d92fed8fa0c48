#!/usr/bin/env bash
# Builds Orvanel for 64-bit Windows into build-windows/ (make windows):
# Orvanel.exe and orvanel-snapshot.exe, each one static file that needs only
# Windows' own DLLs, with DurEdodu.glsl beside them. The libraries are built
# once into build-windows/deps (scripts/build-windows-deps.sh).
#
#   scripts/build-windows.sh           the programs (make windows)
#   scripts/build-windows.sh --tests   and the unit suites, build-windows/tests/*.exe,
#                                      which make test runs under Wine
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
werror=OFF
[ "${CI:-}" = true ] && werror=ON
out=$(realpath -m "${ORVANEL_WINDOWS_OUT:-build-windows}")  # another folder for a trial build
tests=OFF
targets=(Orvanel orvanel-snapshot shader_file)
if [ "${1:-}" = --tests ]; then
    tests=ON
    targets+=(orvanel_windows_suites)
fi
scripts/build-windows-deps.sh "$out"
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DORVANEL_WINDOWS_PREFIX="$out/deps/prefix" -DCMAKE_BUILD_TYPE=Release \
    -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DORVANEL_TESTS="$tests" -DORVANEL_WERROR="$werror"
cmake --build "$out" -j"$jobs" --target "${targets[@]}"
