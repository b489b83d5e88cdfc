#!/bin/sh
# The Windows ZIP holds Tamrivex.exe and nothing else.
# Usage: windows-zip.sh BUILD-DIR
set -eu
build=$1
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G ZIP --config "$build/CPackConfig.cmake" >/dev/null)
zip="$work/Tamrivex-1.00-win64.zip"
[ -f "$zip" ] || fail "no $zip"
contents=$(cd "$work" && cmake -E tar tf "$zip")
[ "$contents" = "Tamrivex.exe" ] || fail "the ZIP holds: $contents"
echo "Tamrivex-1.00-win64.zip: $contents, $(stat -c %s "$zip") bytes"
