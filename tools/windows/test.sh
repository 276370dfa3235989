#!/usr/bin/env bash
# Tests the Windows build of tools/windows/build.sh under Wine, on a virtual X display of its own:
#  1. the core and command line test programs (ctest through Wine), with the test servers and proxies on 127.0.0.1;
#  2. the installer, silently, into a new Wine prefix;
#  3. with the installed database unwritable, the first start's copy into %LOCALAPPDATA%\Tarvel;
#  4. tarvel-cli.exe of the installed folder against the Linux build's tarvel-cli: the same bytes out;
#  5. tarvel.exe: screenshots of the main window and of the calculations window, each checked for content;
#  6. the silent uninstall, which leaves the user's copy alone.
# Everything it writes, the screenshots among it, goes to build-win/test/. Exit code 0 when every check passed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
cache=$(realpath -m "${TARVEL_WIN_CACHE:-$HOME/.cache/tarvel-windows}")
deps=$cache/deps
out=$repo/build-win
results=$out/test
jobs=${JOBS:-$(nproc)}
version=$(sed -n 's/^project(Tarvel VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
setup=$out/Tarvel-$version-setup.exe
[ -f "$setup" ] || { echo "no $setup: run tools/windows/build.sh first" >&2; exit 2; }
log() { printf '[windows-test %(%H:%M:%S)T +%ss] %s\n' -1 "$SECONDS" "$*"; }
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

prefix=$results/wineprefix # the installed copy's Wine: nothing of the build on its DLL path
installed="$prefix/drive_c/Program Files/Tarvel"
[ ! -f "$installed/data/main.db" ] || chattr -i "$installed/data/main.db"
rm -rf "$results"
mkdir -p "$results"
run_installed() { "$here/wine-run.sh" - "$prefix" "$@"; }

pids=()
cleanup() {
  [ ! -f "$installed/data/main.db" ] || chattr -i "$installed/data/main.db"
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for w in "$prefix" "$out/wineprefix"; do
    [ ! -d "$w" ] || WINEPREFIX=$w wineserver -k 2>/dev/null || true
  done
}
trap cleanup EXIT

# -displayfd: Xvfb takes a free display and names it once it is ready.
Xvfb -displayfd 3 -screen 0 1280x960x24 -nolisten tcp 3>"$results/display" 2>"$results/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$results/display" ] && break; sleep 0.1; done
[ -s "$results/display" ] || { echo "Xvfb did not start (see $results/xvfb.log)" >&2; exit 2; }
export DISPLAY=:$(cat "$results/display")

# ---------------------------------------------------------------- 1. the test programs
# Left to the Linux run: the window tests (they need Qt's offscreen platform, which the Windows Qt without FreeType
# lacks), the install into a Unix prefix (the installer below is Windows' install) and the include check.
log "the core and command line test programs under Wine"
ui_tests=$(find "$repo/tests/ui" -name 'tst_*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | paste -sd'|')
# One Wine server for the whole run, up before the first test: two test programs that both find none running and
# start one at the same moment can leave one of them waiting for ever.
"$here/wine-run.sh" "$deps" "$out/wineprefix" cmd /c exit >/dev/null 2>&1 || true
WINEPREFIX=$out/wineprefix wineserver -p || true # already up from the build
if (cd "$out" && ctest -E "^($ui_tests|tst_cliinstall|include_.*)\$" -j "$jobs" --timeout 600 --output-on-failure \
  >"$results/ctest.log" 2>&1); then
  pass "$(grep -E 'tests passed' "$results/ctest.log")"
else
  fail "test programs under Wine: $(grep -E 'tests passed|tests failed' "$results/ctest.log" || true)"
  grep -E '^\s*[0-9]+ - ' "$results/ctest.log" || true
fi

# ---------------------------------------------------------------- 2. the installer
log "silent install"
mkdir -p "$prefix"
run_installed "$setup" /S >"$results/install.log" 2>&1
WINEPREFIX=$prefix wineserver -w
for f in tarvel.exe tarvel-cli.exe uninstall.exe data/main.db Vendrick.chm help/index.html qt.conf \
  translations/qtbase_ru.qm plugins/platforms/qwindows.dll skins/tarvel-light.rcc; do
  [ -f "$installed/$f" ] || fail "installed: $f missing"
done
lnk=$(find "$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tarvel" -name 'Tarvel.lnk' 2>/dev/null)
[ -n "$lnk" ] && pass "installed into C:\\Program Files\\Tarvel with its Start menu entry" || fail "no Start menu entry"

# The Linux build to compare with, and the two ways to run the tool.
log "the Linux build to compare with"
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$repo} CCACHE_NOHASHDIR=1
linux=$out/linux
cmake -S "$repo" -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$results/linux-configure.log"
cmake --build "$linux" --target tarvel-cli shipped_db tarvel-fake-bank -j "$jobs" >"$results/linux-build.log"
export XDG_CONFIG_HOME=$results/linux-config XDG_DATA_HOME=$results/linux-data # the Linux tool's own settings
lcli() { "$linux/bin/tarvel-cli" --db "$linux/bin/data/main.db" "$@"; }
wcli() { (cd "$results" && run_installed 'C:\Program Files\Tarvel\tarvel-cli.exe' "$@"); }
compare() { # name, then the arguments; the first and last lines only for "dump"
  local name=$1
  shift
  local lrc=0 wrc=0
  lcli "$@" >"$results/cli-$name.linux" 2>&1 || lrc=$?
  wcli "$@" >"$results/cli-$name.windows" 2>&1 || wrc=$?
  if [ "$1" = dump ]; then
    for s in linux windows; do
      (head -n2 "$results/cli-$name.$s" && tail -n1 "$results/cli-$name.$s") >"$results/cli-$name.$s.ends"
      mv "$results/cli-$name.$s.ends" "$results/cli-$name.$s"
    done
  fi
  if [ "$lrc" = "$wrc" ] && cmp -s "$results/cli-$name.linux" "$results/cli-$name.windows"; then
    pass "tarvel-cli $*: the same $(wc -c <"$results/cli-$name.linux") bytes, exit code $lrc"
  else
    fail "tarvel-cli $*: exit codes $lrc (Linux) and $wrc (Windows)"
    diff "$results/cli-$name.linux" "$results/cli-$name.windows" | head -n 10 || true
  fi
}
# ---------------------------------------------------------------- 3. the unwritable shipped database
# Under Wine as root every file can be written, whatever its read-only attribute: the immutable flag stands for
# Program Files as a user meets it. The first start then copies the database into the user's folder, and every
# run after it (the comparisons below, the window) works on that copy.
log "first start with the shipped database unwritable"
chattr +i "$installed/data/main.db"
user_db=$(find "$prefix/drive_c/users" -maxdepth 1 -mindepth 1 -type d ! -name Public | head -n1)/AppData/Local/Tarvel/main.db
wcli dump usd >"$results/cli-copy.windows" 2>&1 || true
newest=$("$linux/bin/tarvel-cli" --db "$linux/bin/data/main.db" dump usd | sed -n 2p) # the shipped newest dollar
if [ -f "$user_db" ] && [ -n "$newest" ] && [ "$(sed -n 2p "$results/cli-copy.windows")" = "$newest" ]; then
  pass "the shipped database was copied to %LOCALAPPDATA%\\Tarvel\\main.db and read from there"
else
  fail "no copy in %LOCALAPPDATA%\\Tarvel ($user_db): $(head -c 300 "$results/cli-copy.windows")"
fi
if WINEPREFIX=$prefix WINEDEBUG=-all wine reg query 'HKCU\Software\Quorvane\Vendrick\Settings' /v Database \
  >"$results/registry.txt" 2>&1 && grep -q 'AppData.Local.Tarvel.main\.db' "$results/registry.txt"; then
  pass "the database in use is remembered in the registry"
else
  fail "no Database value under HKCU\\Software\\Quorvane\\Vendrick\\Settings: $(cat "$results/registry.txt")"
fi

# ---------------------------------------------------------------- 4. the command line tool, Windows against Linux
log "tarvel-cli.exe against the Linux tarvel-cli"
compare version --version
compare dump dump usd
compare rate rate --series usd --on 15.03.2024
compare convert convert --series usd --on 15.03.2024 --amount 100
compare roubles convert --series eur --on 01.02.2023 --roubles 5000,50
compare interest interest --principal 100000 --from 01.02.2024 --to 30.06.2024 --payment 15.04.2024=40000
compare inflation inflation --from 01.2023 --to 12.2023
compare unknown rate --series xyz --on 15.03.2024

# update: each side on its own copy of the shipped database, against the same imitation of the bank.
"$linux/test-bin/tarvel-fake-bank" >"$results/fake-bank.txt" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$results/fake-bank.txt" ] && break; sleep 0.1; done
service=$(head -n1 "$results/fake-bank.txt")
cp "$linux/bin/data/main.db" "$results/update-linux.db"
cp "$installed/data/main.db" "$results/update-windows.db"
lrc=0 wrc=0
"$linux/bin/tarvel-cli" --db "$results/update-linux.db" update --service "$service" >"$results/cli-update.linux" 2>&1 ||
  lrc=$?
wcli --db "Z:${results//\//\\}\\update-windows.db" update --service "$service" >"$results/cli-update.windows" 2>&1 ||
  wrc=$?
if [ "$lrc" = "$wrc" ] && cmp -s "$results/cli-update.linux" "$results/cli-update.windows" &&
  grep -q 'добавлено' "$results/cli-update.linux"; then
  pass "tarvel-cli update against $service: the same $(wc -l <"$results/cli-update.linux") lines, exit code $lrc"
else
  fail "tarvel-cli update: exit codes $lrc (Linux) and $wrc (Windows)"
  diff "$results/cli-update.linux" "$results/cli-update.windows" | head -n 10 || true
fi

# ---------------------------------------------------------------- 5. the windows
log "the main window and the calculations window"
window_of() { # the X window of a Wine program whose title holds $1, within 60 s
  for _ in $(seq 120); do
    local id
    id=$(xdotool search --name "$1" 2>/dev/null | tail -n1) && [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}
shot() { # window id, file; passes when the picture holds more than a few colours
  import -display "$DISPLAY" -window root "$2"
  local colours
  colours=$(identify -format '%k' "$2")
  if [ "$colours" -gt 50 ]; then pass "screenshot $(basename "$2"): $colours colours"; else fail "$(basename "$2") is blank"; fi
}
(cd "$results" && run_installed 'C:\Program Files\Tarvel\tarvel.exe' >"$results/tarvel.log" 2>&1) &
pids+=($!)
if main=$(window_of 'Tarvel'); then
  sleep 3 # the first paint and the records
  shot "$main" "$results/main-window.png"
  # Расчёты → the second item (currency on a date) by keyboard; then, as a person types them, the date and the
  # amount, and Enter in the amount field calculates.
  xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
  xdotool key --delay 300 alt Right Down Down Return
  if calc=$(window_of 'Расчёты'); then
    sleep 3
    xdotool windowfocus --sync "$calc" 2>/dev/null || true
    xdotool key --delay 300 Tab Tab
    xdotool type --delay 150 '15032024'
    xdotool key --delay 300 Tab
    xdotool type --delay 150 '1000'
    xdotool key --delay 300 Return
    sleep 2
    shot "$calc" "$results/calc-window.png"
  else
    fail "the calculations window did not open"
    import -display "$DISPLAY" -window root "$results/calc-missing.png"
  fi
else
  fail "the main window did not appear"
fi
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true

# ---------------------------------------------------------------- 6. the uninstaller
log "silent uninstall"
chattr -i "$installed/data/main.db"
run_installed 'C:\Program Files\Tarvel\uninstall.exe' /S >"$results/uninstall.log" 2>&1
WINEPREFIX=$prefix wineserver -w
if [ ! -e "$installed" ] && [ -f "$user_db" ]; then
  pass "uninstalled; the user's copy of the database stays"
else
  fail "after the uninstall: $(ls -A "$installed" 2>/dev/null | paste -sd' ') left; user's copy present: $([ -f "$user_db" ] && echo yes || echo no)"
fi

log "$failures failed"
[ "$failures" -eq 0 ]
