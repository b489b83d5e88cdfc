#!/bin/sh
# Start-up of Tamrivex beside its peers, on a private X server: exec to window
# mapped, exec to fully drawn, CPU time and peak RSS, each program closed with
# WM_DELETE_WINDOW. Warm-up runs first, then RUNS counted runs of each, taken
# in turn so that drift hits all alike. Prints min / median / max and the
# ratio of medians to the bare Qt program.
# Usage: bench/startup/run.sh [RUNS]   (default 20; builds into build/bench)
set -eu
cd "$(dirname "$0")/../.."
. tests/e2e/lib.sh
runs=${1:-20}
warmups=3
build=build/bench

scripts/install-deps.sh
# The peers a user would otherwise reach for; benchmark only, not for tests.
for p in zenity yad libxdamage-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$p" >/dev/null
done
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target tamrivex startup-probe bare-qt xlib-xft >/dev/null

work=$(mktemp -d)
trap 'stop_x; rm -rf "$work"' EXIT
start_xvfb
make_runtime_dir
mv "$XDG_RUNTIME_DIR" "$work/runtime" && XDG_RUNTIME_DIR="$work/runtime"

text1="大吉　希望は成就します。しかも、望んだ事は質的にも量的にも時間的にも自分が考えていた以上の成果をもたらします。"
text2="数字は１０、５。人物は老婆、迷いやすい人。方角は東北。身体は胃腸。場所は小川。"

contestant() {
    case $1 in
    tamrivex) echo "$build/window/qt/tamrivex" ;;
    bare-qt) echo "$build/bench/startup/bare-qt" ;;
    xlib-xft) echo "$build/bench/startup/xlib-xft" ;;
    esac
}
run_one() {
    name=$1
    case $name in
    xmessage)
        "$build/bench/startup/startup-probe" Orvenza xmessage -title Orvenza \
            -geometry 419x136+145+200 -xrm '*international: true' "$text1
$text2" ;;
    zenity)
        "$build/bench/startup/startup-probe" Orvenza zenity --info --title=Orvenza \
            --text="$text1
$text2" 2>/dev/null ;;
    yad)
        "$build/bench/startup/startup-probe" Orvenza yad --title=Orvenza --geometry=419x136+145+200 \
            --text="$text1
$text2" 2>/dev/null ;;
    *)
        "$build/bench/startup/startup-probe" Orvenza "$(contestant "$name")" 2>/dev/null ;;
    esac
}

names="tamrivex bare-qt xlib-xft xmessage zenity yad"
for name in $names; do
    for _ in $(seq "$warmups"); do run_one "$name" >/dev/null || true; done
done
for i in $(seq "$runs"); do
    for name in $names; do
        result=$(run_one "$name") || { echo "$name: run $i failed" >&2; continue; }
        echo "$name $result" >>"$work/results"
    done
done

# Per program and figure: min, median, max; ratios of medians to bare Qt.
awk -v names="$names" '
function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j > 0 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{ n[$1]++; for (f = 2; f <= 6; f++) v[$1, f, n[$1]] = $f }
END {
    split("mapped_ms drawn_ms cpu_ms rss_mib", label, " ")
    split(names, order, " ")
    printf "| program | runs | mapped ms (min/med/max) | drawn ms (min/med/max) | CPU ms (med) | peak RSS MiB (med) | drawn / bare Qt | RSS / bare Qt | exit |\n"
    printf "|---|---|---|---|---|---|---|---|---|\n"
    for (k = 1; k in order; k++) {
        p = order[k]; if (!(p in n)) continue
        for (f = 2; f <= 6; f++) {
            delete a; min = 1e18; max = -1e18
            for (i = 1; i <= n[p]; i++) { x = v[p, f, i]; if (f == 5) x /= 1024; a[i] = x; if (x < min) min = x; if (x > max) max = x }
            lo[p, f] = min; hi[p, f] = max; med[p, f] = median(a, n[p])
        }
    }
    for (k = 1; k in order; k++) {
        p = order[k]; if (!(p in n)) continue
        printf "| %s | %d | %.1f / %.1f / %.1f | %.1f / %.1f / %.1f | %.1f | %.1f | %.2f | %.2f | %s |\n", p, n[p],
            lo[p, 2], med[p, 2], hi[p, 2], lo[p, 3], med[p, 3], hi[p, 3], med[p, 4], med[p, 5],
            med[p, 3] / med["bare-qt", 3], med[p, 5] / med["bare-qt", 5], (lo[p, 6] == hi[p, 6]) ? lo[p, 6] : lo[p, 6] "-" hi[p, 6]
    }
}' "$work/results"

# The programs written here must end cleanly when closed.
bad=$(awk '($1 == "tamrivex" || $1 == "bare-qt" || $1 == "xlib-xft") && $6 != 0' "$work/results")
[ -z "$bad" ] || { printf 'non-zero exit status after WM_DELETE_WINDOW:\n%s\n' "$bad" >&2; exit 1; }
