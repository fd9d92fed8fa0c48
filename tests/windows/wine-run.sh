#!/usr/bin/env bash
# Runs a Windows program under Wine in the tests' prefix (wine-prefix.sh),
# with Wine's own messages off, no Mono or Gecko installer, and a crash that
# ends the program instead of waiting in Wine's debugger, and in a UTF-8
# locale, whatever the caller's, since Wine maps Windows names to the file
# system's bytes in the locale's character set:
#
#   wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
prefix=${1:?usage: wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]}
shift
export WINEPREFIX=$prefix WINEDEBUG=${ORVANEL_WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export LC_ALL=C.UTF-8
exec wine "$@"
