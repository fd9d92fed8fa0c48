#!/usr/bin/env bash
# The Windows programs' start under Wine against the Linux programs' on the
# same machine and display, and the size of Orvanel.exe:
#
#   bench/WindowsBench.sh LINUX_BUILD WINDOWS_BUILD   (make bench, on an X display)
#
# WindowsFirstFrame: the snapshot tool's whole run with --frames 1, which
# starts as Orvanel does (window, context, GLEW, the shader file, the
# scene), draws one frame, reads it back and writes it, then ends: start to
# first frame, and a little more. WindowsStart: Orvanel itself, from its
# start to its key guide on standard output, printed just before the loop's
# first frame. Each is the median of seven runs, Windows and Linux in turn,
# in a running Wine server (the state of a machine that has started a Wine
# program before; the first start of all is given apart).
set -euo pipefail
linux=$(realpath "$1")
exes=$(realpath "$2")
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
prefix=$linux/wine-prefix
cleanup() {
    "$here/tests/windows/wine-prefix.sh" "$prefix" --stop
    rm -rf "$work"
}
trap cleanup EXIT
cp "$exes/DurEdodu.glsl" "$work/"
cd "$work"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | sed -n 4p; }  # of seven

snapshot_ms() {  # PROGRAM...
    local start
    start=$(now_ms)
    "$@" --frames 1 --size 800x600 --out first.png >/dev/null 2>&1
    echo $(($(now_ms) - start))
}

# Start to the key guide; the program is then ended.
guide_ms() {  # PROGRAM...
    local start pid elapsed=""
    rm -f guide.txt
    start=$(now_ms)
    "$@" --set paused=on >guide.txt 2>/dev/null &
    pid=$!
    for _ in $(seq 12000); do  # 60 s at the most
        if grep -q "^Press 'R' key" guide.txt 2>/dev/null; then
            elapsed=$(($(now_ms) - start))
            break
        fi
        sleep 0.005
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "${elapsed:-60000}"
}

wine_run=("$here/tests/windows/wine-run.sh" "$prefix")
"$here/tests/windows/wine-prefix.sh" "$prefix" --stop
"$here/tests/windows/wine-prefix.sh" "$prefix" >/dev/null
# The first Windows program of a fresh server; then the server keeps running.
"$here/tests/windows/wine-prefix.sh" "$prefix" --stop
first=$(snapshot_ms "${wine_run[@]}" "$exes/orvanel-snapshot.exe")
"$here/tests/windows/wine-prefix.sh" "$prefix" --stop
"$here/tests/windows/wine-prefix.sh" "$prefix" >/dev/null

ratio_row() {  # NAME WHAT WINDOWS-TIMES LINUX-TIMES
    local w l
    w=$(tr ' ' '\n' <<<"$3" | median)
    l=$(tr ' ' '\n' <<<"$4" | median)
    awk -v n="$1" -v what="$2" -v w="$w" -v l="$l" -v wt="$3" -v lt="$4" 'BEGIN {
        printf "%s %.2f x: %s, median %d ms under Wine (%s) against %d ms on Linux (%s) (aim: at most 3 x)\n",
               n, w / l, what, w, wt, l, lt }'
}

times_w="" times_l=""
for _ in 1 2 3 4 5 6 7; do
    times_w+="$(snapshot_ms "${wine_run[@]}" "$exes/orvanel-snapshot.exe") "
    times_l+="$(snapshot_ms "$linux/orvanel-snapshot") "
done
ratio_row WindowsFirstFrame "the snapshot tool to its first frame saved" "${times_w% }" "${times_l% }"
echo "  the first Windows program of a stopped Wine server: $first ms"

times_w="" times_l=""
for _ in 1 2 3 4 5 6 7; do
    times_w+="$(guide_ms "${wine_run[@]}" "$exes/Orvanel.exe") "
    times_l+="$(guide_ms "$linux/Orvanel") "
done
ratio_row WindowsStart "Orvanel to its key guide" "${times_w% }" "${times_l% }"

x86_64-w64-mingw32-strip -o stripped.exe "$exes/Orvanel.exe"
size=$(stat -c %s stripped.exe)
awk -v s="$size" -v b="$(stat -c %s "$exes/Orvanel.exe")" 'BEGIN {
    printf "WindowsExeSize %d bytes stripped (%.2f MB; %d as built; aim: at most 6 MB)\n", s, s / 1e6, b }'
