#!/usr/bin/env bash
# The results tool's speed on many files: writes N synthetic valid result files of the student edition (code 30),
# then times check, export to a workbook, export to CSV, the report (with its breakdowns, chart and flags) and the
# comparison of two collections, each against the floor of reading the same files with cat, measured in the same
# run. Prints files per second, the ratio to the floor and the peak memory of each command; then the report's time
# per file at N against N/10 (1.00 is linear) and, given a commit to compare with, the report against that commit's
# report on the same files. It judges nothing.
#
# Usage: bench/survey-results.sh [N] [RUNS] [COMMIT]
#   N       result files (default 100000)
#   RUNS    runs of each command; the fastest counts (default 3)
#   COMMIT  an earlier commit whose report to time beside today's (built from `git archive`, the repository is
#           left as it is)
# Builds into build/survey-results-bench; the files go to a temporary folder that is removed afterwards.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-100000}
runs=${2:-3}
base=${3:-}
[[ "$count" =~ ^[1-9][0-9]*$ && "$runs" =~ ^[1-9][0-9]*$ ]] || {
  echo "usage: bench/survey-results.sh [N] [RUNS] [COMMIT]" >&2
  exit 2
}
for needed in /usr/bin/time bc python3; do
  command -v "$needed" >/dev/null || { echo "needs $needed (Debian: time bc python3)" >&2; exit 2; }
done

build=$root/build/survey-results-bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DANKETA_TESTS=OFF >"$build.log" 2>&1 ||
  { tail -n 30 "$build.log" >&2; exit 1; }
cmake --build "$build" -j"$(nproc)" --target survey-results >>"$build.log" 2>&1 ||
  { tail -n 30 "$build.log" >&2; exit 1; }
tool=$build/survey-results/survey-results

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "writing $count result files of code 30 ..."
python3 "$root/tools/synthetic-results.py" "$count" "$work/files"
bytes=$(du -sb "$work/files" | cut -f1)

# Seconds of the fastest of $runs runs, and the peak resident memory in KiB of that run: "seconds kib".
fastest() {
  local best="" best_kib=0
  for _ in $(seq "$runs"); do
    rm -f "$work"/out*
    local start end kib
    start=$(date +%s.%N)
    /usr/bin/time -f "%M" -o "$work/rss" "$@" >/dev/null 2>"$work/err" || [ $? -eq 1 ] ||
      { cat "$work/err" >&2; exit 1; }
    end=$(date +%s.%N)
    kib=$(tail -n 1 "$work/rss")
    local took
    took=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$took < $best" | bc -l)" = 1 ]; then
      best=$took
      best_kib=$kib
    fi
  done
  echo "$best $best_kib"
}

cat_all() { find "$work/files" -name '*.dat' -print0 | xargs -0 cat >/dev/null; }
export -f cat_all
export work
cat_all # the files in the page cache for every command alike

read -r floor _ < <(fastest bash -c cat_all)
printf '%d files, %d bytes; floor (find | xargs cat): %.3f s, %.0f files/s\n' "$count" "$bytes" "$floor" \
  "$(echo "$count / $floor" | bc -l)"
printf '%-14s %10s %12s %14s %12s\n' "command" "seconds" "files/s" "ratio to cat" "peak MiB"
measure() {
  local name=$1
  shift
  local took kib
  read -r took kib < <(fastest "$@")
  printf '%-14s %10.3f %12.0f %14.2f %12.1f\n' "$name" "$took" "$(echo "$count / $took" | bc -l)" \
    "$(echo "$took / $floor" | bc -l)" "$(echo "$kib / 1024" | bc -l)"
}
measure "check" "$tool" check "$work/files"
measure "export xlsx" "$tool" export "$work/files" -o "$work/out.xlsx" --force
# The workbook against the memory floor: the tool reading the same files without writing anything (check); its peak
# stays below 1 GiB at 10^6 files, whatever the split over sheets and the compression.
read -r took_xlsx xlsx_kib < <(fastest "$tool" export "$work/files" -o "$work/out.xlsx" --force)
xlsx_bytes=$(stat -c %s "$work/out.xlsx")
read -r _ check_kib < <(fastest "$tool" check "$work/files")
printf 'workbook: %d files, %.0f files/s, peak %.1f MiB (%s 1 GiB), %.2f times the peak of check; %d bytes\n' "$count" \
  "$(echo "$count / $took_xlsx" | bc -l)" "$(echo "$xlsx_kib / 1024" | bc -l)" \
  "$([ "$xlsx_kib" -lt 1048576 ] && echo below || echo ABOVE)" "$(echo "$xlsx_kib / $check_kib" | bc -l)" \
  "$xlsx_bytes"
measure "export csv" "$tool" export "$work/files" -o "$work/out.csv" --force
measure "report" "$tool" report "$work/files" -o "$work/out.html" --force
# The comparison reads the files twice, as the earlier and as the new collection.
measure "compare" "$tool" compare "$work/files" -- "$work/files" -o "$work/out-compare.html" --force

# collect against the floor of a plain copy of the same files (cp -r, which syncs nothing); each run starts from
# an empty target, whose removal both pay alike.
copy_plain() { rm -rf "$work/copy"; cp -r "$work/files" "$work/copy"; }
collect_all() { rm -rf "$work/archive"; "$tool" collect "$work/files" -o "$work/archive"; }
export -f copy_plain collect_all
export tool
read -r took_copy _ < <(fastest bash -c copy_plain)
read -r took_collect collect_kib < <(fastest bash -c collect_all)
printf 'collect: %.3f s, %.1f MiB; cp -r: %.3f s; collect against cp -r: %.2f\n' "$took_collect" \
  "$(echo "$collect_kib / 1024" | bc -l)" "$took_copy" "$(echo "$took_collect / $took_copy" | bc -l)"
rm -rf "$work/copy" "$work/archive"

# Linear: the report's time per file at N against N/10 files.
tenth=$((count / 10 > 0 ? count / 10 : 1))
python3 "$root/tools/synthetic-results.py" "$tenth" "$work/tenth" --seed 2
find "$work/tenth" -name '*.dat' -print0 | xargs -0 cat >/dev/null
read -r took_all _ < <(fastest "$tool" report "$work/files" -o "$work/out.html" --force)
read -r took_tenth _ < <(fastest "$tool" report "$work/tenth" -o "$work/out.html" --force)
printf 'report per file, %d files against %d: %.2f\n' "$count" "$tenth" \
  "$(echo "($took_all / $count) / ($took_tenth / $tenth)" | bc -l)"

if [ -n "$base" ]; then
  mkdir -p "$work/base-src"
  git -C "$root" archive "$base" | tar -x -C "$work/base-src"
  cmake -S "$work/base-src" -B "$work/base-build" -DCMAKE_BUILD_TYPE=Release -DANKETA_TESTS=OFF >"$build.log" 2>&1 ||
    { tail -n 30 "$build.log" >&2; exit 1; }
  cmake --build "$work/base-build" -j"$(nproc)" --target survey-results >>"$build.log" 2>&1 ||
    { tail -n 30 "$build.log" >&2; exit 1; }
  base_tool=$(find "$work/base-build" -name survey-results -type f -perm -u+x | head -n 1)
  read -r took_base base_kib < <(fastest "$base_tool" report "$work/files" -o "$work/out.html" --force)
  printf 'report of %s: %.3f s, %.1f MiB; today'"'"'s report against it: %.2f\n' "$base" "$took_base" \
    "$(echo "$base_kib / 1024" | bc -l)" "$(echo "$took_all / $took_base" | bc -l)"
fi
