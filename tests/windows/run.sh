#!/usr/bin/env bash
# The Windows build of the student edition under Wine, driven as a person would drive it: pick a territory
# and "12 лет" with the keyboard, start, confirm the introduction, tick the first answer of each of the 44
# statements, save; then check the one result file it writes, byte for byte. Then the form layer's contract:
# the cases of tests/contract run on the Win32 backend by tests/windows/contract (drive.sh plays the person).
#
# Usage: tests/windows/run.sh [SCREENSHOT.png]
#   SCREENSHOT.png  where to put a picture of the filled-in start form, for a person to look at.
#   ANKETA_WINDOWS_BUILD  the Windows build folder to test (default build/windows, configured by its preset).
# Needs (Debian): cmake g++-mingw-w64-x86-64 wine wine64 fonts-wine xvfb xdotool imagemagick x11-utils.
# Exits 0 when the result file is right, non-zero otherwise. The whole run is bounded in time.
set -euo pipefail

# The whole run, build included, ends within this many seconds, whatever hangs.
readonly RUN_LIMIT=540
if [ -z "${ANKETA_WINE_RUN_BOUNDED:-}" ]; then
  export ANKETA_WINE_RUN_BOUNDED=1
  exec timeout --kill-after=15 "$RUN_LIMIT" bash "$0" "$@"
fi

root=$(cd "$(dirname "$0")/../.." && pwd)
screenshot=${1:-}
[ -n "$screenshot" ] && screenshot=$(realpath -m "$screenshot")
build=${ANKETA_WINDOWS_BUILD:-$root/build/windows}
exe=$build/anketa-student.exe
contract_exe=$build/tests/windows/contract/anketa-contract.exe

readonly TERRITORY_DOWNS=7 # Down presses on the territory box: the 7th territory
readonly AGE_DOWNS=2       # Down presses on the age box: its second item, "12 лет"
readonly STATEMENTS=44
readonly START_CAPTION="Программа электронного анкетирования"
readonly INTRO_CAPTION="Введение"
readonly ANSWERS_CAPTION="Социальный опыт 6кл Обучающийся"
readonly SAVE_CAPTION="Информация"
readonly WARNING_CAPTION="Будьте внимательны"

log() { printf '[wine-run %3ds] %s\n' "$SECONDS" "$*"; }
fail() {
  log "FAIL: $*"
  exit 1
}

for tool in cmake x86_64-w64-mingw32-g++ x86_64-w64-mingw32-objdump wine wineserver Xvfb xdotool import xwininfo; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing (Debian: g++-mingw-w64-x86-64 wine wine64 fonts-wine xvfb xdotool imagemagick x11-utils)"
done

# The build: configured once, then brought up to date.
cd "$root"
if [ ! -f "$build/CMakeCache.txt" ]; then
  [ "$build" = "$root/build/windows" ] || fail "$build is not a configured build folder"
  log "configuring the windows preset"
  cmake --preset windows >/dev/null
fi
log "building $build"
cmake --build "$build" -j"$(nproc)" >/dev/null
[ -f "$exe" ] || fail "$exe was not built"
[ -f "$contract_exe" ] || fail "$contract_exe was not built (ANKETA_WINDOWS_CONTRACT is off?)"

# A self-contained program imports the system's DLLs and nothing else.
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u)
for dll in $imports; do
  case "$dll" in
    kernel32.dll | user32.dll | gdi32.dll | gdiplus.dll | shlwapi.dll | ole32.dll | comctl32.dll | msvcrt.dll) ;;
    oleacc.dll | oleaut32.dll) ;; # what screen readers read of the controls
    imm32.dll) ;; # what an input method commits into a memo
    *) fail "the program needs $dll beside it" ;;
  esac
done
log "imports only system DLLs: $(echo "$imports" | tr '\n' ' ')"

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  local status=$?
  set +e
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    wineserver -k >/dev/null 2>&1
    wineserver -w >/dev/null 2>&1
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  if [ "$status" -ne 0 ] && [ -f "$work/app.log" ]; then
    log "program output:"
    tail -n 20 "$work/app.log"
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 124' INT TERM

# A display of its own.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

# A Wine prefix of its own; Wine draws the window frames itself, as there is no window manager.
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Only the fonts the runs are made for (see fonts.conf beside this script).
export FONTCONFIG_FILE="$root/tests/windows/fonts.conf"
# The user's locale is Russian, as on the school computers (the date format of the start form follows it).
russian() { LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 "$@"; }
log "creating the Wine prefix on $DISPLAY"
russian timeout 240 wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot did not finish"
russian timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 ||
  fail "could not set up the Wine prefix"

# The visible window of the program with exactly this caption.
app_class=anketa-student
find_window() {
  local w
  for w in $(xdotool search --onlyvisible --classname "$app_class" 2>/dev/null); do
    if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ]; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

wait_window() {
  local caption=$1 limit=$2 start=$SECONDS
  while ((SECONDS - start < limit)); do
    find_window "$caption" && return 0
    sleep 0.2
  done
  return 1
}

wait_gone() {
  local caption=$1 limit=$2 start=$SECONDS
  while ((SECONDS - start < limit)); do
    find_window "$caption" >/dev/null || return 0
    sleep 0.2
  done
  return 1
}

# The screen position of the client area of a window whose client size is known: the frame is the same
# width left, right and below, the caption takes the rest.
client_origin() {
  local w=$1 client_width=$2 client_height=$3 X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$w" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  local border=$(((WIDTH - client_width) / 2))
  echo "$((X + border)) $((Y + HEIGHT - client_height - border))"
}

# Clicks at a point of the client area of the window with the caption, as the mouse would.
click_at() {
  local caption=$1 client_width=$2 client_height=$3 x=$4 y=$5 w origin
  w=$(find_window "$caption") || fail "no window \"$caption\" to click in"
  read -r -a origin <<<"$(client_origin "$w" "$client_width" "$client_height")"
  xdotool mousemove --sync "$((origin[0] + x))" "$((origin[1] + y))" click 1
  sleep 0.15
}

keys() {
  local key
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.15
  done
}

mkdir -p "$work/cwd"
cd "$work/cwd"
day_before=$(date +%d.%m.%Y)
log "starting the student edition"
LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 wine "$exe" >"$work/app.log" 2>&1 &
app_pid=$!

wait_window "$START_CAPTION" 120 >/dev/null || fail "the start form did not appear"
log "the start form is shown"
sleep 1 # its first painting

# The territory box has the focus; Tab passes the two locked boxes and the buttons to the age box.
downs=()
for _ in $(seq 1 "$TERRITORY_DOWNS"); do downs+=(Down); done
keys "${downs[@]}"
keys Tab Tab Tab
downs=()
for _ in $(seq 1 "$AGE_DOWNS"); do downs+=(Down); done
keys "${downs[@]}"
sleep 0.5

if [ -n "$screenshot" ]; then
  mkdir -p "$(dirname "$screenshot")"
  w=$(find_window "$START_CAPTION")
  eval "$(xdotool getwindowgeometry --shell "$w" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$screenshot"
  log "start form screenshot: $screenshot"
fi

# Client sizes and control centres as the forms lay them out.
click_at "$START_CAPTION" 481 354 136 326 # "Начать анкетирование"
wait_window "$INTRO_CAPTION" 20 >/dev/null || fail "the introduction did not appear (incomplete start form?)"
log "the introduction is shown"
click_at "$INTRO_CAPTION" 582 499 296 478 # "ОК"
wait_window "$ANSWERS_CAPTION" 20 >/dev/null || fail "the questionnaire did not appear"
log "the questionnaire is shown"
sleep 0.5

for statement in $(seq 1 "$STATEMENTS"); do
  click_at "$ANSWERS_CAPTION" 619 662 18 185 # the first answer's check box
  click_at "$ANSWERS_CAPTION" 619 662 236 635 # "Следующий", "Закончить" on the last one
  if find_window "$WARNING_CAPTION" >/dev/null; then
    fail "a warning came up after statement $statement"
  fi
done
log "all $STATEMENTS statements answered"

wait_window "$SAVE_CAPTION" 20 >/dev/null || fail "\"Сохранить ответы и выйти?\" was not asked"
sleep 0.3
keys Return # its "ОК" is the focused button
wait_gone "$ANSWERS_CAPTION" 20 || fail "the questionnaire did not close after saving"
log "the questionnaire is closed"

start=$SECONDS
shopt -s nullglob
while ((SECONDS - start < 20)); do
  files=(*.dat)
  [ ${#files[@]} -gt 0 ] && break
  sleep 0.2
done
sleep 0.5
files=(*.dat)
others=$(find . -type f ! -name '*.dat' | wc -l)
[ ${#files[@]} -eq 1 ] || fail "expected one result file, found ${#files[@]}: ${files[*]:-none}"
[ "$others" -eq 0 ] || fail "files other than the result were left: $(find . -type f ! -name '*.dat' | tr '\n' ' ')"
[[ "${files[0]}" =~ ^[0-9]{8}\.dat$ ]] || fail "unexpected result file name ${files[0]}"
day_after=$(date +%d.%m.%Y)

expected() {
  printf '%s\r\n' "$1" 30 15 "$TERRITORY_DOWNS"
  for i in $(seq 1 "$STATEMENTS"); do printf '%d,1,1\r\n' "$i"; done
}
if ! cmp -s "${files[0]}" <(expected "$day_before") && ! cmp -s "${files[0]}" <(expected "$day_after"); then
  log "expected:"
  expected "$day_before" | od -c | head -n 8
  log "written (${files[0]}):"
  od -c "${files[0]}" | head -n 8
  fail "the result file differs"
fi
log "result file ${files[0]} is right ($(stat -c %s "${files[0]}") bytes)"

# Closing the main form ends the program.
click_at "$START_CAPTION" 481 354 412 326 # "Выход"
start=$SECONDS
while ((SECONDS - start < 20)) && kill -0 "$app_pid" 2>/dev/null; do sleep 0.2; done
if kill -0 "$app_pid" 2>/dev/null; then
  fail "the program did not end when its main form was closed"
fi
log "the program ended with its main form"

# The parent edition by keyboard alone, read on the way as a screen reader reads it.
# shellcheck source=a11y/keyboard.sh
source "$root/tests/windows/a11y/keyboard.sh"
run_keyboard_walk "$(dirname "$exe")/anketa-parent.exe" "$(dirname "$exe")/tests/windows/a11y/anketa-a11y-probe.exe"

# shellcheck source=contract/drive.sh
source "$root/tests/windows/contract/drive.sh"
run_contract "$contract_exe"
log "PASS"
