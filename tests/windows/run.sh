#!/usr/bin/env bash
# The Windows build under Wine, in three parts. The walk: the student edition driven as a person would drive it, pick
# a territory and "12 лет" with the keyboard, start, confirm the introduction, tick the first answer of each of the 44
# statements, save; then check the one result file it writes, byte for byte. The keyboard walk: the parent edition
# by keys alone, read on the way as a screen reader reads it (a11y/keyboard.sh). The contract: the form layer's cases
# of tests/contract run on the Win32 backend by tests/windows/contract (contract/drive.sh plays the person).
#
# Usage: tests/windows/run.sh [PART] [SCREENSHOT.png]
#   PART  one part alone: build (configure and build the Windows tree, check what it imports), walk, keyboard or
#         contract; each of the last three on an X display and in a Wine prefix of its own, so that they can run side
#         by side (they build first, unless ANKETA_WINDOWS_BUILT is set). Without PART: the build, then the three
#         parts one after the other in one Wine session.
#   SCREENSHOT.png  where to put a picture of the filled-in start form of the walk, for a person to look at.
#   ANKETA_WINDOWS_BUILD  the Windows build folder to test (default build/windows, configured by its preset).
#   ANKETA_WINDOWS_BUILT  when set, the build folder is tested as it is, not brought up to date first (the CTest
#                         entries of the parts, which run side by side after the one that builds).
# Needs (Debian): cmake g++-mingw-w64-x86-64 wine wine64 fonts-wine xvfb xdotool imagemagick x11-utils.
# Exits 0 when every part run passed, non-zero otherwise. The whole run is bounded in time.
set -euo pipefail

# shellcheck disable=SC2034  # read by the helpers sourced below
RUN_TAG=wine-run WINDOWS_CLASS=anketa-student
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
# The whole run, build included, ends within this many seconds, whatever hangs.
run_bounded ANKETA_WINE_RUN_BOUNDED 540 "$0" "$@"

part=all
case ${1:-} in
  build | walk | keyboard | contract)
    part=$1
    RUN_TAG=wine-$part
    shift
    ;;
esac
root=$ANKETA_ROOT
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

[ -n "${ANKETA_WINDOWS_BUILT:-}" ] ||
  need_tools "Debian: cmake g++-mingw-w64-x86-64" cmake x86_64-w64-mingw32-g++ x86_64-w64-mingw32-objdump
[ "$part" = build ] ||
  need_tools "Debian: wine wine64 fonts-wine xvfb xdotool imagemagick x11-utils" wine wineserver Xvfb xdotool import xwininfo

# The build: configured once, then brought up to date; a self-contained program imports the system's DLLs and
# nothing else.
build_tree() {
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

  local imports dll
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
}

# The student edition walked with the mouse, in $work/cwd.
walk_student() {
  [ -f "$exe" ] || fail "$exe was not built"
  mkdir -p "$work/cwd"
  cd "$work/cwd"
  local day_before day_after others app_pid statement files downs
  day_before=$(date +%d.%m.%Y)
  log "starting the student edition"
  LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 wine "$exe" >"$work/app.log" 2>&1 &
  app_pid=$!

  wait_window "$START_CAPTION" 120 >/dev/null || fail "the start form did not appear"
  log "the start form is shown"
  # At once: the first keys come while the other forms are still being created behind the start form, and must be
  # handled then, none lost (the result file holds the territory and the age they choose).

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
    shoot "$START_CAPTION" "$screenshot"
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

  result_files
  others=$(find . -type f ! -name '*.dat' | wc -l)
  [ ${#files[@]} -eq 1 ] || fail "expected one result file, found ${#files[@]}: ${files[*]:-none}"
  [ "$others" -eq 0 ] || fail "files other than the result were left: $(find . -type f ! -name '*.dat' | tr '\n' ' ')"
  [[ "${files[0]}" =~ ^[0-9]{8}\.dat$ ]] || fail "unexpected result file name ${files[0]}"
  day_after=$(date +%d.%m.%Y)

  expected() {
    printf '%s\r\n' "$1" 30 15 "$TERRITORY_DOWNS"
    for i in $(seq 1 "$STATEMENTS"); do printf '%d,1,1\r\n' "$i"; done
  }
  check_result "${files[0]}" expected "$day_before" "$day_after" "the result file differs"
  log "result file ${files[0]} is right ($(stat -c %s "${files[0]}") bytes)"

  # Closing the main form ends the program.
  click_at "$START_CAPTION" 481 354 412 326 # "Выход"
  ended "$app_pid" 20 || fail "the program did not end when its main form was closed"
  log "the program ended with its main form"
  cd "$work"
}

# The parent edition by keyboard alone, read on the way as a screen reader reads it.
keyboard_walk() {
  # shellcheck source=a11y/keyboard.sh
  source "$root/tests/windows/a11y/keyboard.sh"
  run_keyboard_walk "$(dirname "$exe")/anketa-parent.exe" "$(dirname "$exe")/tests/windows/a11y/anketa-a11y-probe.exe"
}

# The form layer's contract on the Win32 backend.
contract_cases() {
  [ -f "$contract_exe" ] || fail "$contract_exe was not built (ANKETA_WINDOWS_CONTRACT is off?)"
  # shellcheck source=contract/drive.sh
  source "$root/tests/windows/contract/drive.sh"
  run_contract "$contract_exe"
}

[ -n "${ANKETA_WINDOWS_BUILT:-}" ] || build_tree
[ "$part" != build ] || {
  log "PASS"
  exit 0
}

make_work
on_failure() {
  if [ -f "$work/app.log" ]; then
    log "program output:"
    tail -n 20 "$work/app.log"
  fi
}
start_display 1024x768
wine_run_fonts
russian make_prefix

case $part in
  walk) walk_student ;;
  keyboard) keyboard_walk ;;
  contract) contract_cases ;;
  *)
    walk_student
    keyboard_walk
    contract_cases
    ;;
esac
log "PASS"
