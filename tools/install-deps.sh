#!/usr/bin/env bash
# Installs the Debian packages the build needs, and any named on the command line, only those missing.
set -euo pipefail
# locales and libc-l10n: the system's messages in Russian, and the locale sources the tests build locales from.
packages=(cmake g++ make qt6-base-dev fonts-liberation python3 locales libc-l10n "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Missing packages: ${missing[*]}. Install them as root (apt-get install)." >&2; exit 1; }
  sudo=sudo
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
