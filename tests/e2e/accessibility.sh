#!/bin/sh
# The real program as a screen reader meets it over AT-SPI, on a private
# session bus: a dialog named Orvenza whose description is the whole
# fortune, the verdict and then the attributes; its labels with their whole
# texts in the same order, as a reader walks them (Label1 first, though
# Label2 was made first).
# Usage: accessibility.sh PROGRAM X11-HELPER
set -eu
program=$1 X11_HELPER=$2
. "$(dirname "$0")/lib.sh"

if [ -z "${TAMRIVEX_IN_SESSION:-}" ]; then
    start_private_display
    rerun_on_private_bus "$@"
fi

# As when a screen reader runs: Qt's bridge switched on. (Debian's own Python has pyatspi.)
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    sh "$AT_MOMENT" "2007-02-05 14:20:00" "$program" &
pid=$!
seen=$(/usr/bin/python3 - <<'PY'
import sys, time, pyatspi
deadline = time.time() + 20
while time.time() < deadline:
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Tamrivex" and app.childCount:
            window = app[0]
            print("%s|%s|%s" % (window.getRoleName(), window.name, window.description))
            for child in window:
                print("%s|%s" % (child.getRoleName(), child.name))
            sys.exit(0)
    time.sleep(0.2)
sys.exit("no application Tamrivex on the AT-SPI bus")
PY
)
# Closed as a window manager does: the program ends with 0 (in the
# sanitizer build, with no leak at exit).
WID=$(wait_for_window Orvenza) || fail "no window"
PID=$pid
close_and_check
want="dialog|Orvenza|大吉　希望は成就します。しかも、望んだ事は質的にも量的にも時間的にも自分が考えていた以上の成果をもたらします。
数字は１０、５。人物は老婆、迷いやすい人。方角は東北。身体は胃腸。場所は小川。
label|大吉　希望は成就します。しかも、望んだ事は質的にも量的にも時間的にも自分が考えていた以上の成果をもたらします。
label|数字は１０、５。人物は老婆、迷いやすい人。方角は東北。身体は胃腸。場所は小川。"
[ "$seen" = "$want" ] || fail "over AT-SPI: $seen"
echo "over AT-SPI: $(echo "$seen" | head -n 1 | cut -d'|' -f1-2), described by the whole fortune; labels whole"
