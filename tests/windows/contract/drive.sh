# The form layer's contract under Wine: starts anketa-contract.exe and does, with xdotool, what it asks for.
# Sourced by tests/windows/run.sh, whose display and Wine prefix it uses, with the helpers of tests/windows/lib.sh.
#
# The program writes contract.log in its folder, one line at a time, as drive_program reads it: "case", "shown",
# "do" lines with the steps click, down/move/up, key and listitem, the outcome of each case (pass, known or fail) and
# "end".
# shellcheck shell=bash
: "${work:?is made by make_work of tests/windows/lib.sh}"

# Runs the program to its end; fails unless every case passed or is a known fault.
run_contract() {
  local exe=$1 class_before=$WINDOWS_CLASS
  log "starting the contract program"
  WINDOWS_CLASS=anketa-contract
  drive_program contract "$(mktemp -d -p "$work")" contract.log \
    "the form layer's contract does not hold on Win32" "$exe" ${CONTRACT_ONLY:+"$CONTRACT_ONLY"}
  WINDOWS_CLASS=$class_before
}
