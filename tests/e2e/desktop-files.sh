#!/bin/sh
# The desktop entry, the AppStream metainfo and the icons, as the source tree
# holds them and as `cmake --install` stages them.
# Usage: desktop-files.sh BUILD-DIR VERSION
set -eu
build=$1 version=$2
. "$(dirname "$0")/lib.sh"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
id=org.tamrivex.Tamrivex

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null

cd "$stage"
metainfo_file=usr/share/metainfo/$id.metainfo.xml
# AppStream 1.0 asks for a homepage, which the program does not have: there
# that is the metainfo's one complaint, let through by name and nothing else,
# and the package carries a lintian override saying so. Older validators
# (0.16) ask for none, and the package needs no override.
if appstreamcli validate --no-net "$metainfo_file" | grep -q 'url-homepage-missing'; then
    wants_homepage=yes
    homepage=--override=url-homepage-missing=info
    override=./usr/share/lintian/overrides/tamrivex
else
    wants_homepage=no homepage='' override=''
fi
find . -type f | sort >"$stage.list"
want=$(cat <<LIST
./usr/bin/tamrivex
./usr/share/applications/$id.desktop
./usr/share/doc/tamrivex/changelog.gz
./usr/share/doc/tamrivex/copyright
./usr/share/icons/hicolor/128x128/apps/$id.png
./usr/share/icons/hicolor/16x16/apps/$id.png
./usr/share/icons/hicolor/256x256/apps/$id.png
./usr/share/icons/hicolor/32x32/apps/$id.png
./usr/share/icons/hicolor/48x48/apps/$id.png
./usr/share/icons/hicolor/64x64/apps/$id.png
./usr/share/icons/hicolor/scalable/apps/$id.svg
$override
./usr/share/man/ja/man1/tamrivex.1.gz
./usr/share/man/man1/tamrivex.1.gz
./usr/share/metainfo/$id.metainfo.xml
LIST
)
want=$(echo "$want" | sed '/^$/d')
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
# Pedantic: only the hint that the id has capitals may remain, with the
# missing homepage where it is asked for, and where the validator is older
# than the <developer> element, its word that it does not know it.
# shellcheck disable=SC2086 # $homepage: one option or none
metainfo=$(appstreamcli validate --pedantic --no-net $homepage "$metainfo_file") ||
    fail "metainfo: $metainfo"
known='cid-contains-uppercase-letter'
[ "$wants_homepage" = no ] || known="$known\|^I: .*: url-homepage-missing\$"
appstreamcli validate --no-net "$metainfo_file" | grep -q 'unknown-tag developer' &&
    known="$known\|^I: .*: unknown-tag developer\$"
echo "$metainfo" | grep '^[EWIP]:' | grep -v "$known" && fail "metainfo: $metainfo"
if [ -n "$override" ]; then
    # What lintian runs: the override hides nothing but the homepage.
    tree=$(appstreamcli validate-tree --no-net "$homepage" . 2>&1) || fail "metainfo tree: $tree"
    grep -qx 'tamrivex: appstream-metadata-validation-failed' "$override" || fail "override: $(cat "$override")"
fi
grep -q '<developer_name>' "$metainfo_file" && fail "metainfo uses the deprecated developer_name"
tr -d '\n' <"$metainfo_file" | grep -q '<developer id="org.tamrivex">  *<name>The Tamrivex developers</name>  *</developer>' ||
    fail "metainfo names no developer with an id"
grep -q '^GenericName=Fortune$' "usr/share/applications/$id.desktop" || fail "no GenericName"
grep -q '^GenericName\[ja\]=おみくじ$' "usr/share/applications/$id.desktop" || fail "no Japanese GenericName"
# The manual pages render without a warning, in both languages.
for page in usr/share/man/man1/tamrivex.1.gz usr/share/man/ja/man1/tamrivex.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
japanese=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l usr/share/man/ja/man1/tamrivex.1.gz)
echo "$japanese" | grep -q 'ありません' || fail "the Japanese manual page does not render its text"
# Japanese has no spaces between words: none may follow its punctuation, nor
# stand between two kana or kanji.
stray=$(echo "$japanese" | perl -CS -ne 'print "$.: $_" if /[\p{Han}\p{Hiragana}\p{Katakana}、。）」] +[\p{Han}\p{Hiragana}\p{Katakana}「（]/')
[ -z "$stray" ] || fail "stray spaces in the Japanese manual page: $stray"
# It says what the window shows: the desktop's text size (not its size), the
# menu item as the menu names it, the system's local time; and none of the
# stiff or undefined wording it once had.
for phrase in 'デスクトップの文字サイズ' '「コピー(C)」' 'ローカル時刻' 'Esc キー'; do
    echo "$japanese" | grep -qF "$phrase" || fail "the Japanese manual page lacks $phrase"
done
for phrase in 'デスクトップの大きさ' '現地' '属性' '固定の表' '「コピー」'; do
    ! echo "$japanese" | grep -qF "$phrase" || fail "the Japanese manual page still has $phrase"
done
# Launchers show feedback, and the window completes it (tests/e2e/launch.sh).
grep -q '^StartupNotify=true$' "usr/share/applications/$id.desktop" || fail "no StartupNotify"
grep -q "^Icon=$id\$" "usr/share/applications/$id.desktop" || fail "Icon is not $id"
grep -q '^Name=Tamrivex$' "usr/share/applications/$id.desktop" || fail "Name is not Tamrivex"
grep -q '^Comment\[ja\]=' "usr/share/applications/$id.desktop" || fail "no Japanese comment"
grep -q "<release version=\"$version\"" "usr/share/metainfo/$id.metainfo.xml" || fail "no release $version"
for page in usr/share/man/man1/tamrivex.1.gz usr/share/man/ja/man1/tamrivex.1.gz; do
    zcat "$page" | grep -q "^\.TH .*\"Tamrivex $version\"" || fail "$page is not of version $version"
done
echo "staged tree and desktop files valid"
