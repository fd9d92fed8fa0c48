#!/usr/bin/env bash
# The Wine prefix that the Windows tests share, made once per build tree,
# and its server, kept running for the length of a test run:
#
#   wine-prefix.sh PREFIX          make the prefix when needed, start its server
#   wine-prefix.sh PREFIX --stop   end the server (the run's last step)
#
# A first start of Wine fills the prefix (some 700 MB, seconds); later runs
# find it made. X11 Driver "Managed"=N: Wine draws its windows' frames itself
# rather than wait for a window manager, which the test's X server has none
# of (each window's close would wait 2 s for one).
#
# The server: when no server runs, a Wine program starts one, and the server
# starts Wine's own services (services.exe, explorer.exe, plugplay.exe...)
# as children of that program, holding its standard output and error. A
# test that reads the program's pipes to their end then waits for the
# services too, until the server quits 3 s after the last program; and the
# next program starts them all again. Measured here: the label took 48 s so,
# 8 s with the server kept. Started from here, with its streams on
# /dev/null, it stays until --stop, or for 120 s after the prefix's last
# program when a run is cut short.
set -euo pipefail
prefix=${1:?usage: wine-prefix.sh PREFIX [--stop]}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
if [ "${2:-}" = --stop ]; then
    [ -d "$prefix" ] && wineserver -k >/dev/null 2>&1 || true
    exit 0
fi
stamp=$prefix/.orvanel-prefix-made
if [ ! -f "$stamp" ]; then
    rm -rf "$prefix"
    mkdir -p "$prefix"
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    # The registry reaches its files only once the server has finished.
    wineserver -w
    touch "$stamp"
    echo "Made the Wine prefix $prefix"
fi
# A server that runs already (the last run's, in its 120 s) is kept as it
# is; the services start with the server's first program, wineboot here.
wineserver -p120 </dev/null >/dev/null 2>&1 || true
wineboot </dev/null >/dev/null 2>&1
