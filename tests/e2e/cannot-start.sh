#!/bin/sh
# Where the window cannot open, the program names the real cause and what to
# do in one line, and exits with status 1: no abort, no core dump; where it
# can, the window opens. A table of cases, each with its outcome.
# Assumes no display number free or dead: it makes its own of both.
# shellcheck source-path=SCRIPTDIR
set -eu
program=$(realpath "$1")
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
# shellcheck disable=SC2154 # held: the trap's own loop variable
trap 'stop_x; for held in ${HOLDER:-} ${SILENT:-}; do kill "$held" 2>/dev/null || true; done; rm -rf "$work"' EXIT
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
    { [ "$(wc -l <stderr)" = 1 ] && grep -q '^Tamrivex: .' stderr; } ||
        fail "$name: want one line, with the program's name: $(cat stderr)"
    # No control character reaches the terminal raw (only the line's end).
    ! tr -d '\n' <stderr | LC_ALL=C grep -q '[[:cntrl:]]' || fail "$name: control characters: $(cat -v stderr)"
    grep -qF -- "$cause" stderr || fail "$name: $(cat stderr)"
    [ ! -s stdout ] || fail "$name: wrote to standard output"
    ! ls core* >/dev/null 2>&1 || fail "$name: core dumped"
    echo "$name: $(cat stderr)"
}

# expect_window NAME ENVIRONMENT...: the window opens, with nothing said;
# closed, the program ends with status 0.
expect_window() {
    name=$1
    shift
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" "$@" "$program" \
        >stdout 2>stderr &
    PID=$!
    wid=$(wait_for_window Orvenza) || fail "$name: no window: $(cat stderr)"
    xdotool windowclose "$wid"
    wait_for_exit "$PID"
    [ "$STATUS" = 0 ] || fail "$name: exit status $STATUS after the window closed"
    PID=
    if [ -s stderr ] || [ -s stdout ]; then fail "$name: said $(cat stdout stderr)"; fi
    echo "$name: the window"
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

# A display that is there, and what else the environment says.
own_xvfb
export DISPLAY # (for xdotool)
# Wayland sockets that answer (a compositor's, as far as a connection
# shows), for the cases where Wayland is asked for but cannot be used: one
# of them with a path of 107 bytes, all that a socket's path holds, so that
# a path one byte longer, cut short, would be it. And a display that takes
# a connection and never answers.
long=$work/
while [ "${#long}" -lt 107 ]; do long=${long}w; done
python3 -c 'import socket, sys, time
for path in sys.argv[1:]:
    wayland = socket.socket(socket.AF_UNIX); wayland.bind(path); wayland.listen(8)
silent = socket.socket(); silent.bind(("127.0.0.1", 0)); silent.listen(8)
print(silent.getsockname()[1] - 6000, flush=True)
clients = []
while True:
    clients.append(silent.accept()[0])' "$work/wayland-live" "$long" >"$work/silent" &
SILENT=$!
for _ in $(seq 100); do
    [ -s "$work/silent" ] && break
    sleep 0.05
done
silent=127.0.0.1:$(cat "$work/silent")
# Too few descriptors: the limit named, not a dead display, nor Qt's abort.
# (Descriptors a test runner or the shell passed on are closed first: N is
# counted from 0.)
limited() {
    echo 'import os, resource, sys
os.closerange(3, 65536)
resource.setrlimit(resource.RLIMIT_NOFILE, (int(sys.argv[1]), int(sys.argv[1])))
os.execv(sys.argv[2], sys.argv[2:])'
}
files="the limit on open files (ulimit -n) leaves fewer than 12"
scale="cannot draw its window at the scale QT_SCALE_FACTOR"

# name | outcome: a window, or the one line's cause | environment
expect_window "QT_QPA_PLATFORM=;;" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=";;"
expect_window "QT_QPA_PLATFORM=;xcb;" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=";xcb;"
expect "no such screen" "the display $DISPLAY.7 has no screen 7" DISPLAY="$DISPLAY.7"
expect "screen past int" "the display $DISPLAY.99999999999 has no screen 99999999999" DISPLAY="$DISPLAY.99999999999"
expect "a forged line" "DISPLAY=nohost\x0ATamrivex: all is well is not a display's name" \
    DISPLAY="$(printf 'nohost\nTamrivex: all is well')"
expect "an escape sequence" 'no display reachable (DISPLAY=\x1B[2J\x1B]0;title\x07:0)' \
    DISPLAY="$(printf '\033[2J\033]0;title\007:0')"
expect "ulimit -n 4" "$files" DISPLAY="$DISPLAY" python3 -c "$(limited)" 4
expect "ulimit -n 5" "$files" DISPLAY="$DISPLAY" python3 -c "$(limited)" 5
expect "ulimit -n 9" "$files" DISPLAY="$DISPLAY" python3 -c "$(limited)" 9
expect_window "ulimit -n 15" DISPLAY="$DISPLAY" python3 -c "$(limited)" 15
expect "QT_QPA_PLATFORM=waylandx" 'on the "waylandx" platform (QT_QPA_PLATFORM=waylandx)' \
    DISPLAY="$DISPLAY" QT_QPA_PLATFORM=waylandx WAYLAND_DISPLAY="$work/wayland-live"
expect "WAYLAND_SOCKET=abc" "WAYLAND_SOCKET=abc is no connection to a Wayland compositor" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$work/wayland-live" WAYLAND_SOCKET=abc
expect "WAYLAND_SOCKET empty" "WAYLAND_SOCKET= is no connection to a Wayland compositor" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$work/wayland-live" WAYLAND_SOCKET=
expect "WAYLAND_SOCKET=999" "WAYLAND_SOCKET=999 is no connection to a Wayland compositor" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$work/wayland-live" WAYLAND_SOCKET=999
expect "WAYLAND_DISPLAY of 108 bytes" "the Wayland socket ${long}x has a path longer than a socket's can be (107 bytes)" \
    DISPLAY="$DISPLAY" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="${long}x"
for factor in 0 nan inf 1e9 -2 0.1 9; do
    expect "QT_SCALE_FACTOR=$factor" "$scale=$factor: give one from 0.25 to 8" DISPLAY="$DISPLAY" QT_SCALE_FACTOR="$factor"
done
for factors in 1e9 "2;0" "screen=inf"; do
    expect "QT_SCREEN_SCALE_FACTORS=$factors" "cannot draw its window at the scale QT_SCREEN_SCALE_FACTORS=$factors: give one from 0.25 to 8" \
        DISPLAY="$DISPLAY" QT_SCREEN_SCALE_FACTORS="$factors"
done
expect_window "QT_SCALE_FACTOR=2" DISPLAY="$DISPLAY" QT_SCALE_FACTOR=2
expect_window "QT_SCREEN_SCALE_FACTORS=1.5;2" DISPLAY="$DISPLAY" QT_SCREEN_SCALE_FACTORS="1.5;2"
expect_window "QT_SCALE_FACTOR=x, which Qt ignores" DISPLAY="$DISPLAY" QT_SCALE_FACTOR=x
# Warnings made fatal, with no runtime folder: Qt 6.4 warns of that folder
# at every start, so the program says so in one line; later Qt starts.
qt_core=$(readlink -f "$(ldd "$program" | sed -n 's/.*libQt6Core\.so\.6 => \([^ ]*\) .*/\1/p')")
case ${qt_core##*.so.} in
6.[0-4].*) expect "QT_FATAL_WARNINGS, no runtime folder, Qt ${qt_core##*.so.}" \
    "cannot start with QT_FATAL_WARNINGS set and no usable runtime folder (XDG_RUNTIME_DIR)" \
    DISPLAY="$DISPLAY" XDG_RUNTIME_DIR= QT_FATAL_WARNINGS=1 ;;
6.*) expect_window "QT_FATAL_WARNINGS, no runtime folder, Qt ${qt_core##*.so.}" \
    DISPLAY="$DISPLAY" XDG_RUNTIME_DIR= QT_FATAL_WARNINGS=1 ;;
*) fail "which Qt: $qt_core" ;;
esac
# A server that takes the connection and never answers, in a few seconds:
# one that reads and never replies, and an X server stopped.
started=$(date +%s)
expect "a silent display" "the X server of DISPLAY=$silent does not answer (nothing within 5 s)" DISPLAY="$silent"
kill -STOP "$XVFB_PID"
expect "a stopped X server" "the X server of DISPLAY=$DISPLAY does not answer (nothing within 5 s)" DISPLAY="$DISPLAY"
kill -CONT "$XVFB_PID"
[ $(($(date +%s) - started)) -le 20 ] || fail "two silent displays took $(($(date +%s) - started)) s"

stop_x
xauth -f "$work/auth" add :0 . "$(mcookie)" 2>/dev/null
own_xvfb -auth "$work/auth"
expect "no cookie" "the X server of DISPLAY=$DISPLAY refused the connection: Authorization required" \
    DISPLAY="$DISPLAY" XAUTHORITY=/dev/null
stop_x
