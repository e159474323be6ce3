#!/usr/bin/env bash
# Installs what is missing, builds both editions and starts the student edition.
set -euo pipefail
cd "$(dirname "$0")/.."
# zlib: the results tool, built beside the editions, compresses its workbook with it.
bash tools/install-deps.sh zlib1g-dev
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)"
exec build/default/anketa-student
