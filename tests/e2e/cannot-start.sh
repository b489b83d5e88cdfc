#!/bin/sh
# Where the window cannot open, the program names the real cause and what to
# do in a line or two, and exits with status 1: no abort, no core dump.
set -eu
program=$1
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
ulimit -c unlimited 2>/dev/null || true

# expect NAME PATTERN-OF-THE-CAUSE ENVIRONMENT...
expect() {
    name=$1 cause=$2
    shift 2
    status=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" "$@" "$program" \
        >stdout 2>stderr || status=$?
    [ "$status" = 1 ] || fail "$name: exit status $status, want 1"
    lines=$(grep -c '^Tamrivex: ' stderr || true)
    [ "$lines" -ge 1 ] && [ "$lines" -le 2 ] || { cat stderr; fail "$name: want one or two lines"; }
    grep -q "$cause" stderr || fail "$name: $(cat stderr)"
    [ ! -s stdout ] || fail "$name: wrote to standard output"
    ls core* >/dev/null 2>&1 && fail "$name: core dumped"
    echo "$name: $(cat stderr)"
}

expect "no DISPLAY" 'no display reachable (DISPLAY=not set)' DISPLAY=
expect "dead display" 'no display reachable (DISPLAY=:97)' DISPLAY=:97
# A plugin that is there but cannot reach its server: Qt's reason is passed on.
expect "no Wayland compositor" 'plugin "wayland" (QT_QPA_PLATFORM=wayland) failed to start' \
    DISPLAY=:97 QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-none
grep -q 'Qt says: Failed to create wl_display' stderr || fail "Qt's reason not passed on"

# Platforms with no desktop window a user could see and close are refused
# before Qt starts (vnc would listen on a TCP port; linuxfb would abort).
for platform in bogus offscreen minimal vnc linuxfb vkkhrdisplay eglfs "offscreen;xcb" "xcb;minimal:enable_fonts"; do
    name=${platform%%:*}
    case $name in xcb\;*) name=${name#xcb;} ;; *) name=${name%%;*} ;; esac
    expect "QT_QPA_PLATFORM=$platform" "on the \"$name\" platform (QT_QPA_PLATFORM=$platform): it needs a desktop session" \
        DISPLAY=:97 QT_QPA_PLATFORM="$platform"
done
