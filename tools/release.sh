#!/usr/bin/env bash
# Builds the release from this checkout and leaves it in dist/:
#   anketa_VERSION_amd64.deb       the Debian package with both editions;
#   anketa-VERSION-windows.zip     both editions for 64-bit (x64/) and 32-bit (x86/) Windows, the results tool
#                                  beside them, and the guide;
#   guide-ru.html                  the survey runners' guide, pictures included;
#   SHA256SUMS                     the SHA-256 of each of them (sha256sum -c SHA256SUMS checks them).
# Before anything is shipped, the .exe files' icon, version information and manifest are checked and, when run as
# root, the package is installed and started in a clean Debian (tools/test-deb.sh).
#
# Usage: tools/release.sh
# Installs the Debian packages it needs (through sudo when not root). Builds in build/release-*.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

log() { printf '[release] %s\n' "$*"; }

bash tools/install-deps.sh zlib1g-dev libz-mingw-w64-dev g++-mingw-w64-x86-64 g++-mingw-w64-i686 imagemagick dpkg-dev python3-markdown zip unzip \
  debootstrap desktop-file-utils lintian xvfb xdotool x11-utils

log "the Linux build and its package"
# The package's maintainer is a setting of the build (ANKETA_MAINTAINER="Name <address>" in the environment sets it).
cmake -S . -B build/release-linux -DCMAKE_BUILD_TYPE=RelWithDebInfo -DANKETA_TESTS=OFF -DANKETA_WERROR=ON \
  ${ANKETA_MAINTAINER:+"-DANKETA_MAINTAINER=$ANKETA_MAINTAINER"} >/dev/null
cmake --build build/release-linux -j"$(nproc)"
(cd build/release-linux && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release-linux/CMakeCache.txt)
deb=build/release-linux/anketa_${version}_amd64.deb
[ -f "$deb" ] || {
  log "cpack made no $deb"
  exit 1
}

log "the Windows builds, 64- and 32-bit"
cmake --preset windows -B build/release-win64 -DANKETA_WERROR=ON >/dev/null
cmake --build build/release-win64 -j"$(nproc)"
cmake --preset windows32 -B build/release-win32 -DANKETA_WERROR=ON >/dev/null
cmake --build build/release-win32 -j"$(nproc)"

log "checking what is shipped"
python3 tests/windows/check_resources.py build/release-win64 build/release-win32
if [ "$(id -u)" -eq 0 ]; then
  bash tools/test-deb.sh "$deb"
else
  log "not root: the package was not tried in a clean Debian (sudo tools/test-deb.sh $deb does it)"
fi

dist=$root/dist
rm -rf "$dist"
mkdir -p "$dist"
cp "$deb" "$dist/"
tools/guide-html.py docs/guide-ru.md "$dist/guide-ru.html"

# The zip: the same commit gives the same zip (tools/test-reproducible.sh checks it).
folder=anketa-$version-windows
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)} \
  bash tools/windows-zip.sh "$dist/$folder.zip" build/release-win64 build/release-win32 "$dist/guide-ru.html"

(cd "$dist" && sha256sum -- *.deb *.zip guide-ru.html >SHA256SUMS)
log "dist/:"
(cd "$dist" && ls -l && cat SHA256SUMS)
unzip -l "$dist/$folder.zip" | awk '/\.exe$/ {printf "[release] %s: %d bytes\n", $4, $1}'
