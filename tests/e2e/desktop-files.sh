#!/bin/sh
# The desktop entry, the AppStream metainfo and the icons, as the source tree
# holds them and as `cmake --install` stages them.
# Usage: desktop-files.sh SOURCE-DIR BUILD-DIR
set -eu
src=$1 build=$2
. "$(dirname "$0")/lib.sh"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
id=org.tamrivex.Tamrivex

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null

cd "$stage"
find . -type f | sort >"$stage.list"
want=$(cat <<LIST
./usr/bin/tamrivex
./usr/share/applications/$id.desktop
./usr/share/icons/hicolor/128x128/apps/$id.png
./usr/share/icons/hicolor/16x16/apps/$id.png
./usr/share/icons/hicolor/256x256/apps/$id.png
./usr/share/icons/hicolor/32x32/apps/$id.png
./usr/share/icons/hicolor/48x48/apps/$id.png
./usr/share/icons/hicolor/64x64/apps/$id.png
./usr/share/icons/hicolor/scalable/apps/$id.svg
./usr/share/metainfo/$id.metainfo.xml
LIST
)
[ "$(cat "$stage.list")" = "$want" ] || { diff "$stage.list" - <<EOF2 || true
$want
EOF2
    fail "the staged tree differs"; }
rm -f "$stage.list"

for size in 16 32 48 64 128 256; do
    [ "$(identify -format '%wx%h' "usr/share/icons/hicolor/${size}x$size/apps/$id.png")" = "${size}x$size" ] ||
        fail "the ${size}x$size icon has another size"
done

desktop-file-validate "usr/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "usr/share/metainfo/$id.metainfo.xml" || fail "metainfo"
grep -q "^Icon=$id\$" "usr/share/applications/$id.desktop" || fail "Icon is not $id"
grep -q '^Name=Tamrivex$' "usr/share/applications/$id.desktop" || fail "Name is not Tamrivex"
grep -q '^Comment\[ja\]=' "usr/share/applications/$id.desktop" || fail "no Japanese comment"
grep -q '<release version="1.00"' "usr/share/metainfo/$id.metainfo.xml" || fail "no release 1.00"
echo "staged tree and desktop files valid"
