#!/usr/bin/env bash
# A long soak of random respondents: every questionnaire, many seeds, many events each.
# Usage: tools/random-soak.sh [ROUNDS] [EVENTS] [BUILD_DIR]
#   ROUNDS     seeds per questionnaire (default 20)
#   EVENTS     events per seed (default 20000)
#   BUILD_DIR  a configured build folder with the tests (default build/default)
# A failing seed prints the events before it and the one command that replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20}
events=${2:-20000}
build=${3:-build/default}
cmake --build "$build" --target tst_random -j"$(nproc)" >/dev/null
failed=0
for ((round = 0; round < rounds; round++)); do
  seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
  echo "round $((round + 1))/$rounds, seed $seed"
  if ! ANKETA_RANDOM_SEED=$seed ANKETA_RANDOM_EVENTS=$events QT_QPA_PLATFORM=offscreen \
    "$build/tests/tst_random" -silent; then
    failed=$((failed + 1))
  fi
done
echo "$failed of $rounds rounds failed"
[ "$failed" -eq 0 ]
