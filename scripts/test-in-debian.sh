#!/bin/sh
# Runs the test command (or the command given) on a clone of this checkout's
# commit inside a Debian system of another release, as root:
#
#   scripts/test-in-debian.sh trixie|bookworm [command ...]
#
# The system is made once with mmdebstrap from the Debian archive and kept
# outside the repository (TAMRIVEX_ROOTS, default /var/cache/tamrivex) for
# later runs; the clone goes to /root/tamrivex in it (TAMRIVEX_CLONE names
# another, for runs side by side). One left half-made, or whose packages dpkg finds broken, is
# made again. Everything runs in namespaces of its own: the mounts go when
# it ends, and so does every process it started (X servers, buses, Wine);
# its network is its own but for installing packages, so its displays never
# meet the host's. The host keeps nothing but the kept system.
set -eu

# (Run by itself, in the namespaces made below: mounts the host's devices and
# kernel views into the system, a /tmp of its own, and runs the command in
# the clone with a clean environment.)
if [ "${1:-}" = --inside ]; then
    network=$2 root=$3 clone=$4
    shift 4
    [ "$network" = host ] || ip link set lo up
    mount --rbind /dev "$root/dev"
    mount --rbind /sys "$root/sys"
    mount -t proc proc "$root/proc"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # shellcheck disable=SC2016 # expanded by the shell in the system
    exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        TERM="${TERM:-dumb}" sh -c 'cd "$0" && exec "$@"' "$clone" "$@"
fi
self=$(realpath "$0")
cd "$(dirname "$self")/.."

release=${1:?usage: $0 trixie|bookworm [command ...]}
shift
[ $# -gt 0 ] || set -- scripts/test-all.sh
case $release in
trixie | bookworm) ;;
*) echo "$0: no such release here: $release (trixie or bookworm)" >&2; exit 2 ;;
esac
[ "$(id -u)" = 0 ] || { echo "$0: must run as root (chroot, mounts)" >&2; exit 2; }

roots=${TAMRIVEX_ROOTS:-/var/cache/tamrivex}
root=$roots/debian-$release
clone=${TAMRIVEX_CLONE:-/root/tamrivex}
made=$root/.tamrivex-made # written last, so a half-made system has none
commit=$(git rev-parse HEAD)

command -v mmdebstrap >/dev/null || {
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap
}

sound() {
    [ -f "$made" ] && [ -z "$(chroot "$root" dpkg --audit 2>&1)" ]
}
if ! sound; then
    echo "Making a Debian $release system in $root"
    rm -rf "$root"
    mkdir -p "$roots"
    # The smallest system apt runs on, with the release's updates and
    # security archive: the test command installs the rest itself, as on a
    # fresh machine.
    archive=http://deb.debian.org
    mmdebstrap --quiet --variant=minbase "$release" "$root" \
        "deb $archive/debian $release main" \
        "deb $archive/debian $release-updates main" \
        "deb $archive/debian-security $release-security main"
    touch "$made"
fi

# A clone of the commit, made anew each run: the tests' builds start clean.
rm -rf "${root:?}$clone"
git clone --quiet --no-hardlinks "$PWD" "$root$clone"
git -C "$root$clone" checkout --quiet --detach "$commit"

# Packages installed with the host's network; then the command with no
# network but a loopback of its own, its processes ended with it.
unshare --mount --propagation private "$self" --inside host "$root" "$clone" scripts/install-deps.sh test
unshare --mount --pid --net --fork --propagation private "$self" --inside none "$root" "$clone" "$@"
