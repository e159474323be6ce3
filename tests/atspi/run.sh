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
make_xvfb_work
mkdir "$work/tmp" "$work/survey"
export TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work ANKETA_ATSPI_FOLDER=$work/survey
run_on_fresh_display "$work" timeout 120 dbus-run-session -- "$python" "$here/reader.py" "$program"
