#!/bin/sh
# Without a display the program says so in one line and exits with status 1:
# no abort, no core dump.
set -eu
program=$1
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
ulimit -c unlimited 2>/dev/null || true

for display in "" ":97"; do
    status=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" XDG_RUNTIME_DIR="$work" \
        "$program" >stdout 2>stderr || status=$?
    [ "$status" = 1 ] || fail "DISPLAY='$display': exit status $status, want 1"
    [ "$(wc -l <stderr)" = 1 ] || { cat stderr; fail "DISPLAY='$display': want one line"; }
    grep -q 'no display' stderr || fail "DISPLAY='$display': $(cat stderr)"
    [ ! -s stdout ] || fail "DISPLAY='$display': wrote to standard output"
    ls core* >/dev/null 2>&1 && fail "DISPLAY='$display': core dumped"
    echo "DISPLAY='$display': $(cat stderr)"
done
