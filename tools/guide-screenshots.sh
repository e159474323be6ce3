#!/usr/bin/env bash
# Makes the pictures of the survey runners' guide (docs/guide-ru.md) from the Windows build under Wine, as a
# respondent sees the program: the filled-in start form, the introduction, a question screen and the saving question
# of the student edition, and the free-text dialog of the parent edition's closing remarks.
#
# Usage: tools/guide-screenshots.sh [OUTPUT FOLDER]   (default docs/guide)
# Needs (Debian): cmake g++-mingw-w64-x86-64 wine wine64 fonts-wine xvfb xdotool imagemagick x11-utils.
# Builds the Windows editions in build/release-guide. The run is bounded in time.
set -euo pipefail

readonly RUN_LIMIT=600
if [ -z "${ANKETA_GUIDE_RUN_BOUNDED:-}" ]; then
  export ANKETA_GUIDE_RUN_BOUNDED=1
  exec timeout --kill-after=15 "$RUN_LIMIT" bash "$0" "$@"
fi

# The pictures are drawn with the fonts the program's package asks for and Wine's own, whatever else the machine has.
. "$(dirname "$0")/wine-fonts.sh"
with_package_fonts "$0" "$@"

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/xvfb.sh"
out=$(realpath -m "${1:-$root/docs/guide}")
build=$root/build/release-guide
readonly START_CAPTION="Программа электронного анкетирования"
readonly INTRO_CAPTION="Введение"
readonly STUDENT_CAPTION="Социальный опыт 6кл Обучающийся"
readonly PARENT_CAPTION="Социальный опыт 6кл Родитель"
readonly FREE_TEXT_CAPTION="Комментарий:" # the dialog takes the caption of its row
readonly SAVE_CAPTION="Информация"
readonly STATEMENTS=44
# Client sizes of the forms (start form, introduction, questionnaire) as they are laid out.
readonly START_SIZE="481 354" INTRO_SIZE="582 499" ANSWERS_SIZE="619 662"

log() { printf '[guide %3ds] %s\n' "$SECONDS" "$*" >&2; }
fail() {
  log "FAIL: $*"
  if [ -n "${DISPLAY:-}" ] && import -window root "$build/failure.png" 2>/dev/null; then
    log "the screen at the failure: $build/failure.png"
  fi
  exit 1
}

for tool in cmake wine wineserver Xvfb xdotool import; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done

log "building $build"
cmake --preset windows -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

work=$(mktemp -d)
XVFB_PID=""
cleanup() {
  local status=$?
  set +e
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1 && wineserver -w >/dev/null 2>&1
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 124' INT TERM

start_xvfb "$work" || fail "Xvfb did not start"
export DISPLAY=$XVFB_DISPLAY
# Wine draws the window frames itself (there is no window manager), with a Russian user locale.
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=ru_RU.UTF-8
log "creating the Wine prefix"
timeout 240 wineboot -i >/dev/null 2>&1 || fail "wineboot did not finish"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1

# The window with exactly this caption, waited for.
window() {
  local w start=$SECONDS
  while ((SECONDS - start < 30)); do
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
      [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && echo "$w" && return 0
    done
    sleep 0.2
  done
  fail "no window \"$1\""
}

# Clicks at a point of a form's client area: the frame is as wide left, right and below, the caption takes the rest.
click() {
  local caption=$1 width=$2 height=$3 x=$4 y=$5 w X Y WIDTH HEIGHT
  w=$(window "$caption") || exit 1
  eval "$(xdotool getwindowgeometry --shell "$w" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  local border=$(((WIDTH - width) / 2))
  xdotool mousemove --sync "$((X + border + x))" "$((Y + HEIGHT - height - border + y))" click 1
  sleep 0.3
}

# A picture of the window with the caption, frame included, and whatever stands over it.
shot() {
  local w X Y WIDTH HEIGHT
  sleep 0.7
  w=$(window "$1") || exit 1
  eval "$(xdotool getwindowgeometry --shell "$w" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$2"
  log "$out/$2"
}

keys() {
  local key
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.15
  done
}

start_edition() {
  (cd "$work/survey" && wine "$build/$1.exe" >/dev/null 2>&1 &)
  window "$START_CAPTION" >/dev/null || exit 1
  sleep 1
}

# Picks the 7th territory and "12 лет" and starts the questionnaire of the edition shown.
fill_in_and_start() {
  keys Down Down Down Down Down Down Down Tab Tab Tab Down Down
  [ -z "${1:-}" ] || shot "$START_CAPTION" "$1"
  click "$START_CAPTION" $START_SIZE 136 326 # "Начать анкетирование"
  [ -z "${2:-}" ] || shot "$INTRO_CAPTION" "$2"
  click "$INTRO_CAPTION" $INTRO_SIZE 296 478 # "ОК"
}

# Ticks the first answer of each statement from the one on screen to the last, pressing "Следующий" after each.
answer_statements() {
  local caption=$1 from=$2
  for _ in $(seq "$from" "$STATEMENTS"); do
    click "$caption" $ANSWERS_SIZE 18 185
    click "$caption" $ANSWERS_SIZE 236 635
  done
}

mkdir -p "$out" "$work/survey"
log "the student edition"
start_edition anketa-student
fill_in_and_start start-form.png introduction.png
window "$STUDENT_CAPTION" >/dev/null
click "$STUDENT_CAPTION" $ANSWERS_SIZE 18 214 # the second answer of the first statement
shot "$STUDENT_CAPTION" question.png
click "$STUDENT_CAPTION" $ANSWERS_SIZE 236 635 # "Следующий"
answer_statements "$STUDENT_CAPTION" 2 # "Закончить" on the last one
window "$SAVE_CAPTION" >/dev/null
shot "$STUDENT_CAPTION" save-question.png
keys Return
sleep 1
shopt -s nullglob
saved=("$work"/survey/*.dat)
[ ${#saved[@]} -eq 1 ] || fail "expected the one result file, found ${#saved[@]}"
log "saved $(basename "${saved[0]}")"
click "$START_CAPTION" $START_SIZE 412 326 # "Выход"
wineserver -w

log "the parent edition's closing remarks"
start_edition anketa-parent
fill_in_and_start
window "$PARENT_CAPTION" >/dev/null
answer_statements "$PARENT_CAPTION" 1
click "$PARENT_CAPTION" $ANSWERS_SIZE 18 185 # "Комментарий:"
window "$FREE_TEXT_CAPTION" >/dev/null
LC_ALL=C.UTF-8 xdotool type --delay 80 "Спасибо, было интересно"
shot "$PARENT_CAPTION" free-text.png
log "done"
