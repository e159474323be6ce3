# The form layer's contract under Wine: starts anketa-contract.exe and does, with xdotool, what it asks for.
# Sourced by tests/windows/run.sh, whose display, Wine prefix and helpers (log, fail, find_window) it uses.
#
# The program writes contract.log in its folder, one line at a time:
#   case N NAME             a case begins
#   shown CAPTION           a form with that caption is being shown; what follows is to be done once it is
#   do click B X Y          click mouse button B (1 left, 3 right) at the screen point X Y
#   do down B X Y / move X Y / up B    press button B at X Y, move the mouse, release it
#   do key NAME             press and release the key of that X name
#   do listitem I N         click item I of the combo box list that is open, which holds N items
#   pass NAME / known NAME: WHY / fail NAME: WHY    the case's outcome
#   end SUMMARY             the last line

# The open list of a combo box: the program's visible window without a caption.
contract_open_list() {
  local w
  for w in $(xdotool search --onlyvisible --classname 'anketa-contract' 2>/dev/null); do
    if [ -z "$(xdotool getwindowname "$w" 2>/dev/null)" ]; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# Puts the mouse at the point. (Waiting for a move with --sync would wait on when it is there already.)
contract_point() {
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" = "$1" ] && [ "$Y" = "$2" ] || xdotool mousemove --sync "$1" "$2"
}

contract_step() {
  local verb=$1
  shift
  case "$verb" in
    click) contract_point "$2" "$3" && xdotool click "$1" ;;
    down) contract_point "$2" "$3" && xdotool mousedown "$1" ;;
    move) contract_point "$1" "$2" ;;
    up) xdotool mouseup "$1" ;;
    key) xdotool key "$1" ;;
    listitem)
      local list="" X Y WIDTH HEIGHT start=$SECONDS
      while ((SECONDS - start < 10)); do
        list=$(contract_open_list) && break
        sleep 0.1
      done
      [ -n "$list" ] || fail "contract: no open list to pick item $1 from"
      eval "$(xdotool getwindowgeometry --shell "$list" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
      contract_point "$((X + WIDTH / 2))" "$((Y + HEIGHT * (2 * $1 + 1) / (2 * $2)))" && xdotool click 1
      ;;
    *) fail "contract: unknown step: $verb $*" ;;
  esac
  sleep 0.25
}

# Runs the program to its end; fails unless every case passed or is a known fault.
run_contract() {
  local exe=$1 folder line verb rest done_lines=0 start end_line="" failures=0 pid alive current=""
  folder=$(mktemp -d -p "$work" contract.XXXX)
  log "starting the contract program"
  (cd "$folder" && exec wine "$exe" ${CONTRACT_ONLY:+"$CONTRACT_ONLY"}) >"$work/contract.out" 2>&1 &
  pid=$!
  local app_class_before=$app_class
  app_class=anketa-contract
  start=$SECONDS
  while [ -z "$end_line" ]; do
    # Whether it still runs is asked before its lines are read, so that none written before it ended is missed.
    alive=0
    kill -0 "$pid" 2>/dev/null && alive=1
    if [ -f "$folder/contract.log" ]; then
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
            wait_window "$rest" 20 >/dev/null || fail "contract: $current: \"$rest\" was not shown"
            sleep 0.3
            ;;
          do) contract_step $rest ;;
          pass | known) log "contract: $line" ;;
          fail)
            log "contract: $line"
            failures=$((failures + 1))
            ;;
          end) end_line=$rest ;;
          *) fail "contract: unexpected line: $line" ;;
        esac
      done < <(tail -n +"$((done_lines + 1))" "$folder/contract.log")
    fi
    [ -n "$end_line" ] && break
    if ((!alive)); then
      tail -n 5 "$work/contract.out"
      fail "contract: the program ended during \"$current\""
    fi
    ((SECONDS - start < 60)) || fail "contract: \"$current\" did not end within a minute"
    sleep 0.1
  done
  local status=0
  wait "$pid" || status=$?
  app_class=$app_class_before
  log "contract: $end_line"
  [ "$failures" -eq 0 ] && [ "$status" -eq 0 ] || fail "the form layer's contract does not hold on Win32"
}
