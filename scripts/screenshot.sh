#!/bin/sh
# Takes the README's picture: the real window, framed by openbox on a virtual
# screen, at a fixed moment (14:20 on 5 February 2007), saved as
# docs/screenshot.png. Run scripts/install-deps.sh first on a new machine.
set -eu
cd "$(dirname "$0")/.."
. tests/e2e/lib.sh

cmake -S . -B build/app -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMRIVEX_BENCH=OFF -DBUILD_TESTING=ON >/dev/null
cmake --build build/app -j "$(nproc)" --target tamrivex x11-helper >/dev/null
X11_HELPER=build/app/tests/x11-helper

# A home of its own, so openbox's log and fontconfig's caches stay out of the user's.
work=$(mktemp -d)
trap 'stop_x; rm -rf "$work" "${XDG_RUNTIME_DIR:-}"' EXIT
export HOME="$work" XDG_CACHE_HOME="$work/.cache"
start_xvfb
start_openbox
make_runtime_dir
SHOT="$work/screen.png"
start_and_shoot sh tests/tools/at-moment "2007-02-05 14:20:00" build/app/window/qt/tamrivex
pid=$PID wid=$WID

# The window manager's frame: the window's ancestor just below the root.
root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
frame=$wid
while parent=$(xwininfo -children -id "$frame" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
    [ "$parent" != "$root" ]; do
    frame=$parent
done
x=$(window_field "$frame" "Absolute upper-left X") y=$(window_field "$frame" "Absolute upper-left Y")
w=$(window_field "$frame" "Width") h=$(window_field "$frame" "Height")
border=$(window_field "$frame" "Border width")
mkdir -p docs
import -window root -crop "$((w + 2 * border))x$((h + 2 * border))+$((x - border))+$((y - border))" +repage \
    -define png:exclude-chunk=date,time,tIME docs/screenshot.png
"$X11_HELPER" close "$wid"
wait "$pid"
echo "docs/screenshot.png: $(identify -format '%wx%h' docs/screenshot.png)"
