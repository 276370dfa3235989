#!/usr/bin/env bash
# Runs a cross-built program under Wine: the CMake emulator of the Windows build (build-time tools, ctest) and
# the test script's runner.
#   wine-run.sh DEPS WINEPREFIX PROGRAM [ARGUMENTS...]
# DEPS is the dependency prefix of build.sh: its Qt and the MinGW runtime are put on Wine's DLL path; "-" puts
# nothing there, for an installed copy that must bring every DLL it needs.
# The Wine prefix is made on first use.
set -euo pipefail
deps=$1
export WINEPREFIX=$2
shift 2
export WINEDEBUG=${WINEDEBUG:--all}      # also quiets Debian's wrapper about the missing 32-bit Wine
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko install prompts
# Wine turns arguments and the environment into Windows text by the Unix locale (a C locale garbles Cyrillic),
# and takes the user's regional settings from it: Russian, as the program's users have them (dates 31.12.2024,
# decimal comma), the same formats the Linux tests get from their C locale. build.sh makes the locale.
export LC_ALL=ru_RU.UTF-8
winpath() { printf 'Z:%s' "${1//\//\\}"; }
# Wine hands no QT_ variable on to the program: the cross-built Qt finds its plugins (the skin packer's JPEG) from
# where its DLLs are, and the programs take the system's own platform.
if [ "$deps" != - ]; then
  export WINEPATH="$(winpath "$deps/qt6/bin");$(winpath /usr/lib/gcc/x86_64-w64-mingw32/12-posix);$(winpath /usr/x86_64-w64-mingw32/lib)"
else
  unset WINEPATH
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Parallel build steps may both want the prefix: one makes it, the other waits.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot -i >/dev/null 2>&1
      wineserver -w
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
