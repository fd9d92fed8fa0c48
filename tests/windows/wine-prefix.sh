#!/usr/bin/env bash
# Makes the Wine prefix that the Windows tests share, once per build tree:
#
#   wine-prefix.sh PREFIX
#
# A first start of Wine fills the prefix (some 700 MB, seconds); later runs
# find it made and return at once. X11 Driver "Managed"=N: Wine draws its
# windows' frames itself rather than wait for a window manager, which the
# test's X server has none of (each window's close would wait 2 s for one).
set -euo pipefail
prefix=${1:?usage: wine-prefix.sh PREFIX}
stamp=$prefix/.orvanel-prefix-made
[ -f "$stamp" ] && exit 0
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
rm -rf "$prefix"
mkdir -p "$prefix"
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
# The registry reaches its files only once the server has finished.
wineserver -w
touch "$stamp"
echo "Made the Wine prefix $prefix"
