#!/usr/bin/env bash
# Makes the README's picture of the results tool's report: synthetic result files of both editions, the report of
# them, and a screenshot of its first screen in headless Chromium (Debian: chromium).
# Usage: tools/report-screenshot.sh [build folder] [output png]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/default}
out=${2:-docs/report.png}
tool=$build/survey-results/survey-results
[ -x "$tool" ] || { echo "$tool is missing: cmake --build --preset default --target survey-results" >&2; exit 1; }
command -v chromium >/dev/null || { echo "chromium is missing (Debian: chromium)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/tools/synthetic-results.py" 140 "$work/results/student" --code 30 --seed 7
python3 "$root/tools/synthetic-results.py" 90 "$work/results/parent" --code 28 --seed 8
"$tool" report "$work/results" -o "$work/report.html" >/dev/null

# A profile of its own, no network, nothing in the background; the sandbox cannot start as root.
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
mkdir -p "$(dirname "$out")"
chromium --headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update \
  --disable-sync --user-data-dir="$work/profile" "${sandbox[@]}" --hide-scrollbars --window-size=1000,1300 \
  --screenshot="$(realpath -m "$out")" "file://$work/report.html" >/dev/null 2>&1
[ -s "$out" ] || { echo "chromium made no picture" >&2; exit 1; }
echo "$out"
