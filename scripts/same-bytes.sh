#!/usr/bin/env bash
# Builds the programs from two copies of this tree (its files as they stand,
# committed or not) in folders of other names and depths, the second with
# spaces in its path, and compares what they built byte for byte: the Linux
# programs, and with --windows the Windows ones (make windows in each copy,
# its libraries built there too, from this tree's downloaded tarballs when
# build-windows/deps has them). Run by hand; it takes some minutes (with
# --windows a quarter of an hour on two cores).
#
#   scripts/same-bytes.sh [--windows]
set -euo pipefail
cd "$(dirname "$0")/.."
windows=0
[ "${1:-}" = --windows ] && windows=1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
copies=("$root/a/Orvanel" "$root/with spaces/one deeper/Orvanel copy")
for dir in "${copies[@]}"; do
    mkdir -p "$dir"
    git ls-files -z --cached --others --exclude-standard | tar --null -T - -c | tar -x -C "$dir"
    echo "Building in $dir"
    cmake -S "$dir" -B "$dir/build" -DORVANEL_TESTS=OFF >"$dir/cmake.log" 2>&1 ||
        { cat "$dir/cmake.log" >&2; exit 1; }
    cmake --build "$dir/build" -j2 --target Orvanel orvanel-snapshot >"$dir/build.log" 2>&1 ||
        { tail -n 40 "$dir/build.log" >&2; exit 1; }
    if [ "$windows" = 1 ]; then
        if [ -d build-windows/deps/tarballs ]; then
            mkdir -p "$dir/build-windows/deps"
            cp -a build-windows/deps/tarballs "$dir/build-windows/deps/"
        fi
        (cd "$dir" && scripts/build-windows.sh) >"$dir/windows.log" 2>&1 ||
            { tail -n 40 "$dir/windows.log" >&2; exit 1; }
    fi
done
programs=(build/Orvanel build/orvanel-snapshot)
[ "$windows" = 1 ] && programs+=(build-windows/Orvanel.exe build-windows/orvanel-snapshot.exe)
status=0
for program in "${programs[@]}"; do
    if cmp -s "${copies[0]}/$program" "${copies[1]}/$program"; then
        echo "same bytes: $program"
    else
        echo "differs: $program" >&2
        status=1
    fi
done
exit $status
