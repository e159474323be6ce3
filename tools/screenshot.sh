#!/usr/bin/env bash
# Takes a screenshot of the student edition's start form under a real X display (Xvfb).
# Usage: tools/screenshot.sh [build folder] [output png]
set -euo pipefail
build=${1:-build/default}
out=${2:-docs/start-form.png}
display=:$((90 + RANDOM % 100))

Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $program $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

DISPLAY=$display QT_QPA_PLATFORM=xcb LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 "$build/anketa-student" >/dev/null 2>&1 &
program=$!
window=""
for _ in $(seq 100); do
  window=$(DISPLAY=$display xdotool search --onlyvisible --class anketa-student 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the start form did not appear" >&2; exit 1; }
sleep 1
mkdir -p "$(dirname "$out")"
DISPLAY=$display import -window "$window" "$out"
echo "$out"
