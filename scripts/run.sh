#!/bin/sh
# Sets everything up (Debian 12 or 13, as root), builds the program and opens its window.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake -S . -B build/app -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMRIVEX_BENCH=OFF -DBUILD_TESTING=OFF
cmake --build build/app -j "$(nproc)" --target tamrivex

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<'MSG'
Built build/app/window/qt/tamrivex, but there is no display to open its window on.
On a desktop, run this command in a terminal of the desktop session.
On a machine without one, give it a virtual display:
    apt-get install xvfb && xvfb-run -a ./scripts/run.sh
MSG
    exit 1
fi
exec build/app/window/qt/tamrivex
