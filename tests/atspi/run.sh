#!/usr/bin/env bash
# Runs reader.py for a program on an X display and a session bus of its own, as a desktop with a screen reader
# would give them. Needs (Debian): xvfb, dbus-x11 (or dbus-daemon), at-spi2-core, python3-pyatspi, xdotool.
# Exits 77 (skipped) when one of them is missing.
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
python=""
for candidate in /usr/bin/python3 python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import pyatspi' 2>/dev/null; then
    python=$candidate
    break
  fi
done
for tool in Xvfb dbus-run-session xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian: xvfb dbus-x11 xdotool)"; exit 77; }
done
[ -n "$python" ] || { echo "no python3 with pyatspi (Debian: python3-pyatspi at-spi2-core)"; exit 77; }

# shellcheck source=../../tools/xvfb.sh
. "$here/../../tools/xvfb.sh"
work=$(mktemp -d)
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/tmp" "$work/survey"
export TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work ANKETA_ATSPI_FOLDER=$work/survey
# A display that goes away under the reader, or that the program cannot reach (both seen on a busy machine), is no
# verdict on the program: the run is made once more on a new one. Any other failure is the result.
for attempt in 1 2; do
  start_xvfb "$work" || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=$XVFB_DISPLAY
  status=0
  timeout 120 dbus-run-session -- "$python" "$here/reader.py" "$program" || status=$?
  if [ "$status" -eq 0 ] || [ "$attempt" -eq 2 ] || { [ "$status" -ne 75 ] && kill -0 "$XVFB_PID" 2>/dev/null; }; then
    [ "$status" -eq 75 ] && status=1 # no display twice is a failure of the run
    exit "$status"
  fi
  echo "the X server $DISPLAY went away or could not be reached; once more on a new display"
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
done
