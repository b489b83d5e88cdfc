# shellcheck shell=sh
# Shared by the end-to-end scripts: a private X server, and pixels read back
# from screenshots with ImageMagick.

# Ends the script, and the program it started last with what that started
# (strace runs it as its child): where a check inside a
# command substitution fails, nothing else would end it.
fail() {
    echo "FAIL: $*" >&2
    [ -z "${PID:-}" ] || kill_tree "$PID"
    exit 1
}
kill_tree() {
    for _child in $(pgrep -P "$1"); do kill_tree "$_child"; done
    kill "$1" 2>/dev/null || true
}

# Starts Xvfb on a free display and exports DISPLAY; stopped on exit. Its
# screen is 1024 x 768 unless XVFB_SCREEN says otherwise ("800x600x24"), and
# it asks for the cookies of the file XVFB_AUTH names, where set.
start_xvfb() {
    _displayfile=$(mktemp)
    # -noreset: without it the server restarts whenever its last client leaves,
    # refusing connections meanwhile.
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
        ${XVFB_AUTH:+-auth "$XVFB_AUTH"} 3>"$_displayfile" 2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$_displayfile" ] && break
        sleep 0.05
    done
    [ -s "$_displayfile" ] || fail "Xvfb did not start"
    DISPLAY=:$(cat "$_displayfile")
    export DISPLAY
    rm -f "$_displayfile"
}

# Needs X11_HELPER, the path of the test's x11-helper.
start_openbox() {
    openbox --sm-disable >/dev/null 2>&1 &
    WM_PID=$!
    "$X11_HELPER" wait-for-wm || fail "openbox did not start"
}

# Ends openbox and Xvfb where they still run. (Not `[ ] && kill`: under set -e
# a failing last command of an && list ends the script, here its EXIT trap.)
stop_x() {
    if [ -n "${WM_PID:-}" ]; then kill "$WM_PID" 2>/dev/null || true; fi
    if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}

# The id of the visible top-level window with exactly this title.
# Waits up to $2 seconds (10 by default). (xdotool's own --sync can miss a
# window that a window manager reparents.)
wait_for_window() {
    for _ in $(seq $(( ${2:-10} * 20 ))); do
        xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep . && return 0
        sleep 0.05
    done
    return 1
}

# xwininfo's figure for a field, e.g. "Absolute upper-left X".
window_field() { xwininfo -id "$1" | sed -n "s/^ *$2: *//p"; }

# The colour of one pixel as #RRGGBB.
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1; }

# How many pixels of a W x H box at X, Y differ from the colour given.
ink() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- | tail -n +2 |
        grep -vc "$6" || true
}

# Waits up to $2 seconds (10 by default: a sanitizer build on a busy machine
# is slow to end) for a child process to end and sets STATUS to its exit
# status; kills it where it has not ended by then. (Not in a subshell: only
# the parent can reap it.)
wait_for_exit() {
    STATUS="still running after ${2:-10} s"
    for _ in $(seq $(( ${2:-10} * 20 ))); do
        if ! ps -o stat= -p "$1" | grep -qv Z; then
            STATUS=0
            wait "$1" || STATUS=$?
            return 0
        fi
        sleep 0.05
    done
    kill -9 "$1" 2>/dev/null || true # (it may have ended since)
    wait "$1" 2>/dev/null || true
}

# Qt's menus take the keyboard; Wine's read the focused window's keys (the
# Wine test sets this to no).
MENU_GRABS_KEYBOARD=${MENU_GRABS_KEYBOARD:-yes}

# Runs a command that opens a menu (a key, a click) and waits until the menu
# is up and takes keys. Needs X11_HELPER.
opening_menu() {
    _before=$("$X11_HELPER" popups)
    "$@"
    if [ "$MENU_GRABS_KEYBOARD" = yes ]; then
        "$X11_HELPER" wait-for-menu "$_before" grabbed
    else
        "$X11_HELPER" wait-for-menu "$_before"
    fi || fail "no menu opened by: $*"
}

# Waits up to 5 s for the clipboard to hold $1 or, with no argument, to
# hold anything but "none" (what the tests put there first); says whether it
# came to.
wait_for_clipboard() {
    for _ in $(seq 50); do
        _held=$(clipboard)
        if [ $# -gt 0 ]; then [ "$_held" = "$1" ]; else [ "$_held" != none ]; fi && return 0
        sleep 0.1
    done
    return 1
}

# Puts "none" on the clipboard and waits until X says so: xclip takes the
# selection from a process it forks, which could otherwise take it after the
# program under test has copied.
clear_clipboard() {
    printf 'none' | xclip -selection clipboard
    wait_for_clipboard none || fail "the clipboard could not be set to none"
}

# copies_by WINDOW-ID WANT NAME KEY...: with the window focused, the keys put
# WANT on the clipboard within 5 s. Every key but the last opens a menu.
copies_by() {
    _wid=$1 _want=$2 _name=$3
    shift 3
    clear_clipboard
    xdotool windowactivate --sync "$_wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$_wid"
    while [ $# -gt 1 ]; do
        opening_menu xdotool key "$1"
        shift
    done
    xdotool key "$1"
    wait_for_clipboard "$_want" || fail "$_name: the clipboard holds $(clipboard)"
    echo "$_name: copied"
}

# A private runtime directory, as Qt wants it.
make_runtime_dir() {
    XDG_RUNTIME_DIR=$(mktemp -d)
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
}

# What a window test starts from: a scratch folder in $work, a private X
# server and runtime folder, all gone when the script ends.
start_private_display() {
    work=$(mktemp -d)
    trap 'stop_x; rm -rf "$work" "${XDG_RUNTIME_DIR:-}"' EXIT
    start_xvfb
    make_runtime_dir
}

# Desktop settings (qt6ct's, kdeglobals) read from $work/qt6ct and $work:
# the machine's own never count.
private_config_home() {
    mkdir -p "$work/qt6ct"
    export XDG_CONFIG_HOME="$work"
}

# Runs this script again (arguments: its own) on a session bus of its own,
# so that the AT-SPI bus, and what it starts, live for this run only; the
# second run sees TAMRIVEX_IN_SESSION and finds the scratch folder in
# TAMRIVEX_WORK. Ends the first run.
rerun_on_private_bus() {
    TAMRIVEX_IN_SESSION=1 TAMRIVEX_WORK=$work dbus-run-session -- sh "$0" "$@" 2>"$work/bus.log" ||
        { cat "$work/bus.log" >&2; exit 1; }
    exit 0
}

# Starts a program (all arguments: the command) in the background, waits for
# its window and, up to 10 s more, for Label2's white box to hold text, and
# screenshots the screen. Sets PID, WID and leaves the picture in $SHOT (set
# by the caller); fails at the deadline, never going on with an old picture.
start_and_shoot() {
    # Its standard output goes to the test's standard error: where the caller
    # reads ours through a command substitution, a program left running must
    # not hold that pipe open.
    "$@" >&2 &
    PID=$!
    WID=$(wait_for_window Orvenza) || fail "no window titled Orvenza from: $*"
    rm -f "$SHOT"
    _deadline=$(( $(date +%s) + 10 ))
    while :; do
        import -window root "$SHOT" || fail "no screenshot of $DISPLAY"
        [ "$(pixel "$SHOT" 177 272)" = "#FFFFFF" ] &&
            [ "$(ink "$SHOT" 177 272 361 49 '#FFFFFF')" -gt 100 ] && break
        [ "$(date +%s)" -lt "$_deadline" ] || fail "no text in Label2 within 10 s of the window: $*"
        sleep 0.1
    done
}

# Closes the window as a window manager does and checks that the program ends with 0.
close_and_check() {
    "$X11_HELPER" close "$WID"
    wait_for_exit "$PID"
    [ "$STATUS" = 0 ] || fail "after WM_DELETE_WINDOW: exit status $STATUS"
}

# A checksum of both labels' boxes (the window at 145, 200 without a frame).
labels_of() { convert "$1" -crop 361x89+177+232 +repage -depth 8 rgb:- | md5sum | cut -c1-32; }

# The rows of a W x H box at X, Y that hold dark ink, from the top, as a
# string of 0 and 1 (dark text on a light box).
ink_rows() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace gray -threshold 50% -negate \
        -scale "1x$5!" -depth 8 txt:- | tail -n +2 | grep -o '#[0-9A-F]*' |
        sed 's/^#0*$/0/; s/^#.*/1/' | tr -d '\n'
}

# The first column of a W x H box at X, Y of the screenshot with a pixel at
# least half dark: where the text's ink starts, from the box's left edge.
first_ink_column() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace gray -threshold 50% -negate \
        -scale "$4x1!" -depth 8 txt:- | tail -n +2 | grep -o '#[0-9A-F]*' |
        sed 's/^#0*$/0/; s/^#.*/1/' | tr -d '\n' | sed 's/1.*//' | wc -c
}

# Separate bands of ink in such a row string.
bands_in() { echo "$1" | tr -s 1 | tr -d 0 | tr -d '\n' | wc -c; }

# expect_leading SHOT X Y WIDTH HEIGHT NAME: the label in that box of the
# screenshot shows two lines, the first one's ink at least 2 px below the
# box's top, and the lines at least 1.4 times their ink's height apart (the
# bands' tops and bottoms each as far apart as the baselines, give or take a
# row where a line's characters reach less far: the two averaged).
expect_leading() {
    _name=$6
    # bands, the first band's top row, twice the pitch, the tallest band
    read -r _bands _top _pitch2 _tall <<BANDS
$(ink_rows "$1" "$2" "$3" "$4" "$5" | awk '{
    n = 0; tall = 0
    for (i = 1; i <= length($0); i++) {
        if (substr($0, i, 1) != "1") continue
        if (i == 1 || substr($0, i - 1, 1) == "0") top[++n] = i - 1
        if (i == length($0) || substr($0, i + 1, 1) == "0") {
            bottom[n] = i; if (i - top[n] > tall) tall = i - top[n]
        }
    }
    print n, top[1], top[2] - top[1] + bottom[2] - bottom[1], tall }')
BANDS
    [ "$_bands" = 2 ] || fail "$_name: $_bands bands of ink, not two lines"
    [ "$_top" -ge 2 ] || fail "$_name: ink $_top px below the box's top"
    [ $(( _pitch2 * 10 )) -ge $(( _tall * 28 )) ] ||
        fail "$_name: lines $(( _pitch2 / 2 )) px apart for $_tall px of ink"
    echo "$_name: ink $_top px below the box's top, lines $(( _pitch2 / 2 ))$([ $(( _pitch2 % 2 )) = 0 ] || echo .5) px apart for $_tall px of ink"
}

# The clipboard's text, as X has it (Wine's included).
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

# Right-clicks at X, Y and picks the context menu's first item (which copies:
# waits for the clipboard to change from "none").
menu_copy() {
    opening_menu xdotool mousemove "$1" "$2" click 3
    xdotool mousemove "$(( $1 + 25 ))" "$(( $2 + 10 ))" click 1
    wait_for_clipboard || true # the caller says what the clipboard holds
}

# expect_whole SHOT X Y WIDTH HEIGHT EM CHARACTERS NAME: the label in that box
# of the screenshot shows its whole text of CHARACTERS characters, read off
# the pixels in cells of EM, in lines apart, ending in "。" and not in "…".
expect_whole() {
    read -r _lines _characters _last <<READ
$(/usr/bin/python3 "$(dirname "$0")/../tools/read-label.py" "$1" "$2" "$3" "$4" "$5" "$6")
READ
    { [ "$_characters" = "$7" ] && [ "$_last" = stop ]; } ||
        fail "$8: read $_lines lines, $_characters characters, the last one $_last; want $7 ending in 。"
    echo "$8: $_lines lines, $_characters characters, whole"
}

# expect_breaks SHOT X Y WIDTH HEIGHT EM TEXT NAME: the label in that box,
# read in cells of EM, shows text TEXT (1..7 the verdicts, 8..17 the
# attributes) whole, broken where tools/check-breaks.py allows: between
# phrases where a set of as many lines so broken fits, and a comma before a
# bracket half an em closer to it.
expect_breaks() {
    _read=$(/usr/bin/python3 "$(dirname "$0")/../tools/check-breaks.py" "$1" "$2" "$3" "$4" "$5" "$6" "$7" 2>&1) ||
        fail "$8: $_read ($1)"
    echo "$8: $_read"
}

# Runs a command at a moment of the test's choosing (see the script).
# shellcheck disable=SC2034 # for the scripts that source this file
AT_MOMENT="$(dirname "$0")/../tools/at-moment"

# For `env` before strace: LeakSanitizer cannot run under ptrace, so in a
# sanitizer build the traced runs leave leak checking to the other tests.
# shellcheck disable=SC2034 # for the scripts that source this file
UNDER_STRACE="ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Waits (up to 10 s) for the framed window WID to stay put for 0.3 s; sets
# X Y W H (its client area) and FRAME_X FRAME_Y FRAME_W FRAME_H (its frame,
# from _NET_FRAME_EXTENTS).
settle_frame() {
    _deadline=$(( $(date +%s) + 10 )) _last=
    while :; do
        sleep 0.3
        _extents=$(xprop -id "$WID" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
        _now="$(window_field "$WID" "Absolute upper-left X") $(window_field "$WID" "Absolute upper-left Y") $(window_field "$WID" Width) $(window_field "$WID" Height) $_extents"
        [ -n "$_extents" ] && [ "$_now" = "$_last" ] && break
        _last=$_now
        [ "$(date +%s)" -lt "$_deadline" ] || fail "the window did not settle"
    done
    # shellcheck disable=SC2086 # the figures, split
    set -- $_now
    X=$1 Y=$2 W=$3 H=$4
    IFS=, read -r _left _right _top _bottom <<EXTENTS
$5
EXTENTS
    # shellcheck disable=SC2034 # read by the scripts that use it
    FRAME_X=$(( X - _left )) FRAME_Y=$(( Y - _top ))
    # shellcheck disable=SC2034
    FRAME_W=$(( _left + W + _right )) FRAME_H=$(( _top + H + _bottom ))
}

# The rest of a Wine test in a prefix of its own, made from the one in
# WINEPREFIX, so that it runs beside others and its settings reach none; it
# goes at exit, after its wineserver has ended (it writes the registry). Sets
# work, the test's own folder.
# Only the files at the prefix's top are copied: the registry among them,
# which wineserver writes in place where a file has more than one link.
# drive_c's files (about 690 MB of DLLs, which Wine only reads) are hard
# links to the shared prefix's, in folders of the copy's own, so that a file
# a case makes there stays its own: a case takes about 2 MB, and fifteen
# side by side fit in a /tmp in memory. (Where WINEPREFIX is on another
# filesystem than the case's folder, no link reaches it: a whole copy then.)
use_prefix_copy() {
    work=$(mktemp -d)
    trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; stop_x; rm -rf "$work"' EXIT
    if cp -a --link "$WINEPREFIX" "$work/prefix" 2>/dev/null; then
        find "$WINEPREFIX" -maxdepth 1 -type f -exec cp -a --remove-destination {} "$work/prefix/" \;
    else
        echo "note: no links to the files of $WINEPREFIX (another filesystem?): copied whole" >&2
        rm -rf "$work/prefix"
        cp -a "$WINEPREFIX" "$work/prefix"
    fi
    WINEPREFIX=$work/prefix
    export WINEPREFIX
}
