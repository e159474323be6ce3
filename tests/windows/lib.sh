# shellcheck shell=bash disable=SC2034  # sets variables for the script that sources it
# Sourced by the scripts that run the Windows build under Wine on an X display of their own and play the person's
# part with xdotool. Sets ANKETA_ROOT (the source tree) and, once asked, work (the run's folder), DISPLAY and the
# Wine prefix. The sourcing script may set, before or after:
#   RUN_TAG          the name its log lines start with
#   WINDOWS_CLASS    the class name of the program's windows (part of it will do); empty: any window
#   CLICK_PAUSE      seconds to let a click take effect (0.15)
#   KEEP_WORK        when set, the run's folder is kept and named at the end
#   on_failure       a function that, when defined, is called on the way out of a failed run
ANKETA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$ANKETA_ROOT/tools/bounded.sh"
. "$ANKETA_ROOT/tools/xvfb.sh"
. "$ANKETA_ROOT/tools/wine-fonts.sh"

RUN_TAG=${RUN_TAG:-wine}
WINDOWS_CLASS=${WINDOWS_CLASS:-}
CLICK_PAUSE=${CLICK_PAUSE:-0.15}
XVFB_PID=""

log() { printf '[%s %3ds] %s\n' "$RUN_TAG" "$SECONDS" "$*"; }
fail() {
  log "FAIL: $*"
  exit 1
}

# need_tools HINT TOOL...: fails unless every tool is on the PATH; HINT says where they come from.
need_tools() {
  local hint=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing${hint:+ ($hint)}"
  done
}

# A folder of the run's own in $work, and what ends the run's Wine session and display and removes it on the way
# out, whatever the way.
make_work() {
  work=$(mktemp -d)
  trap end_work EXIT
  trap 'exit 124' INT TERM
}
end_work() {
  local status=$?
  set +e
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    wineserver -k >/dev/null 2>&1
    wineserver -w >/dev/null 2>&1
  fi
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  [ "$status" -ne 0 ] && declare -F on_failure >/dev/null && on_failure
  if [ -n "${KEEP_WORK:-}" ]; then log "kept $work"; else rm -rf "$work"; fi
  exit "$status"
}

# start_display WIDTHxHEIGHT: an X display of the run's own, as DISPLAY.
start_display() {
  start_xvfb "$work" "$1" || fail "Xvfb did not start"
  export DISPLAY=$XVFB_DISPLAY
}

# The user's locale is Russian, as on the school computers (the date format of the start form follows it).
russian() { LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 "$@"; }
# russian_locale: the Russian user locale in LANG for the rest of the run; where the system has not generated it, it
# is built from the system's locale sources into the run's folder (LOCPATH), as Wine otherwise falls back to English.
russian_locale() {
  export LANG=ru_RU.UTF-8
  locale -a 2>/dev/null | grep -qix 'ru_RU.utf8' && return 0
  mkdir -p "$work/locale"
  localedef -c -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" >/dev/null 2>&1 || true
  [ -d "$work/locale/ru_RU.UTF-8" ] || fail "localedef cannot build the locale ru_RU.UTF-8 (Debian: locales)"
  export LOCPATH=$work/locale
}

# wine_env PREFIX: the environment of a 64-bit Wine prefix at PREFIX, quiet, without the .NET and HTML engines.
wine_env() { export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="; }
# wine_boot LOG: creates the prefix of the environment, wineboot's output to LOG. Wine draws the window frames
# itself, as there is no window manager.
wine_boot() {
  timeout 240 wineboot -i >"$1" 2>&1 || return 1
  timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
}
# make_prefix: a Wine prefix of the run's own in $work, on its display.
make_prefix() {
  wine_env "$work/prefix"
  log "creating the Wine prefix on $DISPLAY"
  wine_boot "$work/wineboot.log" || fail "could not create the Wine prefix (see $work/wineboot.log)"
}

# The visible window of the program with exactly this caption.
find_window() {
  local w by=(--name .)
  [ -z "$WINDOWS_CLASS" ] || by=(--classname "$WINDOWS_CLASS")
  for w in $(xdotool search --onlyvisible "${by[@]}" 2>/dev/null); do
    if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ]; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# wait_window CAPTION SECONDS: until that window is up, then names it; wait_gone CAPTION SECONDS: until no window has
# that caption.
wait_window() { wait_for "$1" "$2" shown; }
wait_gone() { wait_for "$1" "$2" gone; }
wait_for() {
  local caption=$1 limit=$2 want=$3 start=$SECONDS w
  while ((SECONDS - start < limit)); do
    if w=$(find_window "$caption"); then
      [ "$want" = gone ] || {
        echo "$w"
        return 0
      }
    elif [ "$want" = gone ]; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# open_list SECONDS: the open list of a combo box, the program's visible window without a caption, once it is up.
open_list() {
  local w start=$SECONDS
  while ((SECONDS - start < $1)); do
    for w in $(xdotool search --onlyvisible --classname "$WINDOWS_CLASS" 2>/dev/null); do
      if [ -z "$(xdotool getwindowname "$w" 2>/dev/null)" ]; then
        echo "$w"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# geometry WINDOW: sets X, Y, WIDTH and HEIGHT (declared local by the caller) to the window's place on the screen.
geometry() { eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"; }

# The screen position of the client area of a window whose client size is known: the frame is the same
# width left, right and below, the caption takes the rest.
client_origin() {
  local w=$1 client_width=$2 client_height=$3 X Y WIDTH HEIGHT
  geometry "$w"
  local border=$(((WIDTH - client_width) / 2))
  echo "$((X + border)) $((Y + HEIGHT - client_height - border))"
}

# click_at CAPTION CLIENT_WIDTH CLIENT_HEIGHT X Y: a click at a point of the client area of the window with the
# caption, as the mouse would, once the window is up.
click_at() {
  local caption=$1 client_width=$2 client_height=$3 x=$4 y=$5 w origin
  w=$(wait_window "$caption" 30) || fail "no window \"$caption\" to click in"
  read -r -a origin <<<"$(client_origin "$w" "$client_width" "$client_height")"
  xdotool mousemove --sync "$((origin[0] + x))" "$((origin[1] + y))" click 1
  sleep "$CLICK_PAUSE"
}

# Keys by their X names, pressed one after the other.
keys() {
  local key
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.15
  done
}

# shoot CAPTION FILE: a picture of the window with the caption, frame included, and whatever stands over it.
shoot() {
  local w X Y WIDTH HEIGHT
  w=$(wait_window "$1" 30) || fail "no window \"$1\" to take a picture of"
  geometry "$w"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}

# result_files: the result files (*.dat) of the current folder, in the array files, once the first is there (20 s at
# most) and a moment later, for the program to finish writing.
result_files() {
  local start=$SECONDS
  shopt -s nullglob
  while ((SECONDS - start < 20)); do
    files=(*.dat)
    [ ${#files[@]} -gt 0 ] && break
    sleep 0.2
  done
  sleep 0.5
  files=(*.dat)
}

# check_result FILE EXPECTED DAY_BEFORE DAY_AFTER WHY: the run fails, saying WHY and showing both, unless the file
# holds, byte for byte, what the function EXPECTED prints for one of the two days (the run may pass midnight).
check_result() {
  local file=$1 expected=$2
  cmp -s "$file" <("$expected" "$3") || cmp -s "$file" <("$expected" "$4") && return 0
  log "expected:"
  "$expected" "$3" | od -c | head -n 8
  log "written ($file):"
  od -c "$file" | head -n 8
  fail "$5"
}

# ended PID SECONDS: whether the process ends within that many seconds.
ended() {
  local start=$SECONDS
  while ((SECONDS - start < $2)) && kill -0 "$1" 2>/dev/null; do sleep 0.2; done
  ! kill -0 "$1" 2>/dev/null
}

# The pointer to a screen point; --sync waits for a motion, which does not come when the pointer is there already.
move_to() {
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" = "$1" ] && [ "$Y" = "$2" ] && return 0
  xdotool mousemove --sync "$1" "$2"
}

# One step a test program asks for (the "do" lines of drive_program):
#   click B X Y          click mouse button B (1 left, 3 right) at the screen point X Y
#   down B X Y / move X Y / up B    press button B at X Y, move the pointer, release it
#   hover X Y            move the pointer there
#   key NAME             press and release the key of that X name
#   type TEXT            type the text
#   listitem I N         click item I of the open list of a combo box, which holds N items
#   listhover I H        move the pointer onto item I of the open list of a combo box, whose items are H high
#   wait CAPTION         wait for a window with that caption
#   gone CAPTION         wait until it has gone (and close it as its close box does when it stays)
#   hoverwindow CAPTION  move the pointer onto the middle of that window
#   shoot FILE           a picture of the whole screen, as FILE in the folder SHOT_FOLDER (the current one unless set)
do_step() {
  local verb=$1 list w X Y WIDTH HEIGHT
  shift
  case "$verb" in
    click) move_to "$2" "$3" && xdotool click "$1" ;;
    down) move_to "$2" "$3" && xdotool mousedown "$1" ;;
    up) xdotool mouseup "$1" ;;
    move | hover) move_to "$1" "$2" ;;
    key) xdotool key "$1" ;;
    type) xdotool type --delay 60 "$*" ;;
    listitem)
      list=$(open_list 10) || fail "no open list to pick item $1 from"
      geometry "$list"
      move_to "$((X + WIDTH / 2))" "$((Y + HEIGHT * (2 * $1 + 1) / (2 * $2)))" && xdotool click 1
      ;;
    listhover)
      list=$(open_list 5) || fail "no open list"
      geometry "$list"
      move_to "$((X + 20))" "$((Y + 1 + $2 * $1 + $2 / 2))"
      ;;
    wait) wait_window "$*" 10 >/dev/null || fail "\"$*\" did not come up" ;;
    gone)
      if ! wait_gone "$*" 3; then
        log "\"$*\" is still on the screen: closing it"
        xdotool key alt+F4
        wait_gone "$*" 5 || fail "\"$*\" does not close"
      fi
      ;;
    hoverwindow)
      w=$(find_window "$*") || fail "no window \"$*\""
      geometry "$w"
      move_to "$((X + WIDTH / 2))" "$((Y + HEIGHT / 2))"
      ;;
    shoot) import -window root "${SHOT_FOLDER:-.}/$1" || fail "no picture of the screen" ;;
    *) fail "unknown step: $verb $*" ;;
  esac
  sleep 0.25
}

# drive_program NAME FOLDER LOG WHY EXE ARGS...: runs the test program EXE in FOLDER and does what it asks in the file
# LOG there, which it writes one line at a time:
#   case N NAME          a case begins
#   shown CAPTION        a form with that caption is being shown; what follows is done once it is up
#   do STEP              one step (do_step)
#   pass NAME / known NAME: WHY / fail NAME: WHY    the case's outcome (known: a fault not mended yet)
#   end SUMMARY          the last line
# Its lines are logged as NAME's; the run fails, saying WHY, unless the program ended well with every case passed or
# known.
drive_program() {
  local name=$1 folder=$2 logfile=$2/$3 why=$4 exe=$5 line verb rest done_lines=0 start end_line="" failures=0 pid alive
  local current="" status=0
  shift 5
  mkdir -p "$folder"
  rm -f "$logfile"
  (cd "$folder" && exec wine "$exe" "$@") >"$work/$name.out" 2>&1 &
  pid=$!
  start=$SECONDS
  while [ -z "$end_line" ]; do
    # Whether it still runs is asked before its lines are read, so that none written before it ended is missed.
    alive=0
    kill -0 "$pid" 2>/dev/null && alive=1
    if [ -f "$logfile" ]; then
      while IFS= read -r line; do
        done_lines=$((done_lines + 1))
        verb=${line%% *}
        rest=${line#* }
        case "$verb" in
          case)
            start=$SECONDS
            current=${rest#* }
            ;;
          shown)
            wait_window "$rest" 20 >/dev/null || fail "$name: $current: \"$rest\" was not shown"
            sleep 0.3
            ;;
          do)
            # shellcheck disable=SC2086  # a step's words are its arguments
            do_step $rest
            ;;
          pass | known) log "$name: $line" ;;
          fail)
            log "$name: $line"
            failures=$((failures + 1))
            ;;
          end) end_line=$rest ;;
          *) fail "$name: unexpected line: $line" ;;
        esac
      done < <(tail -n +"$((done_lines + 1))" "$logfile")
    fi
    [ -n "$end_line" ] && break
    if ((!alive)); then
      tail -n 5 "$work/$name.out"
      fail "$name: the program ended during \"$current\""
    fi
    ((SECONDS - start < 60)) || fail "$name: \"$current\" did not end within a minute"
    sleep 0.1
  done
  wait "$pid" || status=$?
  log "$name: $end_line"
  if [ "$failures" -ne 0 ] || [ "$status" -ne 0 ]; then
    fail "$why"
  fi
}
