# shellcheck shell=bash
# Sourced by the scripts that run the Windows build under Wine.
# Wine 8.0's Uniscribe crashes on the mark positioning of some fonts (fonts-liberation2, which LibreOffice brings,
# for one) as soon as a memo gets its text, and other fonts change what the forms look like.
# with_package_fonts SCRIPT ARGS...: runs the script again in a mount namespace of its own in which only the fonts
# the program's package asks for (fonts-liberation) and Wine's own are seen; does nothing when not root, when those
# fonts are missing, or inside that namespace, but for naming the fonts to Wine (wine_run_fonts).
with_package_fonts() {
  local kept=/usr/share/fonts/truetype/liberation/
  wine_run_fonts
  if [ -n "${ANKETA_PACKAGE_FONTS_ONLY:-}" ] || [ ! -d "$kept" ] || [ "$(id -u)" -ne 0 ]; then
    return 0
  fi
  export ANKETA_PACKAGE_FONTS_ONLY=1
  # shellcheck disable=SC2016  # the script is the inner shell's, with its own $d and $1
  exec unshare --mount --propagation private sh -c \
    'for d in /usr/share/fonts/*/*/; do [ "$d" = "$1" ] || mount -t tmpfs none "$d" || exit 1; done; shift; exec bash "$@"' \
    sh "$kept" "$@"
}

# Only the fonts the Windows runs are made for, named to Wine through fontconfig (tests/windows/fonts.conf): Debian's
# Wine 8 does not load the fonts of its own data folder by itself, and without Marlett, the symbol font the system
# draws the title-bar buttons with, the caption shows "0 1 r" for minimise, maximise and close.
wine_run_fonts() {
  FONTCONFIG_FILE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../tests/windows" && pwd)/fonts.conf
  export FONTCONFIG_FILE
}
