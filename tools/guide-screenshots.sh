#!/usr/bin/env bash
# Makes the pictures of the survey runners' guide (docs/guide-ru.md) from the Windows build under Wine, as a
# respondent sees the program: the filled-in start form, the introduction, a question screen and the saving question
# of the student edition, the free-text dialog of the parent edition's closing remarks, and the student edition in
# kiosk mode: its start form on the whole screen and the notice that counts down after a minute without input.
#
# Usage: tools/guide-screenshots.sh [OUTPUT FOLDER]   (default docs/guide)
# Needs (Debian): cmake g++-mingw-w64-x86-64 wine wine64 fonts-wine xvfb xdotool imagemagick x11-utils.
# Builds the Windows editions in build/release-guide, or takes them from ANKETA_GUIDE_BUILD, a Windows build folder
# made already. The run is bounded in time.
set -euo pipefail

# shellcheck disable=SC2034  # read by the helpers sourced below
RUN_TAG=guide CLICK_PAUSE=0.3
# shellcheck source=../tests/windows/lib.sh
. "$(dirname "$0")/../tests/windows/lib.sh"
run_bounded ANKETA_GUIDE_RUN_BOUNDED 600 "$0" "$@"
# The pictures are drawn with the fonts the program's package asks for and Wine's own, whatever else the machine has.
with_package_fonts "$0" "$@"

root=$ANKETA_ROOT
out=$(realpath -m "${1:-$root/docs/guide}")
build=${ANKETA_GUIDE_BUILD:-$root/build/release-guide}
readonly START_CAPTION="Программа электронного анкетирования"
readonly INTRO_CAPTION="Введение"
readonly STUDENT_CAPTION="Социальный опыт 6кл Обучающийся"
readonly PARENT_CAPTION="Социальный опыт 6кл Родитель"
readonly FREE_TEXT_CAPTION="Комментарий:" # the dialog takes the caption of its row
readonly SAVE_CAPTION="Информация"
readonly STATEMENTS=44
# Client sizes of the forms (start form, introduction, questionnaire) as they are laid out.
readonly START_SIZE=(481 354) INTRO_SIZE=(582 499) ANSWERS_SIZE=(619 662)

log() { printf '[%s %3ds] %s\n' "$RUN_TAG" "$SECONDS" "$*" >&2; }
fail() {
  log "FAIL: $*"
  if [ -n "${DISPLAY:-}" ] && import -window root "$build/failure.png" 2>/dev/null; then
    log "the screen at the failure: $build/failure.png"
  fi
  exit 1
}

need_tools "" cmake wine wineserver Xvfb xdotool import

if [ -z "${ANKETA_GUIDE_BUILD:-}" ]; then
  log "building $build"
  cmake --preset windows -B "$build" >/dev/null
  cmake --build "$build" -j"$(nproc)" >/dev/null
fi

make_work
start_display 1024x768
# A Russian user locale, as on the school computers.
russian_locale
make_prefix

# The window with exactly this caption, waited for.
window() { wait_window "$1" 30 || fail "no window \"$1\""; }

# A picture of the window with the caption, once it has painted.
shot() {
  sleep 0.7
  shoot "$1" "$out/$2"
  log "$out/$2"
}

start_edition() {
  local edition=$1
  shift
  (cd "$work/survey" && wine "$build/$edition.exe" "$@" >/dev/null 2>&1 &)
  window "$START_CAPTION" >/dev/null || exit 1
  sleep 1
}

# Picks the 7th territory and "12 лет" and starts the questionnaire of the edition shown.
fill_in_and_start() {
  keys Down Down Down Down Down Down Down Tab Tab Tab Down Down
  [ -z "${1:-}" ] || shot "$START_CAPTION" "$1"
  click_at "$START_CAPTION" "${START_SIZE[@]}" 136 326 # "Начать анкетирование"
  [ -z "${2:-}" ] || shot "$INTRO_CAPTION" "$2"
  click_at "$INTRO_CAPTION" "${INTRO_SIZE[@]}" 296 478 # "ОК"
}

# Ticks the first answer of each statement from the one on screen to the last, pressing "Следующий" after each.
answer_statements() {
  local caption=$1 from=$2
  for _ in $(seq "$from" "$STATEMENTS"); do
    click_at "$caption" "${ANSWERS_SIZE[@]}" 18 185
    click_at "$caption" "${ANSWERS_SIZE[@]}" 236 635
  done
}

mkdir -p "$out" "$work/survey"
log "the student edition"
start_edition anketa-student
fill_in_and_start start-form.png introduction.png
window "$STUDENT_CAPTION" >/dev/null
click_at "$STUDENT_CAPTION" "${ANSWERS_SIZE[@]}" 18 214 # the second answer of the first statement
shot "$STUDENT_CAPTION" question.png
click_at "$STUDENT_CAPTION" "${ANSWERS_SIZE[@]}" 236 635 # "Следующий"
answer_statements "$STUDENT_CAPTION" 2 # "Закончить" on the last one
window "$SAVE_CAPTION" >/dev/null
shot "$STUDENT_CAPTION" save-question.png
keys Return
sleep 1
shopt -s nullglob
saved=("$work"/survey/*.dat)
[ ${#saved[@]} -eq 1 ] || fail "expected the one result file, found ${#saved[@]}"
log "saved $(basename "${saved[0]}")"
click_at "$START_CAPTION" "${START_SIZE[@]}" 412 326 # "Выход"
wineserver -w

log "the parent edition's closing remarks"
start_edition anketa-parent
fill_in_and_start
window "$PARENT_CAPTION" >/dev/null
answer_statements "$PARENT_CAPTION" 1
click_at "$PARENT_CAPTION" "${ANSWERS_SIZE[@]}" 18 185 # "Комментарий:"
window "$FREE_TEXT_CAPTION" >/dev/null
LC_ALL=C.UTF-8 xdotool type --delay 80 "Спасибо, было интересно"
shot "$PARENT_CAPTION" free-text.png
wineserver -k
wineserver -w

log "the student edition in kiosk mode"
rm -f "$work"/survey/*.dat
start_edition anketa-student --kiosk --exit-code 2468 --idle-minutes 1
keys Down Down Down Down Down Down Down Tab Tab Tab Down Down
sleep 0.7
import -window root "$out/kiosk-start-form.png"
log "$out/kiosk-start-form.png"
click_at "$START_CAPTION" "${START_SIZE[@]}" 136 326 # "Начать анкетирование"
click_at "$INTRO_CAPTION" "${INTRO_SIZE[@]}" 296 478 # "ОК"
window "$STUDENT_CAPTION" >/dev/null
click_at "$STUDENT_CAPTION" "${ANSWERS_SIZE[@]}" 18 185 # the first answer, and then nobody for a minute
wait_window "Вы ещё здесь?" 90 >/dev/null || fail "the idle notice did not come"
sleep 4 # a few seconds of its count
shoot "$STUDENT_CAPTION" "$out/kiosk-countdown.png"
log "$out/kiosk-countdown.png"
keys space
wait_gone "Вы ещё здесь?" 10 || fail "a key did not take the notice away"
log "done"
