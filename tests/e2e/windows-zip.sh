#!/bin/sh
# The Windows ZIP holds Tamrivex.exe and its README.txt, in Japanese and
# English (with what to do about the exe being unsigned), and nothing else;
# beside it, its SHA-256 in the form sha256sum -c reads.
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
# Every line ends in CR LF, the last one included: Notepad before Windows 10
# 1809 shows a text with LF alone as one line.
lines=$(wc -l <"$work/README.txt")
crlf=$(grep -c "$(printf '\r')\$" "$work/README.txt" || true)
{ [ "$lines" -gt 0 ] && [ "$crlf" = "$lines" ] && [ "$(tail -c 2 "$work/README.txt" | od -An -tx1 | tr -d ' ')" = 0d0a ]; } ||
    fail "README.txt: $crlf of its $lines lines end in CR LF"
# Its title names this version; each language names the zip and its
# checksum file as published, and gives the same three ways to check them.
[ "$(head -n 1 "$work/README.txt" | tr -d '\357\273\277\r')" = "Tamrivex $version" ] ||
    fail "README.txt's title: $(head -n 1 "$work/README.txt")"
name=$(basename "$zip")
# check_half LANGUAGE WHERE-THE-FILE-IS TEXT
check_half() {
    for _check in "$2" "Get-FileHash .\\$name -Algorithm SHA256" "certutil -hashfile $name SHA256" \
        "sha256sum -c $name.sha256"; do
        echo "$3" | grep -qF -- "$_check" || fail "README.txt's $1 half lacks: $_check"
    done
}
check_half Japanese "$name.sha256 に" "$(sed -n '/^【日本語】/,/^【English】/p' "$work/README.txt")"
check_half English "$name.sha256, published" "$(sed -n '/^【English】/,$p' "$work/README.txt")"
! grep -n '[<‹][^>›]*[>›]' "$work/README.txt" || fail "README.txt keeps a placeholder"
# What SmartScreen and Smart App Control show, unblocking, the checksum: in both languages.
for line in 'デジタル署名がありません' 'WindowsによってPCが保護されました' 'スマート アプリ コントロール' \
    '「許可する」' 'no digital signature' '"Windows protected your PC"' 'Smart App Control' \
    '"Run anyway"' 'プロパティ' '"Unblock"' 'Get-FileHash' 'certutil -hashfile'; do
    grep -q -- "$line" "$work/README.txt" || fail "README.txt lacks: $line"
done
# CPack's checksum is of the ZIP as published (made again by NormaliseZip.cmake).
sum="$zip.sha256"
[ -f "$sum" ] || fail "no $(basename "$sum")"
[ "$(cat "$sum")" = "$(cd "$work" && sha256sum "$(basename "$zip")")" ] ||
    fail "$(basename "$sum") holds: $(cat "$sum")"
(cd "$work" && sha256sum -c --strict "$(basename "$sum")" >/dev/null) || fail "sha256sum -c refuses $(basename "$sum")"
echo "$(basename "$zip"): $(echo "$contents" | tr '\n' ' ')$(stat -c %s "$zip") bytes; $(basename "$sum"): sha256sum -c accepts it"
