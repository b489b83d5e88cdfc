#!/bin/sh
# Start-up of Tamrivex beside its peers, on a private X server: exec to window
# mapped, exec to fully drawn, CPU time and peak RSS, each program closed with
# WM_DELETE_WINDOW. Measured in two set-ups, one after the other, each on an X
# server of its own:
#   no bus    no D-Bus session bus at all;
#   with bus  a private session bus (dbus-run-session) with the AT-SPI bus
#             started as a desktop session starts it: at-spi-bus-launcher
#             --launch-immediately, its XDG autostart entry. That sets the
#             AT_SPI_BUS property on the root window, and Qt's AT-SPI bridge
#             connects to the bus it names whatever org.a11y.Status IsEnabled
#             says (false here, as by default), so Qt works as on a GNOME,
#             MATE, Xfce or Plasma session on X11.
# In each, warm-up runs first, then RUNS counted runs of each program, taken
# in turn so that drift hits all alike. Every program gets the same
# environment, the clock pinned (libfaketime) to a moment whose reading is the
# one bare Qt shows, so both draw the same two texts. Prints, per set-up,
# min / median / max and the ratios of medians to the bare Qt program.
# Usage: bench/startup/run.sh [RUNS]   (default 20; builds into build/bench)
# Environment: PROGRAMS (default: all), MODES ("nobus bus"), TRIAL=path of
# another tamrivex build, measured as "trial" beside the others.
set -eu
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
cd "$(dirname "$0")/../.."
. tests/e2e/lib.sh
. bench/startup/session.sh
build=build/bench
probe=$build/bench/startup/startup-probe
at_moment=tests/tools/at-moment
# 14:20 UTC on 5 February 2007: verdict 1 and attribute 10, bare Qt's texts.
moment="2007-02-05 14:20:00"

text1="大吉　希望は成就します。しかも、望んだ事は質的にも量的にも時間的にも自分が考えていた以上の成果をもたらします。"
text2="数字は１０、５。人物は老婆、迷いやすい人。方角は東北。身体は胃腸。場所は小川。"

contestant() {
    case $1 in
    tamrivex) echo "$build/window/qt/tamrivex" ;;
    trial) echo "$TRIAL" ;;
    bare-qt) echo "$build/bench/startup/bare-qt" ;;
    xlib-xft) echo "$build/bench/startup/xlib-xft" ;;
    esac
}
run_one() {
    case $1 in
    xmessage)
        "$probe" Orvenza "$at_moment" "$moment" xmessage -title Orvenza \
            -geometry 419x136+145+200 -xrm '*international: true' "$text1
$text2" ;;
    zenity)
        "$probe" Orvenza "$at_moment" "$moment" zenity --info --title=Orvenza --text="$text1
$text2" 2>/dev/null ;;
    yad)
        "$probe" Orvenza "$at_moment" "$moment" yad --title=Orvenza \
            --geometry=419x136+145+200 --text="$text1
$text2" 2>/dev/null ;;
    *)
        "$probe" Orvenza "$at_moment" "$moment" "$(contestant "$1")" 2>/dev/null ;;
    esac
}

# Warm-up, then the counted runs in turn; "NAME MODE figures..." lines.
measure() {
    for name in $names; do
        for _ in $(seq "$warmups"); do run_one "$name" >/dev/null || true; done
    done
    for i in $(seq "$runs"); do
        for name in $names; do
            result=$(run_one "$name") || { echo "$name ($1): run $i failed" >&2; continue; }
            echo "$name $1 $result" >>"$work/results"
        done
    done
}

# The second half of the with-bus set-up, run by dbus-run-session: the AT-SPI
# bus as the session's autostart starts it, then the runs. Whatever the
# session started (the launcher, the accessibility bus, the registry daemon
# it activates) is ended here, before dbus-run-session ends the bus.
if [ "${1:-}" = --in-session ]; then
    runs=$2 warmups=$3 names=$4 work=$5
    start_accessibility_bus
    measure bus
    exit 0
fi

runs=${1:-20}
warmups=3
modes=${MODES:-nobus bus}
names=${PROGRAMS:-tamrivex ${TRIAL:+trial} bare-qt xlib-xft xmessage zenity yad}

scripts/install-deps.sh
# The peers a user would otherwise reach for; benchmark only, not for tests.
for p in zenity yad libxdamage-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$p" >/dev/null
done
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target tamrivex startup-probe bare-qt xlib-xft >/dev/null

# Nothing outside $work: the runtime folder (where the AT-SPI bus puts its
# socket), configuration and caches; no desktop settings of this machine.
work=$(mktemp -d)
trap 'stop_x; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP # so that the EXIT trap runs
mkdir -m 700 "$work/runtime" "$work/config" "$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON \
    QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI WAYLAND_DISPLAY XDG_CURRENT_DESKTOP \
    XDG_SESSION_TYPE DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
: >"$work/results"

for mode in $modes; do
    start_xvfb
    case $mode in
    nobus) measure nobus ;;
    bus)
        dbus-run-session -- sh "$self" --in-session "$runs" "$warmups" "$names" "$work" \
            2>"$work/bus.log" || { cat "$work/bus.log" >&2; exit 1; } ;;
    esac
    stop_x
    # shellcheck disable=SC2034 # read by stop_x
    XVFB_PID= # stopped: not again on exit
done

# Per set-up, program and figure: min, median, max; ratios of medians to bare Qt.
for mode in $modes; do
    case $mode in
    nobus) echo "No session bus ($runs runs each):" ;;
    bus) echo "Session bus with the AT-SPI bus, as a desktop starts it ($runs runs each):" ;;
    esac
    awk -v names="$names" -v mode="$mode" '
function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j > 0 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
$2 == mode { n[$1]++; for (f = 3; f <= 7; f++) v[$1, f, n[$1]] = $f }
END {
    split(names, order, " ")
    printf "| program | runs | mapped ms (min/med/max) | drawn ms (min/med/max) | CPU ms (min/med/max) | peak RSS MiB (med) | mapped / bare Qt | drawn / bare Qt | CPU / bare Qt | RSS / bare Qt | exit |\n"
    printf "|---|---|---|---|---|---|---|---|---|---|---|\n"
    for (k = 1; k in order; k++) {
        p = order[k]; if (!(p in n)) continue
        for (f = 3; f <= 7; f++) {
            delete a; min = 1e18; max = -1e18
            for (i = 1; i <= n[p]; i++) { x = v[p, f, i]; if (f == 6) x /= 1024; a[i] = x; if (x < min) min = x; if (x > max) max = x }
            lo[p, f] = min; hi[p, f] = max; med[p, f] = median(a, n[p])
        }
    }
    b = "bare-qt"
    for (k = 1; k in order; k++) {
        p = order[k]; if (!(p in n)) continue
        printf "| %s | %d | %.1f / %.1f / %.1f | %.1f / %.1f / %.1f | %.1f / %.1f / %.1f | %.1f | %.2f | %.2f | %.2f | %.2f | %s |\n", p, n[p],
            lo[p, 3], med[p, 3], hi[p, 3], lo[p, 4], med[p, 4], hi[p, 4], lo[p, 5], med[p, 5], hi[p, 5], med[p, 6],
            med[p, 3] / med[b, 3], med[p, 4] / med[b, 4], med[p, 5] / med[b, 5], med[p, 6] / med[b, 6],
            (lo[p, 7] == hi[p, 7]) ? lo[p, 7] : lo[p, 7] "-" hi[p, 7]
    }
}' "$work/results"
    echo
done

# The programs written here must end cleanly when closed.
bad=$(awk '($1 == "tamrivex" || $1 == "trial" || $1 == "bare-qt" || $1 == "xlib-xft") && $7 != 0' "$work/results")
[ -z "$bad" ] || { printf 'non-zero exit status after WM_DELETE_WINDOW:\n%s\n' "$bad" >&2; exit 1; }
