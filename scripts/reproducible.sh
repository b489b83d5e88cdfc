#!/bin/sh
# Builds the Debian package and the Windows ZIP twice, from clones of the
# last commit in two different folders, in two time zones and at two clock times,
# and compares the results byte for byte. Usage: scripts/reproducible.sh
set -eu
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
epoch=$(git log -1 --format=%ct)

# build NAME TZ: a clone of the last commit in a folder of its own, built
# and packed there.
build() {
    src="$work/$1/clone-of-$1"
    git clone -q . "$src"
    (
        cd "$src"
        export TZ=$2
        cmake -S . -B build/linux -DBUILD_TESTING=OFF -DTAMRIVEX_BENCH=OFF >/dev/null
        cmake --build build/linux -j "$(nproc)" >/dev/null
        (cd build/linux && cpack -G DEB >/dev/null)
        cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
            -DBUILD_TESTING=OFF -DTAMRIVEX_BENCH=OFF >/dev/null
        cmake --build build/windows -j "$(nproc)" >/dev/null
        (cd build/windows && cpack >/dev/null)
    )
    cp "$src"/build/linux/tamrivex_*_amd64.deb "$work/$1.tamrivex.deb"
    cp "$src"/build/windows/window/win32/Tamrivex.exe "$work/$1.Tamrivex.exe"
    cp "$src"/build/windows/Tamrivex-*-win64.zip "$work/$1.Tamrivex.zip"
}
build a UTC
sleep 2 # another second on the clock
build elsewhere Asia/Tokyo

status=0
for f in tamrivex.deb Tamrivex.exe Tamrivex.zip; do
    sha256sum "$work/a.$f" "$work/elsewhere.$f" | sed "s|$work/||"
    cmp -s "$work/a.$f" "$work/elsewhere.$f" || { echo "FAIL: $f differs between the builds"; status=1; }
done
[ "$status" = 0 ] && echo "Reproducible: the same bytes from two folders, two zones (SOURCE_DATE_EPOCH $epoch)."
exit $status
