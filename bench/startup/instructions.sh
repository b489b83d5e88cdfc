#!/bin/sh
# Instructions that start-up costs, which the machine's load does not skew as
# it does times: each program once under callgrind in both set-ups of run.sh
# (no bus; a session bus with the AT-SPI bus), started by startup-probe and
# closed by it once drawn. Prints the instructions of the whole run, those of
# work done after the first paint (the functions named in AFTER_PAINT, by
# default the full icon set Tamrivex reads then), and what is left.
# Usage: bench/startup/instructions.sh   (run bench/startup/run.sh once
# first: it builds build/bench) Environment: TRIAL, as for run.sh.
set -eu
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
cd "$(dirname "$0")/../.."
. tests/e2e/lib.sh
. bench/startup/session.sh
build=build/bench
after_paint=${AFTER_PAINT:-UseFullIconSet}

# One program under callgrind; "MODE NAME total after-paint" on standard output.
count() {
    case $2 in
    tamrivex) program=$build/window/qt/tamrivex ;;
    trial) program=$TRIAL ;;
    bare-qt) program=$build/bench/startup/bare-qt ;;
    esac
    out=$work/$1.$2.callgrind
    # Valgrind is slow to start: the probe's 20 s suffice for these programs.
    "$build/bench/startup/startup-probe" Orvenza tests/tools/at-moment "2007-02-05 14:20:00" \
        valgrind --tool=callgrind --callgrind-out-file="$out" "$program" >/dev/null 2>&1 ||
        { echo "$2 ($1): no run" >&2; return 0; }
    total=$(sed -n 's/^summary: //p' "$out")
    later=$(callgrind_annotate --inclusive=yes "$out" 2>/dev/null |
        awk -v f="$after_paint" '$0 ~ "::" f "\\(" { gsub(",", "", $1); s += $1 } END { print s + 0 }')
    echo "$1 $2 $total $later" >>"$work/counts"
}

if [ "${1:-}" = --in-session ]; then
    work=$2 names=$3
    start_accessibility_bus
    for name in $names; do count bus "$name"; done
    exit 0
fi

names="tamrivex ${TRIAL:+trial} bare-qt"
work=$(mktemp -d)
trap 'stop_x; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP
mkdir -m 700 "$work/runtime" "$work/config" "$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON \
    QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR WAYLAND_DISPLAY XDG_CURRENT_DESKTOP
: >"$work/counts"
start_xvfb
for name in $names; do count nobus "$name"; done
stop_x
start_xvfb
dbus-run-session -- sh "$self" --in-session "$work" "$names" 2>/dev/null
echo "| set-up | program | instructions (M) | after first paint (M) | before (M) | before / bare Qt |"
echo "|---|---|---|---|---|---|"
awk '{ total[$1, $2] = $3; later[$1, $2] = $4; row[++n] = $1 " " $2 }
END {
    for (i = 1; i <= n; i++) {
        split(row[i], k, " "); m = k[1]; p = k[2]
        before = total[m, p] - later[m, p]; bare = total[m, "bare-qt"] - later[m, "bare-qt"]
        printf "| %s | %s | %.1f | %.1f | %.1f | %.3f |\n", m, p, total[m, p] / 1e6, later[m, p] / 1e6, before / 1e6, before / bare
    }
}' "$work/counts"
