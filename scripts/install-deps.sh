#!/bin/sh
# Installs the packages that building and running the program need
# (install-deps.sh run), or those and everything its tests and benchmarks
# need (install-deps.sh, or install-deps.sh test), on Debian 12 (bookworm)
# or 13 (trixie): every name below is the same on both. Each is named even
# where another package happens to pull it in on one release (xauth and git
# came with others on 12, not on 13). Runs apt-get only when something is
# missing, so repeated runs are quick.
set -eu

run="
    cmake g++ make pkg-config
    qt6-base-dev qt6-wayland libgl-dev libxcb1-dev
    fonts-ipaexfont-gothic
"
test="
    libgtest-dev libbenchmark-dev libxdamage-dev libxft-dev libx11-dev strace locales libicu-dev
    fonts-noto-cjk
    xvfb x11-utils x11-xserver-utils xdotool xclip imagemagick faketime openbox qt6ct tesseract-ocr xsettingsd
    dbus at-spi2-core python3-pyatspi orca weston
    g++-mingw-w64-x86-64 wine wine64 icoutils
    desktop-file-utils appstream dpkg-dev file lintian devscripts man-db groff-base
    shellcheck strip-nondeterminism zip unzip git xauth
"
# What apt's Recommends add to Qt on Debian 13 (libqt6gui6's, which a user
# who installs with apt as it comes has): Qt's GTK theme, which Qt then
# prefers under GNOME, and its SVG plugins. The tests run with them there
# and without them on Debian 12, so either kind of machine meets both.
recommends="qt6-gtk-platformtheme qt6-svg-plugins"
case ${1:-test} in
run) packages=$run ;;
test) packages="$run $test" ;;
*) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
if [ "${1:-test}" = test ] && grep -q '^VERSION_CODENAME=trixie$' /etc/os-release; then
    packages="$packages $recommends"
fi

missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
fi
