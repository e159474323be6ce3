#!/usr/bin/env bash
# The same commit gives the same Windows zip wherever it is built: builds the 64- and 32-bit Windows editions from a
# copy of this checkout's files in a folder of another name and length, makes the release zip of it and of a second
# build (tools/windows-zip.sh), and compares the two byte for byte; where they differ, it names the files that do.
#
# Usage: tools/test-reproducible.sh [BUILD64 BUILD32]
#   BUILD64, BUILD32: Windows builds of this checkout to take as the second (the CTest entry windows_reproducible
#   passes build/ci-windows and build/ci-windows32, configured as the release's builds are); without them both are
#   built here, in parallel.
# Needs (Debian) g++-mingw-w64-x86-64 g++-mingw-w64-i686 imagemagick python3-markdown zip unzip.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
log() { printf '[reproducible %3ds] %s\n' "$SECONDS" "$*"; }
fail() {
  log "FAIL: $*"
  exit 1
}
[ $# -eq 0 ] || [ $# -eq 2 ] || fail "usage: tools/test-reproducible.sh [BUILD64 BUILD32]"

work=$(mktemp -d -p /tmp)
trap 'rm -rf "$work"' EXIT
# The zip's times; the builds run without it, as a developer's do (the linker would take it for the .exe files' time).
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
unset SOURCE_DATE_EPOCH

# A copy of the checkout's files as they are (changes not yet committed included), without its builds.
copy() {
  mkdir -p "$1"
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ ! -e "$file" ] || printf '%s\0' "$file"; done |
    xargs -0 cp --parents -t "$1") || fail "could not copy the checkout to $1"
}
# Configures and builds the Windows editions of SOURCE in SOURCE/build/win64 and win32, as tools/release.sh does.
build() {
  local source=$1 jobs=$2 preset dir
  for preset in windows:win64 windows32:win32; do
    dir=$source/build/${preset#*:} preset=${preset%%:*}
    mkdir -p "$source/build"
    (cmake -S "$source" --preset "$preset" -B "$dir" -DANKETA_WERROR=ON >"$dir.log" 2>&1 &&
      cmake --build "$dir" -j"$jobs" >>"$dir.log" 2>&1) || {
      tail -n 30 "$dir.log"
      return 1
    }
  done
}

jobs=$(($(nproc) > 8 ? 8 : $(nproc)))
sides=("$work/one/anketa" "$work/the-other-folder/src/anketa-copy")
if [ $# -eq 2 ]; then
  log "building a copy of the checkout in ${sides[1]#"$work/"}, to compare with $1 and $2"
  copy "${sides[1]}"
  (umask 077 && TZ=Asia/Vladivostok build "${sides[1]}" "$jobs") || fail "the Windows build of the copy failed"
  builds=("$1 $2" "${sides[1]}/build/win64 ${sides[1]}/build/win32")
else
  log "building two copies of the checkout in parallel"
  copy "${sides[0]}"
  copy "${sides[1]}"
  build "${sides[0]}" $((jobs / 2 > 0 ? jobs / 2 : 1)) &
  first=$!
  # The second starts later, in another time zone and with another umask, as a build elsewhere would.
  sleep 3
  (umask 077 && TZ=Asia/Vladivostok build "${sides[1]}" $((jobs / 2 > 0 ? jobs / 2 : 1))) ||
    fail "the Windows build of the second copy failed"
  wait "$first" || fail "the Windows build of the first copy failed"
  builds=("${sides[0]}/build/win64 ${sides[0]}/build/win32" "${sides[1]}/build/win64 ${sides[1]}/build/win32")
fi

"$root/tools/guide-html.py" "$root/docs/guide-ru.md" "$work/guide-ru.html"
for i in 0 1; do
  read -r build64 build32 <<<"${builds[$i]}"
  SOURCE_DATE_EPOCH=$epoch bash "$root/tools/windows-zip.sh" "$work/zip-$i.zip" "$build64" "$build32" "$work/guide-ru.html" ||
    fail "no zip from $build64 and $build32"
done
if ! cmp -s "$work/zip-0.zip" "$work/zip-1.zip"; then
  for i in 0 1; do mkdir -p "$work/unpacked-$i" && unzip -q "$work/zip-$i.zip" -d "$work/unpacked-$i"; done
  diff -rq "$work/unpacked-0" "$work/unpacked-1" || true
  fail "two builds of the same files give different zips"
fi
log "PASS: both builds give the same zip, $(stat -c %s "$work/zip-0.zip") bytes, SHA-256 $(sha256sum <"$work/zip-0.zip" | cut -c1-16)…"
