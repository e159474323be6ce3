#!/usr/bin/env bash
# Makes the Windows zip of the release from the 64- and 32-bit Windows builds: both editions in x64/ and x86/, the
# results tool (stripped) beside them, and the guide's HTML page. The same builds give the same zip, byte for byte:
# every entry carries the time SOURCE_DATE_EPOCH (the last commit's time when it is not set), fixed permissions, no
# owner, and the entries come in one order.
#
# Usage: tools/windows-zip.sh OUTPUT.zip BUILD64 BUILD32 GUIDE.html
# The zip's top folder is anketa-VERSION-windows, the version that of the builds.
set -euo pipefail
[ $# -eq 4 ] || {
  sed -n '2,8s/^# \{0,1\}//p' "$0" >&2
  exit 2
}
output=$(realpath -m "$1") build64=$2 build32=$3 guide=$4
root=$(cd "$(dirname "$0")/.." && pwd)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build64/CMakeCache.txt")
[ -n "$version" ] || {
  echo "windows-zip: $build64 is not a configured build" >&2
  exit 1
}
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
folder=anketa-$version-windows
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
for arch in "x64:$build64:x86_64" "x86:$build32:i686"; do
  IFS=: read -r name build triplet <<<"$arch"
  mkdir -p "$stage/$folder/$name"
  cp "$build/anketa-student.exe" "$build/anketa-parent.exe" "$stage/$folder/$name/"
  results_tool=$build/survey-results/survey-results.exe
  [ -f "$results_tool" ] || {
    echo "windows-zip: $build has no survey-results.exe" >&2
    exit 1
  }
  "$triplet-w64-mingw32-strip" -o "$stage/$folder/$name/survey-results.exe" "$results_tool"
done
cp "$guide" "$stage/$folder/guide-ru.html"
find "$stage/$folder" -type d -exec chmod 755 {} +
find "$stage/$folder" -type f -exec chmod 644 {} +
find "$stage/$folder" -exec touch -h -d "@$epoch" {} +
rm -f "$output"
(cd "$stage" && find "$folder" | LC_ALL=C sort | TZ=UTC zip -X -q -9 "$output" -@)
