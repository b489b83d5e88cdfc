#!/bin/sh
# Where the window cannot open, the program says why in one line (Qt's
# reason, or what the program refuses before Qt starts), and exits with
# status 1: no abort, no core dump; where it can, the window opens. A table
# of cases, each with its outcome.
# Assumes no display number free or dead: it makes its own of both.
# shellcheck source-path=SCRIPTDIR
set -eu
program=$(realpath "$1")
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
# shellcheck disable=SC2154 # held: the trap's own loop variable
# (A stopped server is woken first: it would not end, nor stop_x return.)
trap '[ -z "${STOPPED:-}" ] || kill -CONT "$STOPPED" 2>/dev/null || true; stop_x; for held in ${HOLDER:-} ${SILENT:-}; do kill "$held" 2>/dev/null || true; done; rm -rf "$work"' EXIT
cd "$work"
# shellcheck disable=SC3045 # dash, the sh here, has ulimit -c and -n
ulimit -c unlimited 2>/dev/null || true

# expect NAME PATTERN-OF-THE-CAUSE ENVIRONMENT...: one line, status 1. Lines
# that a library writes itself above it (libX11 the X server's refusal,
# libwayland a socket path too long) are let be where LIBRARY_SAYS names them.
expect() {
    name=$1 cause=$2
    shift 2
    status=0
    out=stderr
    # (Bounded: a deadline that no longer ends the start fails here, not at CTest's limit.)
    timeout -k 5 90 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" "$@" "$program" \
        >stdout 2>stderr || status=$?
    [ "$status" = 1 ] || fail "$name: exit status $status, want 1: $(cat stderr)"
    if [ -n "${LIBRARY_SAYS:-}" ]; then
        grep -q -- "$LIBRARY_SAYS" stderr || fail "$name: $(cat stderr)"
        grep -v -- "$LIBRARY_SAYS" stderr | grep -v '^$' >ours || true
        out=ours
    fi
    { [ "$(wc -l <"$out")" = 1 ] && grep -q '^Tamrivex: .' "$out"; } ||
        fail "$name: want one line, with the program's name: $(cat stderr)"
    # No control character reaches the terminal raw (only the line's end).
    ! tr -d '\n' <"$out" | LC_ALL=C grep -q '[[:cntrl:]]' || fail "$name: control characters: $(cat -v "$out")"
    grep -qF -- "$cause" "$out" || fail "$name: $(cat stderr)"
    [ ! -s stdout ] || fail "$name: wrote to standard output"
    ! ls core* >/dev/null 2>&1 || fail "$name: core dumped"
    echo "$name: $(cat "$out")"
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
    # (Qt's own word, as plain Qt says it, where SAID_BY_QT names it.)
    if [ -n "${SAID_BY_QT:-}" ]; then
        grep -q -- "$SAID_BY_QT" stderr || fail "$name: Qt said $(cat stderr)"
        grep -v -- "$SAID_BY_QT" stderr >ours || true
    else
        cp stderr ours
    fi
    if [ -s ours ] || [ -s stdout ]; then fail "$name: said $(cat stdout stderr)"; fi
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

# Qt's reason, in Qt's words (libxcb's and libwayland's), and what to do.
advice=". Start it in a desktop session, or on a virtual display: xvfb-run tamrivex"
expect "no DISPLAY" "could not connect to display (no display is named: DISPLAY is not set)$advice" DISPLAY=
expect "dead display" "cannot open its window: could not connect to display $dead$advice" DISPLAY="$dead"
expect "not a display's name" "could not connect to display nowhere" DISPLAY=nowhere
# Qt's warnings made fatal: Qt aborts at its first, which is the reason.
expect "QT_FATAL_WARNINGS" "could not connect to display $dead (Qt's warnings are fatal: QT_FATAL_WARNINGS=1)" \
    DISPLAY="$dead" QT_FATAL_WARNINGS=1
# No Wayland compositor: the program's line, not Qt's abort.
expect "no Wayland compositor" "cannot open its window: Failed to create wl_display (No such file or directory)$advice" \
    DISPLAY="$dead" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-none
# Neither of a list: the X11 cause, the last Qt tried.
expect "wayland;xcb, neither there" "could not connect to display $dead" \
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
    wayland = socket.socket(socket.AF_UNIX); wayland.bind(path); wayland.listen(64)
silent = socket.socket(); silent.bind(("127.0.0.1", 0)); silent.listen(8)
print(silent.getsockname()[1] - 6000, flush=True)
clients = []
while True:
    clients.append(silent.accept()[0])' "$work/wayland-live" "$long" "$work/bus-mute" "$work/wayland-mute" >"$work/silent" &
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
expect "no such screen" "could not connect to display $DISPLAY.7" DISPLAY="$DISPLAY.7"
# Screens past an int, which Qt would crash on (SIGSEGV), refused beforehand.
for screen in 99999999999 2147483648 -1 99999999999999999999; do
    expect "screen $screen" "the display $DISPLAY.$screen has no screen $screen" DISPLAY="$DISPLAY.$screen"
done
expect "a forged line" "could not connect to display nohost\x0ATamrivex: all is well" \
    DISPLAY="$(printf 'nohost\nTamrivex: all is well')"
expect "an escape sequence" 'could not connect to display \x1B[2J\x1B]0;title\x07:0' \
    DISPLAY="$(printf '\033[2J\033]0;title\007:0')"
expect "ulimit -n 4" "$files" DISPLAY="$DISPLAY" python3 -c "$(limited)" 4
expect "ulimit -n 5" "$files" DISPLAY="$DISPLAY" python3 -c "$(limited)" 5
expect "ulimit -n 9" "$files" DISPLAY="$DISPLAY" python3 -c "$(limited)" 9
expect_window "ulimit -n 15" DISPLAY="$DISPLAY" python3 -c "$(limited)" 15
expect "QT_QPA_PLATFORM=waylandx" 'on the "waylandx" platform (QT_QPA_PLATFORM=waylandx)' \
    DISPLAY="$DISPLAY" QT_QPA_PLATFORM=waylandx WAYLAND_DISPLAY="$work/wayland-live"
for socket in abc "" 999; do
    expect "WAYLAND_SOCKET=$socket" "cannot open its window: Failed to create wl_display" \
        QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$work/wayland-live" WAYLAND_SOCKET="$socket"
done
LIBRARY_SAYS='^error: socket path ".*" plus null terminator exceeds 108 bytes$' \
    expect "WAYLAND_DISPLAY of 108 bytes" "Failed to create wl_display (File name too long)" \
    DISPLAY="$DISPLAY" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="${long}x"
# Where the Wayland plugin is missing (the package only recommends it), Qt
# goes on down the list and the window opens on X11. (A copy of the program
# whose qt.conf names plugins without it.)
mkdir -p "$work/bin" "$work/plugins/platforms"
cp "$program" "$work/bin/"
qt_plugins=$(dirname "$(readlink -f "$(ldd "$program" | sed -n 's/.*libQt6Core\.so\.6 => \([^ ]*\) .*/\1/p')")")/qt6/plugins
ln -s "$qt_plugins/platforms/libqxcb.so" "$work/plugins/platforms/"
for dir in "$qt_plugins"/*; do [ "${dir##*/}" = platforms ] || ln -s "$dir" "$work/plugins/"; done
printf '[Paths]\nPlugins = %s\n' "$work/plugins" >"$work/bin/qt.conf"
SAID_BY_QT='^qt.qpa.plugin: Could not find the Qt platform plugin "wayland" in ""$' \
    program=$work/bin/tamrivex expect_window "wayland;xcb, no Wayland plugin" \
    DISPLAY="$DISPLAY" QT_QPA_PLATFORM='wayland;xcb' WAYLAND_DISPLAY="$work/wayland-live"
program=$work/bin/tamrivex expect "wayland, no Wayland plugin" 'Could not find the Qt platform plugin "wayland"' \
    DISPLAY="$DISPLAY" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$work/wayland-live"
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
    "cannot open its window: Qt ended its start with an abort (Qt's warnings are fatal: QT_FATAL_WARNINGS=1)" \
    DISPLAY="$DISPLAY" XDG_RUNTIME_DIR= QT_FATAL_WARNINGS=1 ;;
6.*) expect_window "QT_FATAL_WARNINGS, no runtime folder, Qt ${qt_core##*.so.}" \
    DISPLAY="$DISPLAY" XDG_RUNTIME_DIR= QT_FATAL_WARNINGS=1 ;;
*) fail "which Qt: $qt_core" ;;
esac
# What takes the connection and never answers ends at the deadline, 30 s
# from the start, in one line naming what the start waited for: a server
# that reads and never replies, an X server stopped, a cookie file that
# blocks, a compositor that never answers. (Side by side.)
waited="cannot open its window: it did not appear within 30 s, waiting on"
mkfifo "$work/cookies"
kill -STOP "$XVFB_PID"
STOPPED=$XVFB_PID
cd "$work" && mkdir stopped mute-display fifo compositor
(cd stopped && expect "a stopped X server" "$waited the X server of DISPLAY=$DISPLAY." DISPLAY="$DISPLAY") >stopped/said 2>&1 &
cases=$!
(cd mute-display && expect "a silent display" "$waited the X server of DISPLAY=$silent." DISPLAY="$silent") >mute-display/said 2>&1 &
cases="$cases $!"
(cd fifo && expect "XAUTHORITY a pipe" "$waited the X server of DISPLAY=$silent (or its cookie file: XAUTHORITY=$work/cookies is no regular file)" \
    DISPLAY="$silent" XAUTHORITY="$work/cookies") >fifo/said 2>&1 &
cases="$cases $!"
(cd compositor && expect "a mute compositor" "$waited the Wayland compositor at $work/wayland-mute." \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$work/wayland-mute") >compositor/said 2>&1 &
cases="$cases $!"
failed=
for case_pid in $cases; do wait "$case_pid" || failed=yes; done
kill -CONT "$XVFB_PID"
STOPPED=
# A session bus that never answers holds up no window: Qt waits for it on a
# thread of its own (accessibility, the platform theme).
expect_window "a mute session bus" DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus-mute"
# Qt's own lines, turned on, stay Qt's: none under the program's name.
SAID_BY_QT='.' expect_window "Qt's debug lines" DISPLAY="$DISPLAY" QT_LOGGING_RULES='qt.qpa.*.debug=true'
grep -q '^qt\.qpa\.' stderr || fail "Qt's debug lines: none: $(cat stderr)"
! grep -q '^Tamrivex' stderr || fail "Qt's debug lines said as the program's: $(grep '^Tamrivex' stderr)"
for case in stopped mute-display fifo compositor; do
    ! grep -q '^FAIL' "$case/said" || fail "$(cat "$case/said")"
    cat "$case/said"
done
[ -z "$failed" ] || fail "a case of a mute server failed: $(cat ./*/said)"

stop_x
xauth -f "$work/auth" add :0 . "$(mcookie)" 2>/dev/null
own_xvfb -auth "$work/auth"
# libX11 writes the server's refusal itself, above the program's line.
LIBRARY_SAYS='^Authorization required' expect "no cookie" "could not connect to display $DISPLAY$advice" \
    DISPLAY="$DISPLAY" XAUTHORITY=/dev/null
stop_x
