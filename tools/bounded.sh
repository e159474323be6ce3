# shellcheck shell=bash
# Sourced by the scripts whose whole run is bounded in time.
# run_bounded FLAG SECONDS SCRIPT ARGS...: runs the script again under timeout, so that it ends within that many
# seconds (then 15 more before it is killed) whatever hangs; does nothing when already inside, which the exported
# variable FLAG tells.
run_bounded() {
  local flag=$1 limit=$2
  shift 2
  [ -z "${!flag:-}" ] || return 0
  export "$flag=1"
  exec timeout --kill-after=15 "$limit" bash "$@"
}
