#!/usr/bin/env bash
# Installs what is missing, builds both editions and starts the student edition.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)"
exec build/default/anketa-student
