#!/usr/bin/env bash
# Faults of the Win32 backend that show only on a real screen, checked under Wine on a display of its own:
# anketa-faults.exe shows its cases and writes to faults.log what a person is to do; this script does it with
# xdotool, one line at a time, as drive_program of tests/windows/lib.sh reads them: "case", "shown", "do" lines with
# the steps click, hover, listhover, key, type, wait, gone and hoverwindow, each case's outcome (pass or fail), "end".
#
# Usage: tests/windows/faults/run.sh [TEXT]
#   without TEXT (or with "layout"), also the forms' layout at 96 and at 144 dots per inch (150 %), compared, and
#         on a screen of 1366 x 768 at 120, 144 and 192
#   TEXT  runs only the cases whose name holds it
#   ANKETA_WINDOWS_BUILD  the Windows build folder (default build/windows), with anketa-faults.exe built.
#   ANKETA_FAULTS_KEEP    when set, the run's folder (log, Wine prefix, layouts) is kept and named at the end.
#   ANKETA_FAULTS_PICTURES  a folder: pictures of the screen of 1366 x 768 at 120 and 144 dots per inch with the
#                         start form and the questionnaire go there (fit-1366x768-FORM-DPIdpi.png).
# Needs (Debian): wine wine64 fonts-wine xvfb xdotool. Exits 0 when every case passed.
set -euo pipefail

# shellcheck disable=SC2034  # read by the helpers sourced below
RUN_TAG=wine-faults WINDOWS_CLASS=anketa-faults KEEP_WORK=${ANKETA_FAULTS_KEEP:-}
# shellcheck source=../lib.sh
. "$(dirname "$0")/../lib.sh"
run_bounded ANKETA_FAULTS_RUN_BOUNDED 600 "$0" "$@"
# Wine 8.0's Uniscribe crashes on the mark positioning of some fonts as soon as a memo holds a line break.
with_package_fonts "$0" "$@"

build=${ANKETA_WINDOWS_BUILD:-$ANKETA_ROOT/build/windows}
exe=$build/tests/windows/faults/anketa-faults.exe

need_tools "Debian: wine wine64 fonts-wine xvfb xdotool" wine wineserver Xvfb xdotool
[ -f "$exe" ] || fail "$exe is missing: build the target anketa-faults in $build"

make_work
# Room for the questionnaire form at 150 %.
start_display 1600x1200
make_prefix

# Runs the program in a folder to its end, doing what it asks; fails unless every case passed.
run_program() {
  local folder=$1
  shift
  drive_program faults "$folder" faults.log "a fault of the Win32 backend is back" "$exe" "$@"
}

# A whole result file of the student edition.
student_result() {
  local q
  printf '05.09.2024\r\n30\r\n15\r\n7\r\n'
  for q in $(seq 1 44); do printf '%s,1,1\r\n' "$q"; done
}
# What the cases of the working folder find there: saves cut short (a whole one; one cut after its name was given,
# beside its result file; one cut while writing), a dangling link with a result file's name, and a folder that takes
# no file (read-only; immutable where the run is root's, whom no mode stops).
locked=$work/cases/locked
unlock() { [ -d "$locked" ] && { chattr -i "$locked" 2>/dev/null || true; chmod 755 "$locked"; }; }
on_failure() { unlock; }
mkdir -p "$work/cases/cut" "$locked"
student_result >"$work/cases/cut/14305512.dat.part000001"
student_result >"$work/cases/cut/14305513.dat.part000002"
student_result >"$work/cases/cut/14305513.dat"
student_result | sed -n 1,20p >"$work/cases/cut/14305514.dat.part000003"
ln -s nowhere "$work/cases/39050707.dat"
chmod 555 "$locked"
[ "$(id -u)" -ne 0 ] || chattr +i "$locked" 2>/dev/null || true
if touch "$locked/probe" 2>/dev/null; then
  rm -f "$locked/probe"
  log "could not make a folder that takes no file: the case sees a missing folder instead"
  unlock
  rmdir "$locked"
fi

log "starting the cases"
run_program "$work/cases" "$@"
unlock
if [ ! -L "$work/cases/39050707.dat" ] || [ "$(readlink "$work/cases/39050707.dat")" != nowhere ]; then
  fail "the dangling link 39050707.dat was replaced"
fi
# resolution DPI: the screen's resolution for the next program, in dots per inch.
resolution() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
    fail "could not set the resolution"
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}
# layout FOLDER DPI [--pictures]: the forms' layout at that resolution, each form's frame logged.
layout() {
  resolution "$2"
  log "the layout at $2 dots per inch"
  SHOT_FOLDER=$1 run_program "$1" --layout "${@:3}"
  while IFS= read -r line; do log "  $line"; done <"$1/frames-$2.txt"
}
if [ $# -eq 0 ] || [ "$1" = layout ]; then
  # The forms at 96 dots per inch, then at 144 (150 %), where they are compared with those.
  layout "$work/layout" 96
  layout "$work/layout" 144
  # A laptop's screen of 1366 x 768 at 125, 150 and 200 %, where the forms at the screen's resolution would not
  # fit: laid out smaller, inside the screen, and still the layout at 96 dots per inch scaled.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  if kill "$XVFB_PID" 2>/dev/null; then wait "$XVFB_PID" 2>/dev/null || true; fi
  start_display 1366x768
  mkdir -p "$work/laptop"
  cp "$work/layout/layout-96.txt" "$work/laptop/"
  for dpi in 120 144 192; do
    pictures=()
    [ -n "${ANKETA_FAULTS_PICTURES:-}" ] && [ "$dpi" != 192 ] && pictures=(--pictures)
    layout "$work/laptop" "$dpi" "${pictures[@]}"
  done
  if [ -n "${ANKETA_FAULTS_PICTURES:-}" ]; then
    mkdir -p "$ANKETA_FAULTS_PICTURES"
    for picture in "$work"/laptop/*dpi.png; do cp "$picture" "$ANKETA_FAULTS_PICTURES/fit-1366x768-${picture##*/}"; done
  fi
fi
log "PASS"
