#!/usr/bin/env bash
# The release archives (scripts/make-dist.sh) of the built trees:
#
#   DistTest.sh SOURCE_DIR LINUX_BUILD WINDOWS_BUILD WEB_SITE
#
# Made twice, the second time with every input file's time changed, they are
# the same bytes; every entry carries the last commit's time, in sorted
# order. The Windows zip holds the stripped programs, the shader file and a
# README.txt whose keys are the guide the Linux program prints at start-up,
# line for line; the web zip holds the site's files, the source archive the
# committed tree. Needs an X display (the program's guide).
set -euo pipefail
source_dir=$1 linux=$2 exes=$3 site=$4
work=$(mktemp -d)
program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
export ORVANEL_LINUX_BUILD=$linux ORVANEL_WINDOWS_BUILD=$exes ORVANEL_WEB_SITE=$work/site
cp -r "$site" "$work/site"
"$source_dir/scripts/make-dist.sh" "$work/first" >/dev/null
# A copy made later has newer times; a rebuild would too.
touch "$work/site"/*
"$source_dir/scripts/make-dist.sh" "$work/second" >/dev/null

version=$("$linux/Orvanel" --version | sed -n 's/^Orvanel \([0-9.]*\)$/\1/p')
name=orvanel-$version
archives=("$name-windows-x86_64.zip" "$name-web.zip" "$name-source.tar.gz")
[ "$(cd "$work/first" && ls | sort)" = "$(printf '%s\n' "${archives[@]}" | sort)" ] ||
    fail "dist holds $(ls "$work/first"), not ${archives[*]}"
for archive in "${archives[@]}"; do
    cmp -s "$work/first/$archive" "$work/second/$archive" || fail "$archive differs between two makes"
done

# Entries: names, order, times and contents, read by Python's zipfile.
commit_time=$(cd "$source_dir" && git log -1 --format=%ct)
check_zip() {  # ZIP PREFIX FOLDER-OF-EXPECTED-FILES
    python3 - "$@" "$commit_time" <<'EOF' || fail "$1"
import os, sys, time, zipfile
target, prefix, folder, stamp = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
archive = zipfile.ZipFile(target)
names = [e.filename for e in archive.infolist()]
expected = sorted(prefix + "/" + os.path.relpath(os.path.join(r, f), folder)
                  for r, _, fs in os.walk(folder) for f in fs)
assert names == expected, f"entries {names}, expected {expected}"
when = time.gmtime(stamp)[:6]
when = when[:5] + (when[5] // 2 * 2,)  # a zip keeps the time to 2 s
for entry in archive.infolist():
    assert entry.date_time == when, f"{entry.filename} has time {entry.date_time}, not {when}"
    relative = entry.filename[len(prefix) + 1:]
    with open(os.path.join(folder, relative), "rb") as f:
        assert archive.read(entry) == f.read(), f"{entry.filename} is not the built file"
EOF
}
expected=$work/expected-windows
mkdir -p "$expected"
export SOURCE_DATE_EPOCH=$commit_time  # the time make-dist.sh gives strip
x86_64-w64-mingw32-strip -o "$expected/Orvanel.exe" "$exes/Orvanel.exe"
x86_64-w64-mingw32-strip -o "$expected/orvanel-snapshot.exe" "$exes/orvanel-snapshot.exe"
cp "$exes/DurEdodu.glsl" "$expected/"
unzip -p "$work/first/$name-windows-x86_64.zip" "$name-windows-x86_64/README.txt" >"$expected/README.txt"
check_zip "$work/first/$name-windows-x86_64.zip" "$name-windows-x86_64" "$expected"
check_zip "$work/first/$name-web.zip" "$name-web" "$site"

# README.txt: Windows lines (CR LF), the keys as the program prints them.
readme=$expected/README.txt
grep -q $'\r$' "$readme" || fail "README.txt does not end its lines in CR LF"
tr -d '\r' <"$readme" >"$work/readme"
"$linux/Orvanel" --set paused=on >"$work/started" 2>/dev/null &
program=$!
for _ in $(seq 600); do  # up to 60 s for a loaded machine's first frame
    grep -q "^Press 'R' key" "$work/started" && break
    sleep 0.1
done
kill "$program"
program=
sed -n '/^------------------------------$/,$p' "$work/started" | sed 1d >"$work/guide"
[ "$(wc -l <"$work/guide")" -ge 10 ] || fail "the program printed no key guide: $(cat "$work/started")"
while IFS= read -r line; do
    grep -qxF "  $line" "$work/readme" || fail "README.txt lacks the guide's line: $line"
done <"$work/guide"
grep -qF "Orvanel.exe --panel" "$work/readme" || fail "README.txt does not say how to start it from a console"
grep -qxF '                           PowerShell:  .\Orvanel.exe --panel' "$work/readme" ||
    fail "README.txt does not say how PowerShell starts it"
while IFS= read -r lesson; do
    grep -qxF "  $lesson" "$work/readme" || fail "README.txt lacks the lesson $lesson"
done < <("$linux/Orvanel" --list-presets | cut -f1)
while IFS= read -r line; do
    grep -qxF "  $line" "$work/readme" || fail "README.txt lacks the help's line: $line"
done < <("$linux/Orvanel" --help)

# The source archive is the committed tree.
tar -tzf "$work/first/$name-source.tar.gz" | sed -n "s|^$name/||p" | grep -v -e '/$' -e '^$' | sort >"$work/tarred"
(cd "$source_dir" && git ls-tree -r --name-only HEAD | sort) >"$work/committed"
cmp -s "$work/tarred" "$work/committed" || fail "the source archive is not the committed tree"
echo "dist: ${archives[*]} made twice, the same bytes"
