#!/bin/sh
# Builds the Debian package under umask 077, the strictest a builder may
# have, and checks it as a distribution would: folders 0755 and files 0644
# (the program 0755), all root's; lintian,
# pedantic, with no error, warning or hardening tag; hardening-check on its
# binary; its dependencies resolvable by apt (simulated). Then dpkg installs
# it into a throwaway root, the program runs from there in a private X
# server, and dpkg removes it again. The host's own packages are untouched,
# whether or not tamrivex is installed on it.
# Usage: debian-package.sh BUILD-DIR X11-HELPER VERSION
set -eu
build=$1 X11_HELPER=$2 version=$3
. "$(dirname "$0")/lib.sh"
[ "$(id -u)" = 0 ] || { echo "not root: skipped"; exit 77; }

work=$(mktemp -d)
trap 'stop_x; rm -rf "$work"' EXIT
(umask 077 && cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
deb=$(ls "$work"/tamrivex_"$version"_*.deb)

modes=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' |
    grep -v '^drwxr-xr-x root/root \|^-rw-r--r-- root/root \|^-rwxr-xr-x root/root \./usr/bin/tamrivex$' || true)
[ -z "$modes" ] || fail "built under umask 077, the package holds other modes or owners: $modes"
echo "built under umask 077: folders 0755, files 0644, the program 0755, all root's"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
echo "$depends" | grep -q 'libqt6widgets6' || fail "no computed dependency on Qt Widgets"
echo "$depends" | grep -q 'fonts-ipaexfont-gothic' || fail "no dependency on the Japanese font"
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] ||
    fail "Recommends: $(dpkg-deb -f "$deb" Recommends); want qt6-wayland, the window's way onto a Wayland desktop"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"

# As a distribution's reviewer sees it: not one lintian error or warning, and
# none of its hardening or stripping tags even among the pedantic ones.
verdict=$(lintian --allow-root -I --pedantic "$deb" 2>&1 |
    grep '^[EW]:\|hardening-\|unneeded-section\|unstripped' || true)
[ -z "$verdict" ] || fail "lintian: $verdict"
echo "lintian: no errors, no warnings, no hardening tags"

apt-get install -s -qq "$deb" >"$work/apt" 2>&1 || fail "apt cannot resolve its dependencies: $(cat "$work/apt")"

root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# Its dependencies are the host's, which the throwaway root's database lacks.
dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" >"$work/dpkg" 2>&1 ||
    fail "dpkg: $(cat "$work/dpkg")"
[ -x "$root/usr/bin/tamrivex" ] || fail "not installed as /usr/bin/tamrivex"
[ -f "$root/usr/share/applications/org.tamrivex.Tamrivex.desktop" ] || fail "no desktop entry"

# Control flow integrity cannot be had on Debian 12 or 13: their C library
# start-up files carry no IBT/SHSTK marking, so no program there has it (nor
# /bin/ls). Branch protection (BTI, PAC) is an arm64 feature, which Debian 13's
# hardening-check asks of every architecture's programs.
skip=--nocfprotection
if [ "$(dpkg --print-architecture)" != arm64 ] &&
    grep -q nobranchprotection "$(command -v hardening-check)"; then
    skip="$skip --nobranchprotection"
fi
# shellcheck disable=SC2086 # $skip: options, split
checks=$(hardening-check $skip "$root/usr/bin/tamrivex") || fail "hardening-check: $checks"
echo "hardening-check: $(echo "$checks" | tail -n +2 | sed 's/^ *//' | paste -sd ';' -)"

start_xvfb
make_runtime_dir
"$root/usr/bin/tamrivex" &
pid=$!
wid=$(wait_for_window Orvenza) || fail "the installed program shows no window"
"$X11_HELPER" close "$wid"
wait_for_exit "$pid"
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
rm -rf "$XDG_RUNTIME_DIR"

dpkg --root="$root" --force-script-chrootless -r tamrivex >/dev/null
[ ! -e "$root/usr/bin/tamrivex" ] || fail "still there after removal"
echo "installed into a throwaway root, ran and removed $(basename "$deb")"
