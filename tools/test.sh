#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs the whole test suite under CTest:
# the Qt tests (plain and with sanitizers), and in the plain run also the Windows build under Wine, the resources of
# the 64- and 32-bit Windows builds and the Debian package in a clean Debian (the entries labelled wine, windows
# and deb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh clang-format shellcheck g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 fonts-wine xvfb xdotool imagemagick \
  x11-utils debootstrap desktop-file-utils dpkg-dev lintian python3-markdown zip unzip
# The results tool compresses its workbook with zlib, for Linux and for the Windows builds (linked statically there).
bash tools/install-deps.sh zlib1g-dev libz-mingw-w64-dev
# The start-up test queues a person's input through Qt's platform interface.
bash tools/install-deps.sh qt6-base-private-dev
# The results tool's test runs its SPSS syntax through PSPP and its R scripts through base R, and reads its workbook
# back with openpyxl.
bash tools/install-deps.sh pspp r-base-core python3-openpyxl
# The screen-reader test reads the student edition through AT-SPI, on a session bus of its own.
bash tools/install-deps.sh at-spi2-core python3-pyatspi dbus-x11
# The Orca test walks two editions under Orca, with speech-dispatcher's silent module.
bash tools/install-deps.sh orca speech-dispatcher
# The C++ sources as .clang-format lays them out.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
# No include climbs out of its folder ("../", "./../", "a/../b"): a header is named from its layer, and the build
# lets each target reach only the layers it links, so that a way round it would be a way round the layering.
if git grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*/)?\.\.(/|[">])' -- '*.cpp' '*.h' >&2; then
  echo 'tools/test.sh: the includes above climb out of their folder; name the header from its layer, as in "engine/AnswerForm.h"' >&2
  exit 1
fi
# The shell scripts, those named *.sh and those whose first line starts a shell, as shellcheck reads them.
scripts=()
while IFS= read -r -d '' file; do
  case $file in
    *.sh) scripts+=("$file") ;;
    *) if [[ $(head -n 1 "$file") =~ ^#!.*[/\ ](ba)?sh$ ]]; then scripts+=("$file"); fi ;;
  esac
done < <(git ls-files -z)
shellcheck -x "${scripts[@]}"
# Everything is built in folders of its own, those of the ci presets (build/ci, build/ci-asan, build/ci-windows,
# build/ci-windows32), so that a developer's build/default and the others stay as they are.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
# Every long run is to run here: one whose tools or builds are missing fails instead of being skipped.
export ANKETA_NO_SKIP=1
# The 64- and 32-bit Windows builds, which the plain run's CTest entries run under Wine and check.
cmake --preset ci-windows >/dev/null
cmake --build --preset ci-windows
cmake --preset ci-windows32 >/dev/null
cmake --build --preset ci-windows32
# The tests, each edition started once, and one more edition than the two delivered ones (8, 2), to keep the
# edition constants working for any pair; and the Wine runs, the Windows resources and the Debian package.
cmake --workflow --preset ci
# The same tests under the address and undefined-behaviour sanitizers (the long runs once are enough).
cmake --workflow --preset ci-asan
