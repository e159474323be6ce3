#!/usr/bin/env bash
# Builds the benchmarks and prints every figure: the student edition's start-up as a ratio to floor programs
# measured in the same run, alternating whole processes, under the offscreen platform, under Xvfb and, for the
# Windows build, under Wine; then the time per call of loading, screen changes, capture, saving and a whole
# respondent. It prints; it judges nothing.
#
# The start-up is judged against the fair floor: a plain program that makes the start form's own controls at the
# same places, in the same fonts, without the form layer (and, on Windows, with the same manifest). Against it:
# the first paint, the window fully painted (its last drawing before it stays quiet) and the answer to a click
# on the territory box sent as soon as the window is first painted (its list comes up). Against the bare floor
# (one window of the form's size with one line of text): the first paint, as before. Under Wine also the screen
# changes to a statement and to the 14-row grid: their median and 95th percentile against a frame.
#
# Usage: bench/run.sh [PAIRS]
#   PAIRS  alternating start-up pairs per platform (default 30).
# Builds into build/bench and build/bench-win and keeps its Wine prefix in build/bench-wine;
# with ANKETA_BENCH_BUILD=build/NAME in build/NAME, build/NAME-win and build/NAME-wine.
# ANKETA_BENCH_PROGRAM=DIR times the student edition of another build against the same floors: DIR/bench holds
# its Qt build (anketa-student, bench/anketa-student-probe), DIR/bench-win its Windows build (anketa-student.exe).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/windows/lib.sh
. "$root/tests/windows/lib.sh"
pairs=${1:-30}
[[ "$pairs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: bench/run.sh [PAIRS]" >&2; exit 2; }
cd "$root"
bash tools/install-deps.sh zlib1g-dev libz-mingw-w64-dev libbenchmark-dev libxcb-damage0-dev libxcb-xtest0-dev pkg-config xvfb g++-mingw-w64-x86-64 wine wine64 \
  fonts-wine

jobs=$(($(nproc) < 8 ? $(nproc) : 8))
qt=$root/${ANKETA_BENCH_BUILD:-build/bench}
win=$qt-win
mkdir -p "$qt"
quietly() { "$@" >"$qt/run-build.log" 2>&1 || { tail -n 30 "$qt/run-build.log" >&2; exit 1; }; }
quietly cmake -S . -B "$qt" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DANKETA_TESTS=ON -DANKETA_BENCH=ON
quietly cmake --build "$qt" -j"$jobs" --target anketa-student floor-qt floor-qt-probe floor-form-qt \
  floor-form-qt-probe anketa-student-probe startup-bench engine-bench
quietly cmake -S . -B "$win" --toolchain cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release -DANKETA_BACKEND=win32 \
  -DANKETA_TESTS=OFF -DANKETA_BENCH=ON
quietly cmake --build "$win" -j"$jobs" --target anketa-student floor-win32 floor-win32-resources floor-form-win32 \
  screen-change-win32
program=${ANKETA_BENCH_PROGRAM:+$(cd "$ANKETA_BENCH_PROGRAM" && pwd)}
student_qt=${program:+$program/bench}
student_qt=${student_qt:-$qt}
student_win=${program:+$program/bench-win}
student_win=${student_win:-$win}

work=$(mktemp -d)
wine_up=""
cleanup() {
  set +e
  [ -n "$wine_up" ] && wineserver -k >/dev/null 2>&1
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" 1280x1024 || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=$XVFB_DISPLAY

caption="Программа электронного анкетирования"
startup="$qt/bench/startup-bench"
cd "$work"

# The territory box's middle, in the start form's client area of 481 x 354.
click=(--click "262,146,481,354")
echo "Start-up of the student edition against the floors, $pairs alternating pairs each"
echo "(from the process's start; the click run is a run of its own; CPU time and peak resident memory once idle)"
echo
# qt_pair PLATFORM WATCH PROGRAM FAIR_FLOOR BARE_FLOOR
qt_pair() {
  echo "  fair floor: the start form's widgets made with Qt alone"
  QT_QPA_PLATFORM=$1 "$startup" "$2" "$pairs" "$caption" student fair "${click[@]}" -- "$3" -- "$4"
  echo "  bare floor: a Qt window with one line of text"
  QT_QPA_PLATFORM=$1 "$startup" "$2" "$pairs" "$caption" student bare -- "$3" -- "$5"
}
echo "offscreen platform (first paint and the answer to a click reported by the probe builds; offscreen the"
echo "first paint draws the whole window)"
qt_pair offscreen pipe "$student_qt/bench/anketa-student-probe" "$qt/bench/floor-form-qt-probe" \
  "$qt/bench/floor-qt-probe"
echo "Xvfb (paints seen by the X server's damage extension, the click sent through its test extension)"
qt_pair xcb x11 "$student_qt/anketa-student" "$qt/bench/floor-form-qt" "$qt/bench/floor-qt"

# Wine: a prefix of its own, made once; its server kept running so that no run pays for starting it.
wine_env "$qt-wine/prefix"
wine_run_fonts
export WINELOADER=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wine_boot "$work/wineboot.log" || { echo "could not create the Wine prefix" >&2; exit 1; }
  wineserver -w
fi
wineserver -p 2>/dev/null || true # already up for this prefix is as good
wine_up=1
echo "Wine on Xvfb (same toolchain; damage and test extensions as above)"
echo "  fair floor: the start form's controls made with the system's calls alone, with the edition's resources"
"$startup" x11 "$pairs" "$caption" student.exe fair.exe "${click[@]}" \
  -- "$WINELOADER" "$student_win/anketa-student.exe" -- "$WINELOADER" "$win/bench/floor-form-win32.exe"
echo "  bare floor: a Win32 window with one line of text"
"$startup" x11 "$pairs" "$caption" student.exe bare.exe \
  -- "$WINELOADER" "$student_win/anketa-student.exe" -- "$WINELOADER" "$win/bench/floor-win32.exe"
echo "  the bare floor with the edition's resources (manifest, icon, version information: the manifest's"
echo "  themed controls come from a library of their own, which the first control loads)"
"$startup" x11 "$pairs" "$caption" student.exe bare+resources.exe \
  -- "$WINELOADER" "$student_win/anketa-student.exe" -- "$WINELOADER" "$win/bench/floor-win32-resources.exe"
# "Следующий" and "Предыдущий" in the questionnaire form's client area of 619 x 662.
changes=$((pairs * 5))
echo "Wine on Xvfb: a screen change of the questionnaire form, from the click on \"Следующий\" to fully painted"
echo "(to its last drawing before it stays quiet, over $changes changes; a frame at 60 Hz is 16.7 ms)"
"$startup" screens "$changes" "Социальный опыт 6кл Обучающийся" "statement" 236,635,84,635,619,662 \
  -- "$WINELOADER" "$win/bench/screen-change-win32.exe" statement
"$startup" screens "$changes" "Удовлетворенность качеством дополнительного образования Родитель" "14-row grid" \
  236,635,84,635,619,662 -- "$WINELOADER" "$win/bench/screen-change-win32.exe" grid
echo

per_call() {
  "$qt/bench/engine-bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out_format=json --benchmark_out="$work/engine.json" >"$work/engine.txt" 2>"$work/engine.log" || {
    tail -n 20 "$work/engine.log" >&2
    exit 1
  }
  sed -n 's/^first lookup/  first lookup/p' "$work/engine.txt"
  python3 - "$work/engine.json" <<'EOF'
import json, sys
rows = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "aggregate":
        rows.setdefault(b["run_name"], {})[b["aggregate_name"]] = (b["real_time"], b["time_unit"], b.get("label", ""))
names = {
    "BM_LaterLookup": "later lookup of a questionnaire",
    "BM_FormShowLargest": "FormShow, largest questionnaire",
    "BM_ShowStatement/paint:0": "ShowQuestion+RestoreAnswers, statement",
    "BM_ShowStatement/paint:1": "  the same with its paint",
    "BM_ShowGrid/paint:0": "ShowQuestion+RestoreAnswers, 14-row grid",
    "BM_ShowGrid/paint:1": "  the same with its paint",
    "BM_CaptureGrid": "CaptureAnswers, 14-row grid",
    "BM_CaptureStatement": "CaptureAnswers, statement",
    "BM_SaveResultFile": "SaveResultFile (48 lines)",
    "BM_WholeRespondent": "whole respondent, start to saved file",
}
for run, stats in rows.items():
    median, unit, label = stats["median"]
    print("  %-42s %10.3f %s per call (min %.3f, max %.3f over 5 repetitions)%s" % (
        names.get(run, run), median, unit, stats["min"][0], stats["max"][0], "  " + label if label else ""))
EOF
}
echo "Per call, offscreen platform"
QT_QPA_PLATFORM=offscreen per_call
echo "Per call, Xvfb (painting through the X server)"
QT_QPA_PLATFORM=xcb per_call
