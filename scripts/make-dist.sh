#!/usr/bin/env bash
# Makes the release archives of the built trees (make dist), into dist/ or
# the folder given:
#
#   scripts/make-dist.sh [OUT_DIR]
#
#   orvanel-VERSION-windows-x86_64.zip  Orvanel.exe and orvanel-snapshot.exe
#                                       (stripped), DurEdodu.glsl, README.txt
#   orvanel-VERSION-web.zip             the static site of build-web/, with
#                                       its single-file page when it was made
#   orvanel-VERSION-source.tar.gz       the committed tree (git archive HEAD)
#
# VERSION is what the Linux program's --version prints. The same built files
# make the same bytes: every entry has the last commit's time, the owner and
# mode of a plain file, and its place in sorted order. The built trees are
# build/, build-windows/ and build-web/, or those that ORVANEL_LINUX_BUILD,
# ORVANEL_WINDOWS_BUILD and ORVANEL_WEB_SITE name.
set -euo pipefail
out=$(realpath -m "${1:-dist}")
cd "$(dirname "$0")/.."
linux=${ORVANEL_LINUX_BUILD:-build}
exes=${ORVANEL_WINDOWS_BUILD:-build-windows}
site=${ORVANEL_WEB_SITE:-build-web}
for needed in "$linux/Orvanel" "$exes/Orvanel.exe" "$exes/orvanel-snapshot.exe" "$site/index.html"; do
    if [ ! -e "$needed" ]; then
        echo "make-dist.sh: $needed is not built (make build, make windows, make web-build)" >&2
        exit 1
    fi
done

version=$("$linux/Orvanel" --version | sed -n 's/^Orvanel \([0-9][0-9.]*\).*/\1/p')
[ -n "$version" ] || { echo "make-dist.sh: no version in $linux/Orvanel --version" >&2; exit 1; }
stamp=$(git log -1 --format=%ct)
name=orvanel-$version

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# README.txt: how to start it, and the keys in the program's own words (the
# guide it prints at start-up, from app/Shell.cpp) with the keys that its
# --help names.
windows=$stage/windows
mkdir -p "$windows"
# strip writes the time into the programs' headers: the commit's time.
export SOURCE_DATE_EPOCH=$stamp
x86_64-w64-mingw32-strip -o "$windows/Orvanel.exe" "$exes/Orvanel.exe"
x86_64-w64-mingw32-strip -o "$windows/orvanel-snapshot.exe" "$exes/orvanel-snapshot.exe"
cp "$exes/DurEdodu.glsl" "$windows/DurEdodu.glsl"
guide=$(sed -n '/^void PrintKeyGuide() {$/,/^}$/s/^ *ReportOutput("\(.*\)\\n");$/\1/p' app/Shell.cpp)
[ -n "$guide" ] || { echo "make-dist.sh: no key guide found in app/Shell.cpp" >&2; exit 1; }
{
    cat <<EOF
Orvanel $version for 64-bit Windows
===============================

Phong lighting with programmable shaders: a light circling six spheres,
drawn with OpenGL 3.3. Nothing to install: each .exe is one file that needs
only Windows' own DLLs.

  Orvanel.exe            the program; double-click it, or in a console
                         (cmd or PowerShell) in this folder: Orvanel.exe --panel
  orvanel-snapshot.exe   draws one state of the scene into a PNG file
                         (orvanel-snapshot.exe --help)
  DurEdodu.glsl          the shaders. Orvanel reads this file beside it and
                         reloads it whenever it is saved: edit it while the
                         program runs.

Keys, as the program lists them when it starts:

EOF
    sed 's/^/  /' <<<"$guide"
    cat <<EOF
  F1 shows and hides the lighting lab's panel; F5 reads the shader file again;
  F12 saves the picture as orvanel-YYYYMMDD-HHMMSS.png in the working folder.

Options (Orvanel.exe --help):

EOF
    "$linux/Orvanel" --help | sed 's/^/  /'
} | sed 's/$/\r/' >"$windows/README.txt"

web=$stage/web
cp -r "$site" "$web"

mkdir -p "$out"
# A zip of a folder's files in sorted order, stored under PREFIX/, each with
# the commit's time (a zip has no time before 1980) and mode 644 (755 for .exe).
zip_folder() {  # FOLDER ZIP PREFIX
    python3 - "$@" "$stamp" <<'EOF'
import os, sys, time, zipfile
folder, target, prefix, stamp = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
when = max(time.gmtime(stamp)[:6], (1980, 1, 1, 0, 0, 0))
paths = []
for root, dirs, files in os.walk(folder):
    paths += [os.path.relpath(os.path.join(root, f), folder) for f in files]
with zipfile.ZipFile(target + ".part", "w") as archive:
    for path in sorted(paths):
        entry = zipfile.ZipInfo(prefix + "/" + path.replace(os.sep, "/"), when)
        entry.compress_type = zipfile.ZIP_DEFLATED
        entry.create_system = 3  # Unix, so that the mode below is read
        entry.external_attr = (0o100755 if path.endswith(".exe") else 0o100644) << 16
        with open(os.path.join(folder, path), "rb") as f:
            archive.writestr(entry, f.read(), compresslevel=9)
os.replace(target + ".part", target)
EOF
}
zip_folder "$windows" "$out/$name-windows-x86_64.zip" "$name-windows-x86_64"
zip_folder "$web" "$out/$name-web.zip" "$name-web"
# git archive writes the commit's time into every entry and gzip's header
# none of its own.
git archive --format=tar --prefix="$name/" HEAD | gzip -9n >"$out/$name-source.tar.gz"
echo "Made in $out:"
(cd "$out" && ls -l "$name"-*)
