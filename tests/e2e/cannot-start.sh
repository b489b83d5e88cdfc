#!/bin/sh
# Where the window cannot open, the program names the real cause and what to
# do in a line or two, and exits with status 1: no abort, no core dump.
# Assumes no display number free or dead: it makes its own of both.
# shellcheck source-path=SCRIPTDIR
set -eu
program=$(realpath "$1")
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'stop_x; [ -z "${HOLDER:-}" ] || kill "$HOLDER"; rm -rf "$work"' EXIT
cd "$work"
# shellcheck disable=SC3045 # dash, the sh here, has ulimit -c and -n
ulimit -c unlimited 2>/dev/null || true

# expect NAME PATTERN-OF-THE-CAUSE ENVIRONMENT...
expect() {
    name=$1 cause=$2
    shift 2
    status=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" "$@" "$program" \
        >stdout 2>stderr || status=$?
    [ "$status" = 1 ] || fail "$name: exit status $status, want 1: $(cat stderr)"
    lines=$(wc -l <stderr)
    { [ "$lines" -ge 1 ] && [ "$lines" -le 2 ] && ! grep -qv '^Tamrivex: .' stderr; } ||
        fail "$name: want one or two lines, each with the program's name: $(cat stderr)"
    grep -qF "$cause" stderr || fail "$name: $(cat stderr)"
    [ ! -s stdout ] || fail "$name: wrote to standard output"
    ! ls core* >/dev/null 2>&1 || fail "$name: core dumped"
    echo "$name: $(cat stderr)"
}

# An X server of our own on a free display, with arguments for Xvfb; sets
# DISPLAY and XVFB_PID.
own_xvfb() {
    Xvfb -displayfd 3 -nolisten tcp -noreset "$@" 3>"$work/display" 2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    DISPLAY=:$(cat "$work/display")
    rm "$work/display"
}

# A display surely dead: a TCP port held bound but never listened on refuses
# every connection, and no X server can take it while it is held.
python3 -c 'import socket, time
s = socket.socket(); s.bind(("127.0.0.1", 0))
print(s.getsockname()[1] - 6000, flush=True); time.sleep(600)' >"$work/port" &
HOLDER=$!
for _ in $(seq 100); do
    [ -s "$work/port" ] && break
    sleep 0.05
done
dead=127.0.0.1:$(cat "$work/port")

expect "no DISPLAY" 'no display is named (DISPLAY is not set)' DISPLAY=
expect "dead display" "no display reachable (DISPLAY=$dead)" DISPLAY="$dead"
expect "not a display's name" "DISPLAY=nowhere is not a display's name" DISPLAY=nowhere
# Qt's fatal warnings asked for: checked before Qt starts, so the same line.
expect "QT_FATAL_WARNINGS" "no display reachable (DISPLAY=$dead)" DISPLAY="$dead" QT_FATAL_WARNINGS=1
# No Wayland compositor: the program's line, not Qt's abort.
expect "no Wayland compositor" "no Wayland compositor answers at $work/wayland-none" \
    DISPLAY="$dead" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-none
# Neither of a list: both causes in one line.
expect "wayland;xcb, neither there" "no Wayland compositor answers at $work/wayland-0; no display reachable (DISPLAY=$dead)" \
    DISPLAY="$dead" QT_QPA_PLATFORM='wayland;xcb'
# Platforms with no desktop window a user could see and close are refused
# before Qt starts (vnc would listen on a TCP port; linuxfb would abort).
# Names are read as Qt reads them: any case, empty entries skipped.
for platform in bogus offscreen minimal vnc linuxfb vkkhrdisplay eglfs Offscreen "offscreen;xcb" \
    "xcb;minimal:enable_fonts" ";;VNC"; do
    name=${platform#"${platform%%[!;]*}"}
    case $name in xcb\;*) name=${name#xcb;} ;; *) name=${name%%;*} ;; esac
    name=$(echo "${name%%:*}" | tr '[:upper:]' '[:lower:]')
    expect "QT_QPA_PLATFORM=$platform" "on the \"$name\" platform (QT_QPA_PLATFORM=$platform): it needs a desktop session" \
        DISPLAY="$dead" QT_QPA_PLATFORM="$platform"
    # Under strace: no socket bound or listened on (vnc's port 5900), nothing
    # made, no process started.
    env -u WAYLAND_DISPLAY "$UNDER_STRACE" DISPLAY="$dead" QT_QPA_PLATFORM="$platform" strace -f -qq \
        -e trace=bind,listen,connect,openat,mkdir,execve,clone,clone3,fork,vfork -o trace "$program" 2>/dev/null || true
    # (Calls by name at the start of a line: a path may hold any word.)
    calls='^[0-9]* *\(bind\|listen\|mkdir\|clone3\?\|v\?fork\)(\|^[0-9]* *openat(.*O_CREAT'
    ! grep -q "$calls" trace || fail "$platform: $(grep "$calls" trace)"
    [ "$(grep -c '^[0-9]* *execve(' trace)" = 1 ] || fail "$platform: started another program"
done
echo "refused platforms: nothing bound, made or started"

# A display that is there: one without the screen asked for, a process
# with too few descriptors, and one that refuses a client without its
# cookie (the server's reason passed on).
own_xvfb
expect "no such screen" "the display $DISPLAY.7 has no screen 7" DISPLAY="$DISPLAY.7"
# Too few descriptors for the X connection: the limit named, not a dead display.
# (Descriptors a test runner passed on are closed first: 5 is counted from 0.)
# shellcheck disable=SC2016 # expanded by the inner shell
expect "ulimit -n 5" 'the program may open no more files (ulimit -n)' DISPLAY="$DISPLAY" \
    sh -c 'for fd in 3 4 5 6 7 8 9; do eval "exec $fd>&-"; done; ulimit -n 5; exec "$0"'

# With a descriptor for the connection but not for Qt's plugins, Qt speaks
# for itself, every line under the program's name, and ends as Qt does.
# shellcheck disable=SC2016 # expanded by the inner shell
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" DISPLAY="$DISPLAY" \
    sh -c 'for fd in 3 4 5 6 7 8 9; do eval "exec $fd>&-"; done; exec 2>stderr
        ulimit -c 0; ulimit -n 4; exec "$0"' "$program" 2>/dev/null && fail "ulimit -n 4: started"
if ! grep -q 'Too many open files' stderr || grep -qv '^Tamrivex: .' stderr; then
    fail "ulimit -n 4: $(cat stderr)"
fi
echo "ulimit -n 4: Qt's $(wc -l <stderr) lines, each with the program's name"

stop_x
xauth -f "$work/auth" add :0 . "$(mcookie)" 2>/dev/null
own_xvfb -auth "$work/auth"
expect "no cookie" "the X server of DISPLAY=$DISPLAY refused the connection: Authorization required" \
    DISPLAY="$DISPLAY" XAUTHORITY=/dev/null
stop_x
