#!/bin/sh
# Builds the Debian package, installs it with apt into this system, runs the
# installed program in a private X server, and removes the package again.
# Needs root; skipped (status 77) otherwise.
# Usage: debian-package.sh BUILD-DIR X11-HELPER
set -eu
build=$1 X11_HELPER=$2
. "$(dirname "$0")/lib.sh"
[ "$(id -u)" = 0 ] || { echo "not root: skipped"; exit 77; }
dpkg-query -W -f='${Status}' tamrivex 2>/dev/null | grep -q "ok installed" &&
    fail "tamrivex is installed already; this test would remove it"

work=$(mktemp -d)
trap 'stop_x; apt-get remove -y -qq tamrivex >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
deb=$(ls "$work"/tamrivex_1.00_*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
echo "$depends" | grep -q 'libqt6widgets6' || fail "no computed dependency on Qt Widgets"
echo "$depends" | grep -q 'fonts-ipaexfont-gothic' || fail "no dependency on the Japanese font"
[ "$(dpkg-deb -f "$deb" Version)" = "1.00" ] || fail "version $(dpkg-deb -f "$deb" Version)"

# As a distribution's reviewer sees it: not one lintian error or warning.
verdict=$(lintian --allow-root "$deb" 2>&1 | grep '^[EW]:' || true)
[ -z "$verdict" ] || fail "lintian: $verdict"
echo "lintian: no errors, no warnings"

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
[ -x /usr/bin/tamrivex ] || fail "not installed as /usr/bin/tamrivex"
[ -f /usr/share/applications/org.tamrivex.Tamrivex.desktop ] || fail "no desktop entry"

start_xvfb
make_runtime_dir
/usr/bin/tamrivex &
pid=$!
wid=$(wait_for_window Orvenza) || fail "the installed program shows no window"
"$X11_HELPER" close "$wid"
wait_up_to_a_second "$pid"
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
rm -rf "$XDG_RUNTIME_DIR"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tamrivex >/dev/null
[ ! -e /usr/bin/tamrivex ] || fail "still there after removal"
echo "installed, ran and removed $(basename "$deb")"
