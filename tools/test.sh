#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs the whole test suite:
# the Qt tests under CTest (plain and with sanitizers), then the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh g++-mingw-w64-x86-64 wine wine64 fonts-wine xvfb xdotool imagemagick x11-utils
# One more edition than the two delivered ones, to keep the edition constants working for any pair.
cmake --preset default -DANKETA_WERROR=ON -DANKETA_TESTS=ON -DANKETA_EXTRA_EDITION_ANKETA=8 -DANKETA_EXTRA_EDITION_CATEGORY=2 >/dev/null
cmake --build --preset default -j"$(nproc)"
ctest --preset default -j"$(nproc)"
# The same tests under the address and undefined-behaviour sanitizers.
cmake --preset asan -DANKETA_WERROR=ON >/dev/null
cmake --build --preset asan -j"$(nproc)"
ctest --preset asan -j"$(nproc)"
cmake --preset windows -DANKETA_WERROR=ON >/dev/null
bash tests/windows/run.sh
