#!/bin/sh
# Builds the Debian package and the Windows ZIP twice from clones of the last
# commit, and compares the results byte for byte: once in one folder as this
# user, under umask 077, in UTC; a few seconds later in another folder as a
# throwaway user of this run's own (made here, removed at the end), under
# umask 002, in Asia/Tokyo. Also checks the modes both builds' packages hold.
# (The release preset's package test builds under the developer's own umask,
# most often 022.) Runs as root (it makes the other user).
# Usage: scripts/reproducible.sh
set -eu
cd "$(dirname "$0")/.."
[ "$(id -u)" = 0 ] || { echo "reproducible.sh: run it as root: the second build is another user's" >&2; exit 1; }
work=$(mktemp -d)
chmod 755 "$work" # the other user reaches its own folder through this one
builder=
# At the end, also on a signal: userdel refuses a user who still runs
# anything, so a build a signal cut short (the user's processes alone) is
# ended first.
cleanup() {
    if [ -n "$builder" ]; then
        pkill -KILL -U "$builder" 2>/dev/null || true
        for _ in $(seq 50); do
            pgrep -U "$builder" >/dev/null || break
            sleep 0.1
        done
        userdel "$builder" 2>/dev/null || echo "reproducible.sh: user $builder could not be removed" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
epoch=$(git log -1 --format=%ct)
# The other user, one of this run's own: runs side by side in one system
# (test-in-debian.sh's, whose PIDs may be alike) never remove each other's.
# useradd refuses a name in use, so a name taken by another run is skipped.
for _ in 1 2 3 4 5; do
    name=tamrivex-repro-$(od -An -N4 -tx4 /dev/urandom | tr -d ' ')
    if useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$name"; then
        builder=$name
        break
    fi
done
[ -n "$builder" ] || { echo "reproducible.sh: could not make a user to build as" >&2; exit 1; }

# The build in a clone, as its user runs it: arguments CLONE UMASK.
# shellcheck disable=SC2016 # expanded by the shell that runs the steps
steps='
set -eu
umask "$2"
cd "$1"
cmake -S . -B build/linux -DBUILD_TESTING=OFF -DTAMRIVEX_BENCH=OFF >/dev/null
cmake --build build/linux -j "$(nproc)" >/dev/null
(cd build/linux && cpack -G DEB >/dev/null)
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DBUILD_TESTING=OFF -DTAMRIVEX_BENCH=OFF >/dev/null
cmake --build build/windows -j "$(nproc)" >/dev/null
(cd build/windows && cpack >/dev/null)
'

# build NAME TZ UMASK [USER]: a clone of the last commit in a folder of its
# own, made under that umask and built and packed there, by USER if given.
build() {
    home="$work/$1"
    src="$home/clone-of-$1"
    mkdir "$home"
    (umask "$3" && git clone -q . "$src")
    if [ -n "${4:-}" ]; then
        chown -R "$4:" "$home"
        # (Waited for, so that a signal's trap runs at once and ends it.)
        setpriv --reuid="$4" --regid="$4" --clear-groups \
            env HOME="$home" USER="$4" LOGNAME="$4" TZ="$2" sh -c "$steps" sh "$src" "$3" &
        wait "$!"
    else
        env HOME="$home" TZ="$2" sh -c "$steps" sh "$src" "$3"
    fi
    cp "$src"/build/linux/tamrivex_*_amd64.deb "$work/$1.tamrivex.deb"
    cp "$src"/build/windows/window/win32/Tamrivex.exe "$work/$1.Tamrivex.exe"
    cp "$src"/build/windows/Tamrivex-*-win64.zip "$work/$1.Tamrivex.zip"
}
build a UTC 077
sleep 2 # another second on the clock
build elsewhere Asia/Tokyo 002 "$builder"

status=0
for f in tamrivex.deb Tamrivex.exe Tamrivex.zip; do
    sha256sum "$work/a.$f" "$work/elsewhere.$f" | sed "s|$work/||"
    cmp -s "$work/a.$f" "$work/elsewhere.$f" || { echo "FAIL: $f differs between the builds"; status=1; }
done

# What each build packed, under umask 077 and 002: folders 0755, files 0644,
# the program 0755, all root's; in the ZIP no owner and no group write.
for build in a elsewhere; do
    modes=$(dpkg-deb -c "$work/$build.tamrivex.deb" | awk '{ print $1, $2, $6 }' |
        grep -v '^drwxr-xr-x root/root \|^-rw-r--r-- root/root \|^-rwxr-xr-x root/root \./usr/bin/tamrivex$' || true)
    [ -z "$modes" ] || { echo "FAIL: the $build build's .deb holds other modes or owners:"; echo "$modes"; status=1; }
    if zipinfo -v "$work/$build.Tamrivex.zip" | grep -q 'Unix UID/GID'; then
        echo "FAIL: the $build build's ZIP records its builder's uid and gid"; status=1
    fi
    zipmodes=$(zipinfo "$work/$build.Tamrivex.zip" | grep -v '^-rw-r--r-- \|^-rwxr-xr-x ' | grep '^[-d]' || true)
    [ -z "$zipmodes" ] || { echo "FAIL: the $build build's ZIP holds other modes: $zipmodes"; status=1; }
done

if [ "$status" != 0 ]; then
    kept=$(mktemp -d /tmp/tamrivex-reproducible.XXXXXX)
    mv "$work"/a.* "$work"/elsewhere.* "$kept"
    echo "Both builds' packages are kept in $kept"
    exit 1
fi
echo "Reproducible: the same bytes from two folders, zones, umasks and users (SOURCE_DATE_EPOCH $epoch)."
