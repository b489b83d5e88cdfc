#!/bin/sh
# Where Qt cannot open a window, Qt's own reason stands, then one line of the
# program's says what to do, and it exits with status 1: no abort, no core.
# Everywhere else the window opens, however slow or odd the set-up, and Qt's
# lines stay Qt's. A table of cases, each with its outcome.
# Assumes no display number free or dead: it makes its own of both.
# shellcheck source-path=SCRIPTDIR
set -eu
program=$(realpath "$1")
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
# shellcheck disable=SC2154 # held: the trap's own loop variable
trap 'stop_x; for held in ${HOLDER:-} ${FEEDER:-}; do kill "$held" 2>/dev/null || true; done; rm -rf "$work"' EXIT
cd "$work"
# shellcheck disable=SC3045 # dash, the sh here, has ulimit -c
ulimit -c unlimited 2>/dev/null || true
mkdir -m 700 "$work/runtime"

advice="Tamrivex: cannot open its window: it needs a desktop session (X11 or Wayland). Start it in one, or on a virtual display: xvfb-run tamrivex"

# expect NAME REASON ENVIRONMENT...: Qt's reason (a fixed string), Qt's own
# last word, then the program's one line, last; status 1, no core.
expect() {
    name=$1 reason=$2
    shift 2
    status=0
    # (A second env: the case's own may begin with -u.)
    timeout -k 5 60 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" env "$@" \
        "$program" >stdout 2>stderr || status=$?
    [ "$status" = 1 ] || fail "$name: exit status $status, want 1: $(cat stderr)"
    grep -qF -- "$reason" stderr || fail "$name: not Qt's reason \"$reason\": $(cat stderr)"
    grep -q 'no Qt platform plugin could be initialized' stderr || fail "$name: Qt's own line is gone: $(cat stderr)"
    if [ "$(grep -c '^Tamrivex' stderr)" != 1 ] || [ "$(tail -n 1 stderr)" != "$advice" ]; then
        fail "$name: want the program's one line, last: $(cat stderr)"
    fi
    [ ! -s stdout ] || fail "$name: wrote to standard output"
    ! ls core* >/dev/null 2>&1 || fail "$name: core dumped"
    echo "$name: $(grep -vF -e "$advice" -e 'Available platform plugins' stderr | grep . | tr '\n' '|')"
}

# expect_window NAME ENVIRONMENT...: the window opens (within LIMIT seconds,
# 10 by default) with no line of the program's; closed, it ends with 0.
expect_window() {
    name=$1
    shift
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" "$@" "$program" \
        >"$work/$name.out" 2>"$work/$name.err" &
    PID=$!
    wid=$(wait_for_window Orvenza "${LIMIT:-10}") || fail "$name: no window: $(cat "$work/$name.err")"
    xdotool windowclose "$wid"
    wait_for_exit "$PID" "${LIMIT:-10}"
    [ "$STATUS" = 0 ] || fail "$name: exit status $STATUS after the window closed"
    PID=
    ! grep -q '^Tamrivex' "$work/$name.err" || fail "$name: said $(cat "$work/$name.err")"
    [ ! -s "$work/$name.out" ] || fail "$name: wrote to standard output"
    echo "$name: the window"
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

# name | Qt's reason, in Qt's (libxcb's, libwayland's) words | environment
expect "no display" "could not connect to display" -u DISPLAY
expect "dead display" "could not connect to display $dead" DISPLAY="$dead"
expect "not a display's name" "could not connect to display nowhere" DISPLAY=nowhere
expect "no Wayland compositor" "Failed to create wl_display" \
    DISPLAY="$dead" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-none
# (Qt 6.4 warned of no runtime folder, uncategorised, when that was hidden.)
expect "no Wayland compositor, no runtime folder" "Failed to create wl_display" \
    DISPLAY="$dead" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-none XDG_RUNTIME_DIR=
expect "wayland;xcb, neither there" "could not connect to display $dead" \
    DISPLAY="$dead" QT_QPA_PLATFORM='wayland;xcb' WAYLAND_DISPLAY=wayland-none
grep -q 'Failed to create wl_display' stderr || fail "wayland;xcb: Wayland's reason is gone: $(cat stderr)"

start_xvfb
# Where the Wayland plugin is missing (the package only recommends it), Qt
# says so, and goes on down a list to X11. (A copy of the program whose
# qt.conf names plugins without it.)
mkdir -p "$work/bin" "$work/plugins/platforms"
cp "$program" "$work/bin/"
qt_plugins=$(dirname "$(readlink -f "$(ldd "$program" | sed -n 's/.*libQt6Core\.so\.6 => \([^ ]*\) .*/\1/p')")")/qt6/plugins
ln -s "$qt_plugins/platforms/libqxcb.so" "$work/plugins/platforms/"
for dir in "$qt_plugins"/*; do [ "${dir##*/}" = platforms ] || ln -s "$dir" "$work/plugins/"; done
printf '[Paths]\nPlugins = %s\n' "$work/plugins" >"$work/bin/qt.conf"
program=$work/bin/tamrivex expect "wayland, no Wayland plugin" 'Could not find the Qt platform plugin "wayland"' \
    DISPLAY="$DISPLAY" QT_QPA_PLATFORM=wayland
program=$work/bin/tamrivex expect_window "wayland-xcb-no-plugin" DISPLAY="$DISPLAY" QT_QPA_PLATFORM='wayland;xcb'
grep -q '^qt.qpa.plugin: Could not find the Qt platform plugin "wayland"' "$work/wayland-xcb-no-plugin.err" ||
    fail "wayland;xcb without the plugin: Qt said $(cat "$work/wayland-xcb-no-plugin.err")"

# Slow starts open the window whenever it comes, as any Qt program's does:
# a fontconfig whose configuration (a pipe) comes after 31 s, as on a cold
# cache on slow storage, and an X server whose first reply on a connection
# comes 29 s late (a proxy in front of it). Side by side with the cases
# after them, each on an X server of its own, where no other window has the
# title.
mkfifo "$work/fonts.fifo"
printf '<?xml version="1.0"?>\n<fontconfig><include ignore_missing="no">%s</include></fontconfig>\n' \
    "$work/fonts.fifo" >"$work/slow-fonts.conf"
# (Fed at every opening from then on: fontconfig reads its configuration
# more than once, and may close it before the end.)
python3 -c 'import sys, time
time.sleep(31)
while True:
    try:
        with open(sys.argv[1], "w") as fifo:
            fifo.write("<?xml version=\"1.0\"?>\n<fontconfig><include>%s</include></fontconfig>\n" % sys.argv[2])
    except BrokenPipeError:
        pass' "$work/fonts.fifo" "${FONTCONFIG_FILE:-/etc/fonts/fonts.conf}" >/dev/null 2>&1 &
FEEDER=$!
mkdir slow
(
    trap 'stop_x' EXIT
    start_xvfb
    LIMIT=90 expect_window slow-fonts DISPLAY="$DISPLAY" FONTCONFIG_FILE="$work/slow-fonts.conf"
) >slow/fonts 2>&1 &
slow=$!
(
    trap 'stop_x; kill "$proxy" 2>/dev/null || true' EXIT
    start_xvfb
    python3 -c 'import socket, sys, threading, time
server = socket.socket(); server.bind(("127.0.0.1", 0)); server.listen(8)
print(server.getsockname()[1] - 6000, flush=True)
def pump(source, sink, late):
    while data := source.recv(65536):
        time.sleep(late); late = 0
        sink.sendall(data)
    sink.close()
while True:
    client = server.accept()[0]
    x = socket.socket(socket.AF_UNIX); x.connect(sys.argv[1])
    threading.Thread(target=pump, args=(client, x, 0), daemon=True).start()
    threading.Thread(target=pump, args=(x, client, 29), daemon=True).start()' \
        "/tmp/.X11-unix/X${DISPLAY#:}" >"$work/proxy" &
    proxy=$!
    for _ in $(seq 100); do
        [ -s "$work/proxy" ] && break
        sleep 0.05
    done
    # (The proxy passes no descriptors, which Qt's shared-memory images need.)
    LIMIT=90 expect_window slow-x-server DISPLAY="127.0.0.1:$(cat "$work/proxy")" QT_XCB_NO_MITSHM=1
) >slow/x 2>&1 &
slow="$slow $!"

# Too few descriptors for most programs, enough for Qt's window.
# (Descriptors a test runner or the shell passed on are closed first: N is
# counted from 0.)
limited='import os, resource, sys
os.closerange(3, 65536)
resource.setrlimit(resource.RLIMIT_NOFILE, (int(sys.argv[1]), int(sys.argv[1])))
os.execv(sys.argv[2], sys.argv[2:])'
expect_window "ulimit-n-9" DISPLAY="$DISPLAY" python3 -c "$limited" 9
# A screen number past an int, which libxcb folds into one the server has.
expect_window "screen-4294967296" DISPLAY="$DISPLAY.4294967296"
# The program keeps no alarm of its own: a SIGALRM that the parent had
# ignored, sent while the window is up, changes nothing.
sh -c 'trap "" ALRM; exec "$@"' sh env XDG_RUNTIME_DIR="$work/runtime" DISPLAY="$DISPLAY" "$program" \
    2>"$work/alarm.err" &
PID=$!
wid=$(wait_for_window Orvenza) || fail "SIGALRM: no window: $(cat "$work/alarm.err")"
kill -ALRM "$PID"
sleep 1
[ "$(xdotool search --onlyvisible --name '^Orvenza$' | head -n 1)" = "$wid" ] || fail "SIGALRM: the window went"
xdotool windowclose "$wid"
wait_for_exit "$PID"
if [ "$STATUS" != 0 ] || [ -s "$work/alarm.err" ]; then
    fail "SIGALRM: status $STATUS, said $(cat "$work/alarm.err")"
fi
PID=
echo "SIGALRM, ignored: the window stays, nothing said"

# Qt's debug lines, turned on, keep Qt's own format: a category, then the text.
expect_window debug-lines DISPLAY="$DISPLAY" QT_LOGGING_RULES='qt.qpa.*.debug=true'
grep -q '^qt\.qpa\.[a-z.]*: ' "$work/debug-lines.err" || fail "Qt's debug lines: none: $(cat "$work/debug-lines.err")"

failed=
for case_pid in $slow; do wait "$case_pid" || failed=yes; done
cat slow/fonts slow/x
[ -z "$failed" ] || fail "a slow start failed"

stop_x
xauth -f "$work/auth" add :0 . "$(mcookie)" 2>/dev/null
XVFB_AUTH=$work/auth start_xvfb
# libX11 writes the server's refusal itself, above Qt's reason.
expect "no cookie" "could not connect to display $DISPLAY" DISPLAY="$DISPLAY" XAUTHORITY=/dev/null
grep -q '^Authorization required' stderr || fail "no cookie: libX11's line is gone: $(cat stderr)"
stop_x
