#!/bin/sh
# The Windows ZIP holds Tamrivex.exe and its README.txt, in Japanese and
# English, and nothing else.
# Usage: windows-zip.sh BUILD-DIR VERSION
set -eu
build=$1 version=$2
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G ZIP --config "$build/CPackConfig.cmake" >/dev/null)
zip="$work/Tamrivex-$version-win64.zip"
[ -f "$zip" ] || fail "no $zip"
contents=$(cd "$work" && cmake -E tar tf "$zip")
[ "$(echo "$contents" | sort | tr '\n' ' ')" = "README.txt Tamrivex.exe " ] || fail "the ZIP holds: $contents"
(cd "$work" && cmake -E tar xf "$zip" README.txt)
{ grep -q '起動: Tamrivex.exe をダブルクリック' "$work/README.txt" && grep -q 'To start it: double-click' "$work/README.txt" &&
    grep -q '^Copyright 2026 The Tamrivex developers' "$work/README.txt"; } || fail "README.txt: $(cat "$work/README.txt")"
echo "$(basename "$zip"): $(echo "$contents" | tr '\n' ' ')$(stat -c %s "$zip") bytes"
