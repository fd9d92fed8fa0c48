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

Phong lighting with programmable shaders: a light circling six spheres.
It needs OpenGL 3.3 or later from the graphics driver (the maker's driver
of any graphics chip of the last ten years has it; Windows' own basic
display driver has not). Nothing to install: each .exe is one file that
needs only Windows' own DLLs.

  Orvanel.exe            the program; double-click it, or start it in a
                         console in this folder:
                           cmd:         Orvanel.exe --panel
                           PowerShell:  .\\Orvanel.exe --panel
                         (PowerShell starts a program of the folder it is
                         in only with .\\ before its name)
  orvanel-snapshot.exe   draws one state of the scene into a PNG file
                         (orvanel-snapshot.exe --help)
  DurEdodu.glsl          the shaders. Orvanel reads this file beside it and
                         reloads it whenever it is saved: edit it while the
                         program runs.

Where messages appear: started in cmd or PowerShell, Orvanel writes in that
console what it runs on, the keys, and every message: a shader file that
does not compile (with its lines), a reload, a saved picture, the probe.
Double-clicked, it has a console of its own, which closes with it; when it
cannot start there (no OpenGL 3.3: "Failed to create GLFW window!"), a
message box says what is missing. With the panel shown (F1), the panel
shows the shader file's state and the last message too.

Keys, as the program lists them when it starts:

EOF
    sed 's/^/  /' <<<"$guide"
    cat <<EOF
  F1 shows and hides the lighting lab's panel; F5 reads the shader file again;
  F12 saves the picture as orvanel-YYYYMMDD-HHMMSS.png in the working folder.

The probe: with the panel shown, click a sphere. The panel's Explain
section and the console show the lighting equation at that pixel with its
numbers: the vectors N, L, V and R, each term, and the pixel as drawn.
--set probe=X,Y places it from the start (window pixels from the top left).

Compare: --set compare=shading (or halfway, or localviewer) draws two
states side by side, Gouraud left of Phong, say; compare.at (0.05 to 0.95)
places the divider, which the panel's slider moves.

Lessons: named states with a sentence on what to look at. --preset NAME
starts in one (before any --set); the panel's Lesson list applies one and
shows its caption. They are (Orvanel.exe --list-presets):

EOF
    "$linux/Orvanel" --list-presets | while IFS=$'\t' read -r lesson caption; do
        printf '  %s\n' "$lesson"
        fold -s -w 70 <<<"$caption" | sed 's/ *$//; s/^/      /'
    done
    cat <<EOF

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
