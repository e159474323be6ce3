#!/usr/bin/env bash
# Runs walk.py under Orca on an X display and a session bus of their own, with speech-dispatcher's silent module,
# so that no sound is needed: Orca's debug log holds what it speaks. Needs (Debian): orca, speech-dispatcher,
# at-spi2-core, python3-pyatspi, xvfb, dbus-x11 (or dbus-daemon), xdotool. Exits 77 (skipped) when one is missing.
# Usage: run.sh CATALOGUE-DUMP STUDENT-PROGRAM SATISFACTION-PROGRAM
set -euo pipefail
dump=$(realpath "$1")
student=$(realpath "$2")
satisfaction=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
for tool in orca speech-dispatcher Xvfb dbus-run-session xdotool; do
  command -v "$tool" >/dev/null || {
    echo "$tool is missing (Debian: orca speech-dispatcher at-spi2-core xvfb dbus-x11 xdotool)"
    exit 77
  }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || [ -x /usr/lib/at-spi2-core/at-spi-bus-launcher ] ||
  { echo "at-spi-bus-launcher is missing (Debian: at-spi2-core)"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "no python3 with pyatspi (Debian: python3-pyatspi)"; exit 77; }
module=""
for folder in /usr/lib/speech-dispatcher-modules /usr/lib/*/speech-dispatcher-modules; do
  [ -x "$folder/sd_dummy" ] && module=$folder/sd_dummy
done
[ -n "$module" ] || { echo "speech-dispatcher's dummy module is missing (Debian: speech-dispatcher)"; exit 77; }

# shellcheck source=../../tools/xvfb.sh
. "$here/../../tools/xvfb.sh"
make_xvfb_work
# A home of its own: Orca's settings and speech-dispatcher's configuration are the defaults, speech goes to the
# silent module, and Orca writes its debug log.
mkdir -p "$work/home" "$work/config/speech-dispatcher" "$work/runtime"
chmod 700 "$work/runtime"
cat >"$work/config/speech-dispatcher/speechd.conf" <<CONF
AddModule "dummy" "$module" ""
DefaultModule dummy
AudioOutputMethod "libao"
LogDir "$work"
CONF
# libao's null driver takes the module's sound without a sound card.
echo "default_driver=null" >"$work/home/.libao"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/home/data XDG_CACHE_HOME=$work/home/cache
# The programs run in a folder beside the temporary folder, as on a survey computer: in the temporary folder they
# would warn at start that their files are soon removed.
mkdir "$work/tmp" "$work/survey"
export XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work/tmp ANKETA_ORCA_WORK=$work ANKETA_ORCA_FOLDER=$work/survey
# Orca refuses to start while another Orca of the same user runs (it looks for one among all processes). As root,
# the run gets a process namespace of its own, so that a person's own screen reader neither stops the run nor is
# stopped by it; all that the run started ends with it.
isolate=()
if [ "$(id -u)" -eq 0 ] && unshare --pid --fork --mount-proc true 2>/dev/null; then
  isolate=(unshare --pid --fork --mount-proc)
fi
status=0
run_on_fresh_display "$work" "${isolate[@]}" timeout 400 dbus-run-session -- /usr/bin/python3 "$here/walk.py" "$dump" "$student" "$satisfaction" || status=$?
[ "$status" -ne 0 ] && [ -f "$work/orca.out" ] && tail -n 20 "$work/orca.out"
exit "$status"
