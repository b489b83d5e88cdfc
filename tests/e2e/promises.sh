#!/bin/sh
# What the program promises, probed from outside as a user or an
# administrator would: the right reading for any clock, no command line,
# nothing written or started, and an end when its window goes.
# Usage: promises.sh PROGRAM X11-HELPER OUTPUT-DIR
# shellcheck source-path=SCRIPTDIR
set -eu
program=$1 X11_HELPER=$2 out=$3
. "$(dirname "$0")/lib.sh"

start_private_display
mkdir -p "$out"

# Starts a program (all arguments: the command) and waits for its window
# only, for the runs with no Japanese font, whose labels stay blank. Sets
# PID and WID.
start_blank() {
    "$@" >&2 &
    PID=$!
    WID=$(wait_for_window Orvenza) || fail "no window titled Orvenza from: $*"
}

# at MOMENT [ARGUMENT...]: the program at a moment; the labels' checksum.
at() {
    moment=$1
    shift
    SHOT="$out/promise.png"
    start_and_shoot env sh "$AT_MOMENT" "$moment" "$program" "$@"
    [ "$(window_field "$WID" "Absolute upper-left X"),$(window_field "$WID" "Absolute upper-left Y")" \
        = "145,200" ] || fail "$*: window moved"
    close_and_check
    labels_of "$SHOT"
}

# Moments outside the years a nanosecond clock can count read as a day of
# the same stem in 2007 does, at the same hour.
for pair in "9999-12-31 12:00:00|2007-02-02 12:00:00" "1600-01-01 12:00:00|2007-02-06 12:00:00" \
    "2500-01-01 12:00:00|2007-02-05 12:00:00" "0001-01-01 12:00:00|2007-02-04 12:00:00"; do
    far=${pair%|*} near=${pair#*|}
    # (Assigned first: under set -e a failed check inside `at` ends the script.)
    far_labels=$(at "$far")
    near_labels=$(at "$near")
    [ "$far_labels" = "$near_labels" ] || fail "at $far the reading is not that of $near"
done
cp "$out/promise.png" "$out/promise-year-1.png"
year_9999=$(at "9999-12-31 12:00:00")
year_1600=$(at "1600-01-01 12:00:00")
[ "$year_9999" != "$year_1600" ] ||
    fail "different readings drawn alike: the comparison proves nothing"
echo "far moments: right readings"

# No command line: Qt's own options change nothing.
printf 'QLabel { background: red; color: blue; }\n' >"$work/sheet.qss"
reference=$(at "2007-02-05 14:20:00")
for options in "-platform offscreen" "-stylesheet $work/sheet.qss" "-reverse" "-display :99" \
    "-geometry 100x100+0+0" "-style fusion" "--help"; do
    # shellcheck disable=SC2086
    with_options=$(at "2007-02-05 14:20:00" $options)
    [ "$with_options" = "$reference" ] || fail "'$options' changed the window"
done
echo "command line: ignored"

# No D-Bus autolaunch: with no session bus, a dbus-launch on PATH is never run.
mkdir "$work/bin"
cat >"$work/bin/dbus-launch" <<SCRIPT
#!/bin/sh
echo "\$*" >>"$work/launched"
exit 1
SCRIPT
chmod +x "$work/bin/dbus-launch"
# libdbus runs its own build-time path first and PATH only where that fails:
# strace makes /usr/bin/dbus-launch (dbus-x11) fail as if absent, so the
# recorder hears every launch on a used machine as on a fresh one.
private_bus() {
    env "$@" PATH="$work/bin:$PATH" "$UNDER_STRACE" strace -f -qq -o "$work/execs" -e trace=execve \
        -e inject=execve:error=ENOENT -P /usr/bin/dbus-launch "$program"
}
# Nor where the address is set but empty, which libdbus takes for unset.
for unset in "-u DBUS_SESSION_BUS_ADDRESS" "DBUS_SESSION_BUS_ADDRESS="; do
    # shellcheck disable=SC2086
    SHOT="$out/promise.png" start_and_shoot private_bus $unset
    close_and_check
    [ ! -e "$work/launched" ] || fail "$unset: dbus-launch was run: $(cat "$work/launched")"
    ! grep -q 'execve(' "$work/execs" || fail "$unset: /usr/bin/dbus-launch was tried: $(cat "$work/execs")"
done
# The recorder works: where a bus address asks for autolaunch, it is run.
SHOT="$out/promise.png" start_and_shoot private_bus DBUS_SESSION_BUS_ADDRESS=autolaunch:
close_and_check
[ -e "$work/launched" ] || fail "the dbus-launch recorder recorded nothing even when asked for"
grep -q '^[0-9]* *execve("/usr/bin/dbus-launch"' "$work/execs" || fail "strace saw no dbus-launch tried: $(cat "$work/execs")"
echo "D-Bus: nothing launched"

# Nothing written and nothing said: strace sees no file made anywhere
# (fontconfig's own caches aside), with the user's runtime folder and with
# none. Without one, Qt before 6.5 makes its own fallback (TMPDIR's
# runtime-USER) and warns of it, as for every Qt program: that folder and
# that line alone are let be there.
mkdir "$work/tmp"
qt_core=$(readlink -f "$(ldd "$program" | sed -n 's/.*libQt6Core\.so\.6 => \([^ ]*\) .*/\1/p')")
for runtime in "$XDG_RUNTIME_DIR" unset; do
    runtime_is=XDG_RUNTIME_DIR=$runtime qt_fallback='^$'
    if [ "$runtime" = unset ]; then
        runtime_is=-uXDG_RUNTIME_DIR
        case ${qt_core##*.so.} in 6.[0-4].*) qt_fallback="$work/tmp/runtime-$(id -un)" ;; esac
    fi
    # (A file for each thread: no call is split by another's.)
    rm -rf "$work"/trace.* "$work/tmp"/*
    SHOT="$out/promise.png" start_and_shoot env "$runtime_is" "$UNDER_STRACE" TMPDIR="$work/tmp" \
        strace -ff -qq -o "$work/trace" -e trace=%file,%desc "$program" 2>"$work/stderr"
    close_and_check
    said=$(grep -v "^QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '$qt_fallback'" "$work/stderr" || true)
    [ -z "$said" ] || fail "XDG_RUNTIME_DIR $runtime: said $said"
    ls "$work"/trace.* >/dev/null 2>&1 || fail "XDG_RUNTIME_DIR $runtime: no trace of the program"
    made=$(cat "$work"/trace.* | grep -E 'mkdir|O_CREAT|rename|unlink|symlink|truncate|chmod' | grep -v ' = -1 ' |
        grep -v -e '/fontconfig/' -e "\"$qt_fallback\"" || true)
    [ -z "$made" ] || fail "XDG_RUNTIME_DIR $runtime: wrote files: $made"
done
echo "runtime folder or none: nothing written by the program"

# Destroyed by another program, the window takes the process with it.
SHOT="$out/promise.png" start_and_shoot "$program"
xdotool windowclose "$WID"
wait_for_exit "$PID"
[ "$STATUS" = 0 ] || fail "after its window was destroyed: $STATUS"
echo "window destroyed: program ended with status 0"

# Its X client killed (xdotool windowkill): it ends with status 1, and Qt's
# word on the broken connection stays Qt's, nothing under the program's
# name. (In a sanitizer build, LeakSanitizer would add its list of
# suppressions.)
SHOT="$out/promise.png" start_and_shoot env LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0" \
    "$program" 2>"$work/stderr"
xdotool windowkill "$WID"
wait_for_exit "$PID"
[ "$STATUS" = 1 ] || fail "after its client was killed: $STATUS"
if ! grep -q 'X11 connection broke' "$work/stderr" || grep -q '^Tamrivex' "$work/stderr"; then
    fail "after windowkill: $(cat "$work/stderr")"
fi
echo "window killed: $(cat "$work/stderr")"

# No font that can show Japanese: a line in English and one in Japanese say
# what to install; the window opens and says it too, readably, in English in
# a face the system has, in place of the fortune (which Ctrl+C still copies).
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>$work/fc-cache</cachedir></fontconfig>
CONF
start_blank env FONTCONFIG_FILE="$work/fonts.conf" "$program" 2>"$work/stderr"
# (Written once the window is up: waited for, as nothing else shows it.)
for _ in $(seq 100); do
    [ "$(wc -l <"$work/stderr")" -ge 2 ] && break
    sleep 0.05
done
said=$(cat "$work/stderr")
grep -q '^Tamrivex: .*fonts-ipaexfont-gothic.*fc-cache -f' "$work/stderr" || fail "no word on the missing font: $said"
# (The same hint in both languages: a stale cache is as likely for either reader.)
grep -q '^Tamrivex: 日本語のフォント.*fonts-noto-cjk.*fc-cache -f' "$work/stderr" ||
    fail "no Japanese line on the missing font, with the cache's hint: $said"
[ "$(wc -l <"$work/stderr")" = 2 ] || fail "want two lines: $said"
# The window's words, read back by OCR from a screenshot (three times the
# size: tesseract reads 12 px text poorly).
read_notice() {
    import -window root -crop 419x136+145+200 +repage -colorspace gray -resize 300% "$work/notice.png"
    tesseract "$work/notice.png" - 2>/dev/null | tr '\n' ' ' | tr -s ' '
}
deadline=$(( $(date +%s) + 10 ))
until case $(read_notice) in *"No font on this system can show Japanese"*"Install fonts-ipaexfont-gothic or fonts-noto-cjk"*) true ;; *) false ;; esac; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "no font: the window reads \"$(read_notice)\""
    sleep 0.2
done
cp "$work/notice.png" "$out/promise-no-japanese-font.png"
clear_clipboard
xdotool windowfocus --sync "$WID" key ctrl+c
wait_for_clipboard || true
case $(clipboard) in "ぎりぎりの吉"* | "大吉"* | "中吉"* | "小吉"* | "中凶"* | "大凶"*) ;;
*) fail "no font: Ctrl+C copied $(clipboard)" ;; esac
close_and_check
SHOT="$out/promise.png" start_and_shoot "$program" 2>"$work/stderr"
close_and_check
[ ! -s "$work/stderr" ] || fail "with Japanese fonts, still a message: $(cat "$work/stderr")"
echo "no Japanese font: $said"

# Standard error closed: the same line must not land in the X connection,
# which would take the freed descriptor; the window opens and closes as usual.
start_blank sh -c 'exec 2>&-; exec env "$@"' sh \
    FONTCONFIG_FILE="$work/fonts.conf" "$program"
[ -n "$WID" ] || fail "standard error closed: no window"
close_and_check
echo "standard error closed: window opened and closed, status 0"

# Wayland asked for first, X11 second, no compositor: the window opens on
# X11. Qt says why Wayland failed, in its own words, as it does for any Qt
# program; the program says nothing.
SHOT="$out/promise-platform.png" start_and_shoot env QT_QPA_PLATFORM='wayland;xcb' \
    WAYLAND_DISPLAY=wayland-none "$program" 2>"$work/stderr"
close_and_check
! grep -q '^Tamrivex' "$work/stderr" || fail "wayland;xcb: $(cat "$work/stderr")"
grep -q '^Failed to create wl_display' "$work/stderr" || fail "wayland;xcb: Qt said $(cat "$work/stderr")"
echo "wayland;xcb: opened on X11, Qt's reason for Wayland as Qt says it"

# No network of its own: no Internet socket made, bound or listened on.
SHOT="$out/promise.png" start_and_shoot env "$UNDER_STRACE" \
    strace -f -qq -o "$work/trace" -e trace=socket,bind,listen "$program"
close_and_check
calls='^[0-9]* *\(bind\|listen\|socket(AF_INET6\?\)'
! grep -q "$calls" "$work/trace" || fail "network: $(grep "$calls" "$work/trace")"
echo "network: no socket but the display's and the bus's"

# A harmless Qt warning, fatal warnings set off: Qt's line as Qt says it,
# not under the program's name, and the window opens.
SHOT="$out/promise.png" start_and_shoot env QT_STYLE_OVERRIDE=bogus QT_FATAL_WARNINGS=0 \
    "$program" 2>"$work/stderr"
close_and_check
if ! grep -q "style override 'bogus'" "$work/stderr" || grep -q '^Tamrivex' "$work/stderr"; then
    fail "QT_STYLE_OVERRIDE=bogus: $(cat "$work/stderr")"
fi
echo "QT_STYLE_OVERRIDE=bogus QT_FATAL_WARNINGS=0: opened; $(head -n 1 "$work/stderr")"

# Standard error a pipe nobody reads, and the no-font line due once the
# window is up: the write fails (strace sees EPIPE) and the program goes on,
# not killed by SIGPIPE (status 141).
# (Python ignores SIGPIPE, and its children would inherit that: restored.)
start_blank /usr/bin/python3 -c 'import os, signal, sys
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
r, w = os.pipe(); os.dup2(w, 2); os.close(r); os.close(w); os.execvp(sys.argv[1], sys.argv[1:])' \
    env FONTCONFIG_FILE="$work/fonts.conf" "$UNDER_STRACE" strace -qq -o "$work/trace" -e trace=write \
    "$program"
for _ in $(seq 100); do
    grep -q '^write(2, .*EPIPE' "$work/trace" && break
    sleep 0.05
done
grep -q '^write(2, "Tamrivex: .*EPIPE' "$work/trace" || fail "standard error unread: no line tried"
[ "$(xdotool search --onlyvisible --name '^Orvenza$' | head -n 1)" = "$WID" ] ||
    fail "standard error unread: the window went"
close_and_check
echo "standard error unread: the line lost (EPIPE), the window stayed up, status 0"
