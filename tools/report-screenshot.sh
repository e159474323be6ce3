#!/usr/bin/env bash
# Makes the README's pictures of the results tool: synthetic result files of both editions, the report of them and
# the comparison with an earlier collection that answered less often "Да", each a screenshot of its first screen in
# headless Chromium (Debian: chromium): report.png and report-compare.png.
# Usage: tools/report-screenshot.sh [build folder] [output folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/default}
outdir=${2:-docs}
tool=$build/survey-results/survey-results
[ -x "$tool" ] || { echo "$tool is missing: cmake --build --preset default --target survey-results" >&2; exit 1; }
command -v chromium >/dev/null || { echo "chromium is missing (Debian: chromium)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/tools/synthetic-results.py" 140 "$work/results/student" --code 30 --seed 7
python3 "$root/tools/synthetic-results.py" 90 "$work/results/parent" --code 28 --seed 8
python3 "$root/tools/synthetic-results.py" 120 "$work/earlier/student" --code 30 --seed 9 --weights 3,3,3,2,2
python3 "$root/tools/synthetic-results.py" 80 "$work/earlier/parent" --code 28 --seed 10 --weights 3,3,3,2,2
"$tool" report "$work/results" -o "$work/report.html" >/dev/null 2>&1
"$tool" compare "$work/earlier" -- "$work/results" -o "$work/compare.html" >/dev/null 2>&1

# A profile of its own, no network, nothing in the background; the sandbox cannot start as root.
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
mkdir -p "$outdir"
shot() { # page, png, window height
  chromium --headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update \
    --disable-sync --user-data-dir="$work/profile" "${sandbox[@]}" --hide-scrollbars --window-size="1000,$3" \
    --screenshot="$(realpath -m "$2")" "file://$work/$1" >/dev/null 2>&1
  [ -s "$2" ] || { echo "chromium made no picture of $1" >&2; exit 1; }
  echo "$2"
}
shot report.html "$outdir/report.png" 1900
shot compare.html "$outdir/report-compare.png" 1300
