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

# run_on_fresh_display FOLDER COMMAND...: runs the command with DISPLAY on a new Xvfb (see start_xvfb; the caller stops
# the last one with kill "$XVFB_PID"). A display that goes away under the command, or that a program could not reach
# (the command ends with 75), is no verdict on the program: the run is made once more on a new display. Returns the
# command's status; 75 twice counts as a failure (1).
run_on_fresh_display() {
  local folder=$1 attempt status
  shift
  for attempt in 1 2; do
    start_xvfb "$folder" || { echo "Xvfb did not start"; return 1; }
    export DISPLAY=$XVFB_DISPLAY
    status=0
    "$@" || status=$?
    if [ "$status" -eq 0 ] || [ "$attempt" -eq 2 ] || { [ "$status" -ne 75 ] && kill -0 "$XVFB_PID" 2>/dev/null; }; then
      [ "$status" -eq 75 ] && status=1
      return "$status"
    fi
    echo "the X server $DISPLAY went away or could not be reached; once more on a new display"
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  done
}

# make_xvfb_work: sets work to a new folder, which goes, with the last Xvfb started, when the script exits.
make_xvfb_work() {
  work=$(mktemp -d)
  XVFB_PID=""
  trap 'remove_xvfb_work' EXIT
}
remove_xvfb_work() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$work"
}
