# shellcheck shell=bash disable=SC2034  # sets variables for the script that sources it
# Sourced by the scripts that need a real X display.
# start_xvfb FOLDER [WIDTHxHEIGHT]: starts Xvfb (1024x768 unless told) on a display it picks itself (-displayfd), waits until it is up, and sets XVFB_PID
# and XVFB_DISPLAY (":N"); returns 1 when Xvfb did not come up within 10 s. FOLDER keeps its log; the caller stops
# it with kill "$XVFB_PID".
start_xvfb() {
  local folder=$1 size=${2:-1024x768}
  : >"$folder/display" # not an earlier server's number
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$folder/display" ] && break
    sleep 0.1
  done
  [ -s "$folder/display" ] || return 1
  XVFB_DISPLAY=":$(head -n 1 "$folder/display")"
}
