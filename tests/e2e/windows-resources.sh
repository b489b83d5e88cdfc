#!/bin/sh
# Tamrivex.exe's identity, read back with real readers: wrestool and icotool
# (icoutils) for resources, objdump for the import table.
set -eu
exe=$1 numeric=$2 version=$3
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Exactly these resources, all in Japanese (1041 = 0x0411): the icon images
# 30001..30003, icon group 1, the version record and the manifest.
wrestool -l "$exe" | sed 's/ \[.*//' >"$work/list"
cat >"$work/want" <<'LIST'
--type=3 --name=30001 --language=1041
--type=3 --name=30002 --language=1041
--type=3 --name=30003 --language=1041
--type=14 --name=1 --language=1041
--type=16 --name=1 --language=1041
--type=24 --name=1 --language=1041
LIST
diff "$work/want" "$work/list" || fail "unexpected resources"

# The group, written out as an .ico, names the three images at their sizes and depths.
wrestool -x --type=14 --name=1 "$exe" -o "$work/group.ico"
[ "$(icotool -l "$work/group.ico")" = "--icon --index=1 --width=32 --height=32 --bit-depth=1 --palette-size=2
--icon --index=2 --width=32 --height=32 --bit-depth=4 --palette-size=16
--icon --index=3 --width=16 --height=16 --bit-depth=4 --palette-size=16" ] ||
    fail "icon group: $(icotool -l "$work/group.ico")"

# The manifest asks for Common Controls 6 (the tooltip and the message box in
# the system's look).
wrestool -x --raw --type=24 --name=1 "$exe" -o "$work/manifest.xml"
tr -s ' \n' ' ' <"$work/manifest.xml" | grep -q '<dependency> <dependentAssembly> <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0" processorArchitecture="\*" publicKeyToken="6595b64144ccf1df" language="\*"/> </dependentAssembly> </dependency>' ||
    fail "the manifest asks for no Common Controls 6: $(cat "$work/manifest.xml")"

# The version record, decoded field by field.
wrestool -x --raw --type=16 --name=1 "$exe" -o "$work/version.bin"
od -An -v -tx1 "$work/version.bin" | tr -s ' \n' ' ' >"$work/version.hex"
has() { grep -q "$1" "$work/version.hex" || fail "version record lacks $2"; }
# VS_FIXEDFILEINFO: signature, struct version, file and product version (the
# numeric one, as two little-endian words each: major.minor, patch.tweak),
# flags mask 0x3F, flags 0, OS NT Windows32, type application, subtype 0.
word() { printf '%02x %02x %02x %02x' $(( $2 & 255 )) $(( $2 >> 8 )) $(( $1 & 255 )) $(( $1 >> 8 )); }
IFS=. read -r major minor patch tweak <<VERSION
$numeric
VERSION
numbers="$(word "$major" "$minor") $(word "$patch" "${tweak:-0}")"
has "bd 04 ef fe 00 00 01 00 $numbers $numbers 3f 00 00 00 00 00 00 00 04 00 04 00 01 00 00 00 00 00 00 00" "the fixed file info"
# Translation 0x0411, 0x04B0.
has "11 04 b0 04" "the translation"
strings=$(strings -el "$work/version.bin" | tr '\n' '|')
want="VS_VERSION_INFO|StringFileInfo|041104B0|ProductName|Tamrivex|InternalName|Tamrivex|OriginalFilename|Tamrivex.exe|FileVersion|$version|ProductVersion|$version|VarFileInfo|Translation|"
[ "$strings" = "$want" ] || fail "version strings: $strings"

# Only system DLLs are imported: ADVAPI32 for the stack protector's canary,
# OLEACC and OLEAUT32 for what screen readers get; no threads' functions.
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr '[:lower:]' '[:upper:]' | sort | tr '\n' ' ')
[ "$imports" = "ADVAPI32.DLL COMCTL32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL OLEACC.DLL OLEAUT32.DLL USER32.DLL " ] ||
    fail "imports: $imports"
functions=$(x86_64-w64-mingw32-objdump -p "$exe" | grep -o 'SuspendThread\|GetThreadContext\|OpenProcess' || true)
[ -z "$functions" ] || fail "imports $functions: winpthreads is linked in"
# ASLR with high-entropy addresses, and DEP: DllCharacteristics 0x160.
flags=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^DllCharacteristics\s*//p')
[ $(( 0x$flags & 0x160 )) = $(( 0x160 )) ] || fail "DllCharacteristics $flags: no ASLR or DEP"
# Small, as a native program should be: under 100 KiB stripped.
[ "$(stat -c %s "$exe")" -lt 102400 ] || fail "$(stat -c %s "$exe") bytes"
echo "resources and imports as expected; $(stat -c %s "$exe") bytes; imports: $imports"
