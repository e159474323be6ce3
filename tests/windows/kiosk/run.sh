#!/usr/bin/env bash
# The options of an unattended survey computer on the Windows build, under Wine on a display of its own. First the
# student edition itself: its help and an invalid option in a message box (exit status 0 and 2), then kiosk mode:
# the backdrop over the whole screen, Alt+F4 that leaves the start form, "Выход" that ends the program only after
# the exit code. Then anketa-kiosk.exe, the program's own forms in kiosk mode with the idle reset, as drive_program
# of tests/windows/lib.sh reads its kiosk.log.
#
# Usage: tests/windows/kiosk/run.sh [TEXT]
#   TEXT  runs only the cases of anketa-kiosk.exe whose name holds it
#   ANKETA_WINDOWS_BUILD  the Windows build folder (default build/windows), with anketa-kiosk.exe built.
# Needs (Debian): wine wine64 fonts-wine xvfb xdotool x11-utils. Exits 0 when everything held.
set -euo pipefail

# shellcheck disable=SC2034  # read by the helpers sourced below
RUN_TAG=wine-kiosk WINDOWS_CLASS=anketa-student
# shellcheck source=../lib.sh
. "$(dirname "$0")/../lib.sh"
run_bounded ANKETA_KIOSK_RUN_BOUNDED 400 "$0" "$@"

build=${ANKETA_WINDOWS_BUILD:-$ANKETA_ROOT/build/windows}
exe=$build/anketa-student.exe
kiosk_exe=$build/tests/windows/kiosk/anketa-kiosk.exe
readonly START_CAPTION="Программа электронного анкетирования"
readonly EXIT_CAPTION="Выход из программы"

need_tools "Debian: wine wine64 fonts-wine xvfb xdotool x11-utils" wine wineserver Xvfb xdotool xwininfo
[ -f "$exe" ] || fail "$exe is missing"
[ -f "$kiosk_exe" ] || fail "$kiosk_exe is missing: build the target anketa-kiosk in $build"

make_work
start_display 1024x768
russian_locale
make_prefix
mkdir -p "$work/cwd"
cd "$work/cwd"

# command_line_box STATUS ARGS...: the program says something about its command line in a message box captioned
# with its title and, once it is answered, ends with STATUS without showing a form.
command_line_box() {
  local want=$1 pid status=0
  shift
  wine "$exe" "$@" >"$work/app.log" 2>&1 &
  pid=$!
  wait_window "$START_CAPTION" 60 >/dev/null || fail "no message box for: $*"
  sleep 0.5
  keys Return
  ended "$pid" 20 || fail "the program did not end after its message box for: $*"
  wait "$pid" || status=$?
  [ "$status" -eq "$want" ] || fail "exit status $status, not $want, for: $*"
  log "$* : a message box, exit status $status"
}
command_line_box 0 --help
command_line_box 2 --idle-minutes 0
command_line_box 2 --exit-code "24 68" --kiosk
command_line_box 2 --кiosk

log "kiosk mode"
wine "$exe" --kiosk --exit-code 2468 --idle-minutes 5 >"$work/app.log" 2>&1 &
app_pid=$!
start=$(wait_window "$START_CAPTION" 60) || fail "the start form did not appear in kiosk mode"
sleep 1
covering=""
for w in $(xdotool search --onlyvisible --classname "$WINDOWS_CLASS" 2>/dev/null); do
  eval "$(xdotool getwindowgeometry --shell "$w" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  # shellcheck disable=SC2153  # set by the eval
  [ "$X" -eq 0 ] && [ "$Y" -eq 0 ] && [ "$WIDTH" -eq 1024 ] && [ "$HEIGHT" -eq 768 ] && covering=$w
done
[ -n "$covering" ] || fail "no window covers the screen"
[ "$(xdotool getwindowname "$covering")" = "" ] || fail "the window over the screen is not the backdrop"
log "the backdrop covers the screen"
xdotool windowactivate --sync "$start" 2>/dev/null || true
keys alt+F4
sleep 1
find_window "$START_CAPTION" >/dev/null || fail "Alt+F4 closed the start form in kiosk mode"
kill -0 "$app_pid" 2>/dev/null || fail "Alt+F4 ended the program in kiosk mode"
log "Alt+F4 leaves the start form"
click_at "$START_CAPTION" 481 354 412 326 # "Выход"
wait_window "$EXIT_CAPTION" 20 >/dev/null || fail "\"Выход\" did not ask for the exit code"
sleep 0.3
xdotool type --delay 60 2468
keys Return
ended "$app_pid" 20 || fail "the program did not end after the exit code"
log "the exit code ends the program"

WINDOWS_CLASS=anketa-kiosk
drive_program kiosk "$work/cases" kiosk.log "kiosk mode or the idle reset do not hold on Win32" "$kiosk_exe" "$@"
log "PASS"
