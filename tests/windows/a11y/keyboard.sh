# The parent edition under Wine by keyboard alone, with what a screen reader reads checked on the way. Sourced by
# tests/windows/run.sh, whose captions, work folder and Wine session it uses, with the helpers of tests/windows/lib.sh.
#
# The start form and the introduction by keys as in the first walk; on the first statement "Выход" warns twice and
# is cancelled twice; on each of the 44 statements the space bar on the first answer, Tab Tab (Down Down and, after
# the space bar, Up Up on every second one) and the space bar on the third (a single choice keeps only the third),
# Enter for Next; on the closing remarks the space bar opens the free-text dialog, the text is typed, Tab and the
# space bar press "Сохранить"; Enter asks to save, Escape cancels, the space bar on "Закончить" asks again and Enter
# saves. The result file is checked byte for byte. On the way the probe (anketa-a11y-probe.exe) reads the windows
# through MSAA from a process of its own: every box named by the label beside it and every combo box valued by the
# item it shows, the introduction as its form's description, the question as the description of the focused first
# answer; and it listens while the screens after statements 1 to 3 come: the focused control tells of itself.
# shellcheck shell=bash
: "${work:?is made by make_work of tests/windows/lib.sh}"

readonly KEYBOARD_ANSWERS_CAPTION="Социальный опыт 6кл Родитель"
readonly KEYBOARD_DIALOG_CAPTION="Комментарий:"
readonly KEYBOARD_REMARK="da, vsjo ponjatno"
readonly EXIT_CAPTION="Внимание!"

# The probe on the window with the caption; what it read goes to the log, a failure ends the run.
read_window() {
  local probe=$1 caption=$2 mode=${3:-}
  # The caption reaches the probe as UTF-8, whatever the user's locale.
  if ! LC_ALL=C.UTF-8 LANG=C.UTF-8 wine "$probe" "$caption" ${mode:+"$mode"} >"$work/reader.log" 2>&1; then
    sed 's/^/    /' "$work/reader.log"
    fail "a screen reader does not read \"$caption\" as shown"
  fi
  log "a screen reader reads \"$caption\" ${mode:+($mode) }as shown"
}

# The result file the keyboard walk writes, for check_result; $1 is the day's line.
keyboard_expected() {
  local i
  printf '%s\r\n' "$1" 28 15 "$TERRITORY_DOWNS"
  for i in $(seq 1 "$STATEMENTS"); do printf '%d,3,1\r\n' "$i"; done
  printf '%d,1,%s\r\n' $((STATEMENTS + 1)) "$KEYBOARD_REMARK"
}

# The probe listens, from a process of its own, to what the program tells a screen reader while the next screen
# comes: the control with the focus then must have told of its focus or its name, even when it kept the focus.
listen_for_next_screen() {
  rm -f "$work/listening"
  LC_ALL=C.UTF-8 LANG=C.UTF-8 wine "$1" "$KEYBOARD_ANSWERS_CAPTION" --announced "$(winepath -w "$work/listening")" \
    >"$work/announced.log" 2>&1 &
  LISTENER=$!
  local waited
  for waited in $(seq 1 100); do
    [ -e "$work/listening" ] && return 0
    sleep 0.1
  done
  fail "the probe did not start listening (after $waited tries)"
}
next_screen_announced() {
  local status=0
  wait "$LISTENER" || status=$?
  sed 's/^/    /' "$work/announced.log"
  [ "$status" -eq 0 ] || fail "the screen after statement $1 was not told to a screen reader"
  log "the screen after statement $1 is told to a screen reader"
}

# On the first answer: Shift+Tab goes round to "Выход", Enter warns, Escape cancels; the focus is back on "Выход", so
# the space bar warns again rather than ticking an answer. Tab then goes round to the first answer again.
exit_cancelled() {
  local time
  keys shift+Tab
  for time in 1 2; do
    if [ "$time" -eq 1 ]; then keys Return; else keys space; fi
    wait_window "$EXIT_CAPTION" 20 >/dev/null || fail "\"Выход\" did not warn (time $time; the focus left it?)"
    sleep 0.3
    keys Escape
    wait_gone "$EXIT_CAPTION" 20 || fail "Escape did not cancel the exit warning"
  done
  keys Tab
}

run_keyboard_walk() {
  local exe=$1 probe=$2 statement pid class_before=$WINDOWS_CLASS
  [ -f "$exe" ] || fail "$exe was not built"
  [ -f "$probe" ] || fail "$probe was not built"
  mkdir -p "$work/keyboard"
  cd "$work/keyboard" || fail "no folder $work/keyboard"
  local day_before
  day_before=$(date +%d.%m.%Y)
  log "starting the parent edition for the keyboard walk"
  russian wine "$exe" >"$work/keyboard.log" 2>&1 &
  pid=$!
  WINDOWS_CLASS=anketa-parent
  wait_window "$START_CAPTION" 120 >/dev/null || fail "the start form did not appear"
  sleep 1
  read_window "$probe" "$START_CAPTION"

  local downs=()
  for _ in $(seq 1 "$TERRITORY_DOWNS"); do downs+=(Down); done
  keys "${downs[@]}" Tab Tab Tab
  downs=()
  for _ in $(seq 1 "$AGE_DOWNS"); do downs+=(Down); done
  # Back from the age box to "Начать анкетирование", which Enter presses.
  keys "${downs[@]}" shift+Tab shift+Tab Return
  wait_window "$INTRO_CAPTION" 20 >/dev/null || fail "the introduction did not appear (incomplete start form?)"
  read_window "$probe" "$INTRO_CAPTION" --introduction
  keys Return
  wait_window "$KEYBOARD_ANSWERS_CAPTION" 20 >/dev/null || fail "the questionnaire did not appear"
  sleep 0.5

  for statement in $(seq 1 "$STATEMENTS"); do
    [ "$statement" -le 2 ] && read_window "$probe" "$KEYBOARD_ANSWERS_CAPTION" --question
    [ "$statement" -eq 1 ] && exit_cancelled
    # Tab and the arrow keys in turn: Down Down, like Tab Tab, goes from the first answer to the third; Up Up goes
    # back to the first, which the next screen gives the focus again.
    [ "$statement" -le 3 ] && listen_for_next_screen "$probe"
    if ((statement % 2)); then
      keys space Tab Tab space Return
    else
      keys space Down Down space Up Up Return
    fi
    [ "$statement" -le 3 ] && next_screen_announced "$statement"
    find_window "$WARNING_CAPTION" >/dev/null && fail "a warning came up after statement $statement"
  done
  log "all $STATEMENTS statements answered by keys"

  read_window "$probe" "$KEYBOARD_ANSWERS_CAPTION" --question
  keys space
  wait_window "$KEYBOARD_DIALOG_CAPTION" 20 >/dev/null || fail "the space bar did not open the free-text dialog"
  xdotool type --delay 60 "$KEYBOARD_REMARK"
  keys Return Tab space # Enter types nothing; Tab goes to "Сохранить"
  wait_gone "$KEYBOARD_DIALOG_CAPTION" 20 || fail "the space bar did not press \"Сохранить\""
  keys Return
  wait_window "$SAVE_CAPTION" 20 >/dev/null || fail "\"Сохранить ответы и выйти?\" was not asked"
  sleep 0.3
  # Cancelled, the question leaves the focus on "Закончить": the space bar asks again.
  keys Escape
  wait_gone "$SAVE_CAPTION" 20 || fail "Escape did not cancel the saving question"
  keys space
  wait_window "$SAVE_CAPTION" 20 >/dev/null || fail "after the saving question was cancelled, the focus left \"Закончить\""
  sleep 0.3
  keys Return
  wait_gone "$KEYBOARD_ANSWERS_CAPTION" 20 || fail "the questionnaire did not close after saving"

  local files
  result_files
  [ ${#files[@]} -eq 1 ] || fail "the keyboard walk left ${#files[@]} result files: ${files[*]:-none}"
  local day_after
  day_after=$(date +%d.%m.%Y)
  check_result "${files[0]}" keyboard_expected "$day_before" "$day_after" "the result file of the keyboard walk differs"
  log "keyboard walk: result file ${files[0]} is right"

  # The start form has the focus back on "Начать анкетирование"; Tab goes to "Выход".
  keys Tab Return
  ended "$pid" 20 || fail "the program did not end on \"Выход\" pressed by Enter"
  WINDOWS_CLASS=$class_before
  cd "$work" || fail "no folder $work"
}
