#!/usr/bin/env bash
# Runs a long test as a CTest entry, or ends with status 77 (the entry's SKIP_RETURN_CODE) saying what is missing
# when what the test needs is not on this computer. With ANKETA_NO_SKIP set (tools/test.sh sets it) what is missing
# fails the entry instead, so that a run that was to test everything cannot pass with a part left out.
#
# Usage: tests/skip-unless.sh [--tools "TOOL..."] [--root] [--file PATH]... -- COMMAND [ARG...]
set -euo pipefail

missing() {
  if [ -n "${ANKETA_NO_SKIP:-}" ]; then
    echo "FAIL: $*" >&2
    exit 1
  fi
  echo "skipped: $*"
  exit 77
}

while [ $# -gt 0 ]; do
  case $1 in
    --tools)
      for tool in $2; do
        command -v "$tool" >/dev/null || missing "$tool is missing"
      done
      shift 2
      ;;
    --root)
      [ "$(id -u)" -eq 0 ] || missing "it needs root"
      shift
      ;;
    --file)
      [ -e "$2" ] || missing "$2 is missing"
      shift 2
      ;;
    --)
      shift
      break
      ;;
    *)
      echo "skip-unless.sh: unknown option $1" >&2
      exit 2
      ;;
  esac
done
exec "$@"
