#!/usr/bin/env bash
# Faults of the Win32 backend that show only on a real screen, checked under Wine on a display of its own:
# anketa-faults.exe shows its cases and writes to faults.log what a person is to do; this script does it with
# xdotool, one line at a time:
#   case N NAME          a case begins
#   shown CAPTION        a form with that caption is being shown; what follows is done once it is up
#   do click B X Y       click mouse button B (1 left, 3 right) at the screen point X Y
#   do hover X Y         move the pointer there
#   do listhover I H     move the pointer onto item I of the open list of a combo box, whose items are H high
#   do key NAME          press and release the key of that X name
#   do type TEXT         type the text
#   do wait CAPTION      wait for a window with that caption; do gone CAPTION: wait until it has gone (and close
#                        it as its close box does when it stays)
#   do hoverwindow CAPTION   move the pointer onto the middle of that window
#   pass NAME / fail NAME: WHY    the case's outcome
#   end SUMMARY          the last line
#
# Usage: tests/windows/faults/run.sh [TEXT]
#   without TEXT (or with "layout"), also the forms' layout at 96 and at 144 dots per inch (150 %), compared
#   TEXT  runs only the cases whose name holds it
#   ANKETA_WINDOWS_BUILD  the Windows build folder (default build/windows), with anketa-faults.exe built.
#   ANKETA_FAULTS_KEEP    when set, the run's folder (log, Wine prefix, layouts) is kept and named at the end.
# Needs (Debian): wine wine64 fonts-wine xvfb xdotool. Exits 0 when every case passed.
set -euo pipefail

readonly RUN_LIMIT=600
if [ -z "${ANKETA_FAULTS_RUN_BOUNDED:-}" ]; then
  export ANKETA_FAULTS_RUN_BOUNDED=1
  exec timeout --kill-after=15 "$RUN_LIMIT" bash "$0" "$@"
fi

# Wine 8.0's Uniscribe crashes on the mark positioning of some fonts (fonts-liberation2, which LibreOffice brings,
# for one) as soon as a memo holds a line break: as root the run sees only the fonts the program's package asks
# for (fonts-liberation) and Wine's own, in a mount namespace of its own.
readonly KEPT_FONTS=/usr/share/fonts/truetype/liberation/
if [ -z "${ANKETA_FAULTS_FONTS:-}" ] && [ -d "$KEPT_FONTS" ] && [ "$(id -u)" -eq 0 ]; then
  export ANKETA_FAULTS_FONTS=1
  exec unshare --mount --propagation private sh -c \
    'for d in /usr/share/fonts/*/*/; do [ "$d" = "$1" ] || mount -t tmpfs none "$d" || exit 1; done; shift; exec bash "$@"' \
    sh "$KEPT_FONTS" "$0" "$@"
fi

root=$(cd "$(dirname "$0")/../../.." && pwd)
. "$root/tools/xvfb.sh"
build=${ANKETA_WINDOWS_BUILD:-$root/build/windows}
exe=$build/tests/windows/faults/anketa-faults.exe

log() { printf '[wine-faults %3ds] %s\n' "$SECONDS" "$*"; }
fail() {
  log "FAIL: $*"
  exit 1
}

for tool in wine wineserver Xvfb xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing (Debian: wine wine64 fonts-wine xvfb xdotool)"
done
[ -f "$exe" ] || fail "$exe is missing: build the target anketa-faults in $build"

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  local status=$?
  set +e
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    wineserver -k >/dev/null 2>&1
    wineserver -w >/dev/null 2>&1
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  if [ -n "${ANKETA_FAULTS_KEEP:-}" ]; then log "kept $work"; else rm -rf "$work"; fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 124' INT TERM

# Room for the questionnaire form at 150 %.
start_xvfb "$work" 1600x1200 || fail "Xvfb did not start"
xvfb_pid=$XVFB_PID
export DISPLAY=$XVFB_DISPLAY

# Wine draws the window frames itself, as there is no window manager.
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
log "creating the Wine prefix on $DISPLAY"
timeout 240 wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot did not finish"
timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 ||
  fail "could not set up the Wine prefix"

# The visible window of the program with exactly this caption.
find_window() {
  local w
  for w in $(xdotool search --onlyvisible --classname anketa-faults 2>/dev/null); do
    if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ]; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# The open list of a combo box: the program's visible window without a caption.
open_list() {
  local w start=$SECONDS
  while ((SECONDS - start < 5)); do
    for w in $(xdotool search --onlyvisible --classname anketa-faults 2>/dev/null); do
      if [ -z "$(xdotool getwindowname "$w" 2>/dev/null)" ]; then
        echo "$w"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

wait_window() {
  local start=$SECONDS
  while ((SECONDS - start < $2)); do
    find_window "$1" >/dev/null && return 0
    sleep 0.1
  done
  return 1
}

wait_gone() {
  local start=$SECONDS
  while ((SECONDS - start < $2)); do
    find_window "$1" >/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# The pointer to a screen point; --sync waits for a motion, which does not come when the pointer is there already.
move_to() {
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" = "$1" ] && [ "$Y" = "$2" ] && return 0
  xdotool mousemove --sync "$1" "$2"
}

step() {
  local verb=$1
  shift
  case "$verb" in
    click) move_to "$2" "$3" && xdotool click "$1" ;;
    hover) move_to "$1" "$2" ;;
    listhover)
      local list X Y
      list=$(open_list) || fail "no open list"
      eval "$(xdotool getwindowgeometry --shell "$list" | grep -E '^(X|Y)=')"
      move_to "$((X + 20))" "$((Y + 1 + $2 * $1 + $2 / 2))"
      ;;
    key) xdotool key "$1" ;;
    type) xdotool type --delay 60 "$*" ;;
    wait) wait_window "$*" 10 || fail "\"$*\" did not come up" ;;
    gone)
      if ! wait_gone "$*" 3; then
        log "\"$*\" is still on the screen: closing it"
        xdotool key alt+F4
        wait_gone "$*" 5 || fail "\"$*\" does not close"
      fi
      ;;
    hoverwindow)
      local w X Y WIDTH HEIGHT
      w=$(find_window "$*") || fail "no window \"$*\""
      eval "$(xdotool getwindowgeometry --shell "$w" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
      move_to "$((X + WIDTH / 2))" "$((Y + HEIGHT / 2))"
      ;;
    *) fail "unknown step: $verb $*" ;;
  esac
  sleep 0.25
}

# Runs the program in a folder to its end, doing what it asks; fails unless every case passed.
run_program() {
  local folder=$1 pid line verb rest done_lines=0 end_line="" failures=0 start=$SECONDS status=0
  shift
  mkdir -p "$folder"
  rm -f "$folder/faults.log"
  (cd "$folder" && exec wine "$exe" "$@") >"$work/faults.out" 2>&1 &
  pid=$!
  while [ -z "$end_line" ]; do
    if [ -f "$folder/faults.log" ]; then
      while IFS= read -r line; do
        done_lines=$((done_lines + 1))
        verb=${line%% *}
        rest=${line#* }
        case "$verb" in
          case) start=$SECONDS ;;
          shown)
            wait_window "$rest" 20 || fail "\"$rest\" was not shown"
            sleep 0.3
            ;;
          do) step $rest ;;
          pass) log "$line" ;;
          fail)
            log "$line"
            failures=$((failures + 1))
            ;;
          end) end_line=$rest ;;
          *) fail "unexpected line: $line" ;;
        esac
      done < <(tail -n +"$((done_lines + 1))" "$folder/faults.log")
    fi
    [ -n "$end_line" ] && break
    # The last lines may have come after the reading above.
    kill -0 "$pid" 2>/dev/null || grep -q '^end ' "$folder/faults.log" || fail "the program ended before its last case"
    ((SECONDS - start < 60)) || fail "a case did not end within a minute"
    sleep 0.1
  done
  wait "$pid" || status=$?
  log "$end_line"
  [ "$failures" -eq 0 ] && [ "$status" -eq 0 ] || fail "a fault of the Win32 backend is back"
}

log "starting the cases"
run_program "$work/cases" "$@"
if [ $# -eq 0 ] || [ "$1" = layout ]; then
  # The forms at 96 dots per inch, then at 144 (150 %), where they are compared with those.
  log "the layout at 96 dots per inch"
  run_program "$work/layout" --layout
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
    fail "could not set the resolution"
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  log "the layout at 144 dots per inch"
  run_program "$work/layout" --layout
fi
log "PASS"
