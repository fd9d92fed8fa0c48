#!/usr/bin/env bash
# Runs a Windows program under Wine in the tests' prefix (wine-prefix.sh),
# with Wine's own messages off, no Mono or Gecko installer, and a crash that
# ends the program instead of waiting in Wine's debugger:
#
#   wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
prefix=${1:?usage: wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]}
shift
export WINEPREFIX=$prefix WINEDEBUG=${ORVANEL_WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
exec wine "$@"
