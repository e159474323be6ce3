#!/usr/bin/env bash
# The Debian package as a school's computer gets it: checks its fields, contents and menu entries, runs lintian over
# it (any error or warning fails), installs it in a
# clean Debian made for the test (debootstrap, minimal variant) with dpkg -i and apt-get -f install, then starts each
# edition from its menu entry as an ordinary user on a real X display and checks that the start form appears and that
# the program runs in the survey folder of the user's documents.
#
# Usage: tools/test-deb.sh [PACKAGE.deb]
#   Without a package it builds one in build/release-linux (cpack).
# Needs root, the Debian archive and (Debian) debootstrap desktop-file-utils dpkg-dev lintian xvfb xdotool x11-utils
# (and python3-markdown to build the package, whose documentation carries the guide).
# Set ANKETA_DEB_SCREENSHOTS to a folder to keep a picture of each start form. The run is bounded in time.
set -euo pipefail

. "$(dirname "$0")/bounded.sh"
run_bounded ANKETA_DEB_RUN_BOUNDED 600 "$0" "$@"

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/xvfb.sh"
readonly START_CAPTION="Программа электронного анкетирования"
readonly SURVEY_FOLDER="Анкетирование"
readonly EDITIONS=(anketa-student anketa-parent)
readonly ICON_SIZES=(16 24 32 48 64 128 256)

log() { printf '[deb %3ds] %s\n' "$SECONDS" "$*"; }
fail() {
  log "FAIL: $*"
  exit 1
}

[ "$(id -u)" -eq 0 ] || fail "installing into a clean Debian needs root"
for tool in debootstrap dpkg-deb desktop-file-validate lintian Xvfb xdotool xwininfo chroot; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing (Debian: debootstrap desktop-file-utils lintian xvfb xdotool x11-utils)"
done

deb=${1:-}
if [ -z "$deb" ]; then
  log "building the package in build/release-linux"
  cmake -S "$root" -B "$root/build/release-linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DANKETA_TESTS=OFF >/dev/null
  cmake --build "$root/build/release-linux" -j"$(nproc)" >/dev/null
  (cd "$root/build/release-linux" && cpack -G DEB >/dev/null)
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/release-linux/CMakeCache.txt")
  deb=$root/build/release-linux/anketa_${version}_amd64.deb
fi
deb=$(realpath "$deb")
[ -f "$deb" ] || fail "no package $deb"

# Fields: the version in the file name, the libraries and fonts it needs.
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "anketa_${version}_amd64.deb" ] || fail "$(basename "$deb") does not carry version $version"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 fonts-liberation; do
  [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] || fail "Depends lacks $needed: $depends"
done
log "package anketa $version depends on: $depends"

# Contents: both editions, their menu entries, the launcher, the icon in every size, a Russian manual page for each
# program, and the documentation: copyright, changelog and the guide.
contents=$(dpkg-deb -c "$deb" | awk '$1 ~ /^l/ {print $(NF - 2); next} {print $NF}' | sed 's|^\./|/|')
expected=(/usr/share/doc/anketa/copyright /usr/share/doc/anketa/changelog.gz /usr/share/doc/anketa/guide-ru.html)
for program in anketa-launch survey-results "${EDITIONS[@]}"; do
  expected+=("/usr/bin/$program" "/usr/share/man/ru/man1/$program.1.gz")
done
for edition in "${EDITIONS[@]}"; do expected+=("/usr/share/applications/$edition.desktop"); done
for size in "${ICON_SIZES[@]}"; do expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/anketa.png"); done
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
log "the package holds the ${#EDITIONS[@]} editions, their menu entries and manual pages, the launcher, the results" \
  "tool, the icons and the documentation"

# Debian's own checks of a package; what it reports at all is printed.
lintian_status=0
lintian_report=$(lintian --allow-root --fail-on error,warning "$deb" 2>&1) || lintian_status=$?
[ -z "$lintian_report" ] || printf '%s\n' "$lintian_report"
[ "$lintian_status" -eq 0 ] || fail "lintian finds errors or warnings in the package"
log "lintian: clean"

work=$(mktemp -d -p /tmp)
target=$work/debian
XVFB_PID=""
cleanup() {
  local status=$?
  set +e
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  # Nothing of the host may stay mounted in the throwaway root before it is removed.
  for mounted in $(findmnt -rn -o TARGET | grep -F "$target/" | sort -r); do umount -l "$mounted"; done
  if findmnt -rn -o TARGET | grep -qF "$target/"; then
    log "left $work in place: something is still mounted there"
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 124' INT TERM

dpkg-deb -x "$deb" "$work/unpacked"
for edition in "${EDITIONS[@]}"; do
  desktop-file-validate "$work/unpacked/usr/share/applications/$edition.desktop" || fail "$edition.desktop is not valid"
done

# A clean Debian of the same release and mirror as this machine's.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
mirror=$({ grep -rhoE '^(URIs:|deb) *https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null ||
  true; } | grep -oE 'https?://[^ ]+' | head -n 1)
mirror=${mirror:-http://deb.debian.org/debian}
log "making a clean Debian $suite from $mirror"
debootstrap --variant=minbase "$suite" "$target" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -n 20 "$work/debootstrap.log"; fail "debootstrap did not finish"; }
mount -t proc proc "$target/proc"
in_root() { chroot "$target" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

cp "$deb" "$target/tmp/"
log "installing $(basename "$deb") with dpkg -i, then apt-get -f install"
in_root dpkg -i "/tmp/$(basename "$deb")" >"$work/dpkg.log" 2>&1 || true
in_root apt-get update -qq >"$work/apt.log" 2>&1 || { tail -n 20 "$work/apt.log"; fail "apt-get update failed"; }
in_root apt-get -f install -y -qq >>"$work/apt.log" 2>&1 || { tail -n 20 "$work/apt.log"; fail "apt-get -f install failed"; }
# shellcheck disable=SC2016  # ${Status} is dpkg-query's field, not the shell's
[ "$(in_root dpkg-query -W -f='${Status}' anketa)" = "install ok installed" ] || fail "anketa is not installed"
log "installed with its dependencies"

# A real X display on this machine, reached from the clean Debian through its socket.
mkdir -p "$target/tmp/.X11-unix"
start_xvfb "$work" || fail "Xvfb did not start"
display=$XVFB_DISPLAY
mount --bind /tmp/.X11-unix "$target/tmp/.X11-unix"

in_root useradd --create-home --shell /bin/sh respondent
home=/home/respondent

# Each case: the user's folder settings (xdg-user-dirs) and the folder the menu entry must start the program in.
cases=(
  "Документы|$home/Документы/$SURVEY_FOLDER"
  "|$home/$SURVEY_FOLDER"
)
for edition in "${EDITIONS[@]}"; do
  for case in "${cases[@]}"; do
    documents=${case%%|*} folder=${case#*|}
    in_root rm -rf "$home/.config" "$home/Документы" "$home/$SURVEY_FOLDER"
    if [ -n "$documents" ]; then
      in_root su respondent -c "mkdir -p ~/.config && echo 'XDG_DOCUMENTS_DIR=\"\$HOME/$documents\"' > ~/.config/user-dirs.dirs"
    fi
    # The command of the installed menu entry, as a desktop starts it (it carries no field codes).
    exec_line=$(sed -n 's/^Exec=//p' "$target/usr/share/applications/$edition.desktop")
    [ -n "$exec_line" ] || fail "$edition.desktop has no Exec line"
    read -r -a command <<<"$exec_line"
    chroot --userspec=respondent:respondent "$target" /usr/bin/env -i PATH=/usr/bin:/bin HOME="$home" USER=respondent \
      LANG=C.UTF-8 DISPLAY="$display" QT_QPA_PLATFORM=xcb "${command[@]}" >"$work/app.log" 2>&1 &
    app_pid=$!
    window=""
    for _ in $(seq 1 100); do
      window=$(DISPLAY=$display xdotool search --onlyvisible --name "^$START_CAPTION\$" 2>/dev/null | head -n 1) || true
      [ -n "$window" ] && break
      kill -0 "$app_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -z "$window" ]; then
      cat "$work/app.log"
      fail "$edition: the start form did not appear"
    fi
    sleep 2 # it stays up
    kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log"; fail "$edition ended by itself"; }
    # chroot, env and the launcher each replace themselves: the process started is the program.
    cwd=$(readlink "/proc/$app_pid/cwd")
    [ "$cwd" = "$target$folder" ] || fail "$edition runs in ${cwd#"$target"}, not in $folder"
    if [ -n "${ANKETA_DEB_SCREENSHOTS:-}" ] && command -v import >/dev/null; then
      mkdir -p "$ANKETA_DEB_SCREENSHOTS"
      DISPLAY=$display import -window "$window" "$ANKETA_DEB_SCREENSHOTS/$edition.png"
    fi
    kill -TERM "$app_pid"
    status=0
    wait "$app_pid" || status=$?
    [ "$status" -eq $((128 + 15)) ] || { cat "$work/app.log"; fail "$edition ended with status $status on SIGTERM"; }
    log "$edition: the start form is up, in $folder${documents:+ (documents: ~/$documents)}"
  done
done
log "PASS"
