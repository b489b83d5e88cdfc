#!/bin/sh
# Where the window cannot open, the program names the real cause and what to
# do in a line or two, and exits with status 1: no abort, no core dump.
set -eu
program=$1
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'stop_x; rm -rf "$work"' EXIT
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

expect "no DISPLAY" 'no display is named (DISPLAY is not set)' DISPLAY=
expect "dead display" 'no display reachable (DISPLAY=:97)' DISPLAY=:97
# Qt's fatal warnings asked for: the same line, not an abort with nothing said.
expect "QT_FATAL_WARNINGS" 'no display reachable (DISPLAY=:97)' DISPLAY=:97 QT_FATAL_WARNINGS=1
# Too few file descriptors to load the plugin: no claim that it is missing,
# Qt's own lines passed on.
# (Descriptors a test runner passed on are closed first: 4 is counted from 0.)
expect "ulimit -n 4" 'the window system could not be started' \
    sh -c 'for fd in 3 4 5 6 7 8 9; do eval "exec $fd>&-"; done; ulimit -n 4; exec "$0"'
grep -q 'Qt says: .*Too many open files' stderr || fail "ulimit -n 4: Qt's own lines not passed on"
! grep -q 'no platform plugin' stderr || fail "ulimit -n 4: claims a plugin is missing"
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
    # Under strace: no socket bound or listened on (vnc's port 5900), nothing
    # made, no process started.
    env -u WAYLAND_DISPLAY "$UNDER_STRACE" DISPLAY=:97 QT_QPA_PLATFORM="$platform" strace -f -qq \
        -e trace=bind,listen,connect,openat,mkdir,execve,clone,clone3,fork,vfork -o trace "$program" 2>/dev/null || true
    # (Calls by name at the start of a line: a path may hold any word.)
    calls='^[0-9]* *\(bind\|listen\|mkdir\|clone3\?\|v\?fork\)(\|^[0-9]* *openat(.*O_CREAT'
    ! grep -q "$calls" trace || fail "$platform: $(grep "$calls" trace)"
    [ "$(grep -c '^[0-9]* *execve(' trace)" = 1 ] || fail "$platform: started another program"
done
echo "refused platforms: nothing bound, made or started"

# A display that is there: one without the screen asked for, one that
# refuses a client without its cookie.
start_xvfb
expect "no such screen" "the display $DISPLAY.7 has no screen 7" DISPLAY="$DISPLAY.7"
stop_x
cookie=$(mcookie)
xauth -f "$work/auth" add :89 . "$cookie" 2>/dev/null
Xvfb :89 -auth "$work/auth" -nolisten tcp -noreset >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
    [ -S /tmp/.X11-unix/X89 ] && break
    sleep 0.05
done
expect "no cookie" 'the X server of DISPLAY=:89 refused the connection: not authorised' DISPLAY=:89 XAUTHORITY=/dev/null
stop_x
