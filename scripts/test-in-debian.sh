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
# it ends, and so does every process it started (X servers, buses, Wine),
# also when this script is sent SIGTERM, SIGHUP or SIGINT; its network is its
# own but for installing packages, so its displays never meet the host's.
# The host keeps the system and, where it had none, mmdebstrap (installed
# with apt-get, with what it depends on); nothing else on it is changed.
set -eu

# (Run by itself, in the namespaces made below: mounts the host's devices and
# kernel views into the system, a /tmp of its own, and runs the command in
# the clone with a clean environment: of the caller's, CTEST_PARALLEL_LEVEL
# alone, where set.)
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
        TERM="${TERM:-dumb}" ${CTEST_PARALLEL_LEVEL:+CTEST_PARALLEL_LEVEL="$CTEST_PARALLEL_LEVEL"} \
        sh -c 'cd "$0" && exec "$@"' "$clone" "$@"
fi
self=$(realpath "$0")
cd "$(dirname "$self")/.."
exec 3<&0 # the steps' standard input (a background job's would be /dev/null)

release=${1:?usage: $0 trixie|bookworm [command ...]}
shift
[ $# -gt 0 ] || set -- scripts/test-all.sh
case $release in
trixie | bookworm) ;;
*) echo "$0: no such release here: $release (trixie or bookworm)" >&2; exit 2 ;;
esac
[ "$(id -u)" = 0 ] || { echo "$0: must run as root (chroot, mounts)" >&2; exit 2; }

# (Set but empty is refused below, not taken for the default.)
roots=${TAMRIVEX_ROOTS-/var/cache/tamrivex}
root=$roots/debian-$release
clone=${TAMRIVEX_CLONE-/root/tamrivex}
made=$root/.tamrivex-made # written last, so a half-made system has none
commit=$(git rev-parse HEAD)

# Both paths are removed under (rm -rf) and written to as root: refused here,
# before anything is made or removed, unless they are plainly where they
# should be. The clone goes in a folder of its own below /root, /home, /srv
# or /opt of the system (not the system's own folders, nor outside it
# through "..").
refuse() { echo "$0: $*" >&2; exit 2; }
case $roots in
/?*) ;;
*) refuse "TAMRIVEX_ROOTS is not an absolute path: $roots" ;;
esac
case $roots/ in
*/../* | */./*) refuse "TAMRIVEX_ROOTS holds . or ..: $roots" ;;
esac
case $clone/ in
*/../* | */./* | *//*) refuse "TAMRIVEX_CLONE holds ., .. or an empty name: $clone" ;;
esac
case $clone in
/root/?* | /home/?* | /srv/?* | /opt/?*) ;;
*) refuse "TAMRIVEX_CLONE is not a folder below /root, /home, /srv or /opt of the system: $clone" ;;
esac

# A signal ends the step that runs, and the script: a step runs in the
# background so that the trap runs at once (the shell waits for a foreground
# command before it runs a trap). The namespaces' first process, the init of
# the PID namespace, ignores SIGTERM; unshare blocks it. So unshare is killed
# (SIGKILL), which kills that init (--kill-child), and with it the kernel
# ends every process in the namespace; the mounts go with the last of them.
step_pid=
step_signal=TERM
ending() {
    trap '' HUP INT TERM
    if [ -n "$step_pid" ]; then
        kill -s "$step_signal" "$step_pid" 2>/dev/null || true
        wait "$step_pid" 2>/dev/null || true
    fi
    exit "$1"
}
trap 'ending 129' HUP
trap 'ending 130' INT
trap 'ending 143' TERM
# run SIGNAL COMMAND...: runs a step, ended by SIGNAL if this script is.
run() {
    step_signal=$1
    shift
    "$@" <&3 3<&- &
    step_pid=$!
    _status=0
    wait "$step_pid" || _status=$?
    step_pid=
    return "$_status"
}

command -v mmdebstrap >/dev/null || {
    echo "Installing mmdebstrap on this machine (it stays installed)"
    run TERM env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    run TERM env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap
}

sound() {
    [ -f "$made" ] && [ -z "$(chroot "$root" dpkg --audit 2>&1)" ]
}
# Runs side by side share the system (a shared lock, held by every process
# of the run); it is made again only by a run that holds it alone, so one
# run never removes a system another is using, nor takes another's
# half-done package installation for a broken system.
mkdir -p "$roots"
exec 4>>"$roots/debian-$release.lock"
flock -s 4
if ! sound; then
    flock -n -x 4 || refuse "$root is in use by another run and not sound now: not made again under it"
    echo "Making a Debian $release system in $root"
    rm -rf "$root"
    mkdir -p "$roots"
    # The smallest system apt runs on, with the release's updates and
    # security archive: the test command installs the rest itself, as on a
    # fresh machine.
    archive=http://deb.debian.org
    run TERM mmdebstrap --quiet --variant=minbase "$release" "$root" \
        "deb $archive/debian $release main" \
        "deb $archive/debian $release-updates main" \
        "deb $archive/debian-security $release-security main"
    touch "$made"
    flock -s 4
fi

# A clone of the commit, made anew each run: the tests' builds start clean.
# (Where a folder of the system on the way is a link, it could lead out of it.)
case $(realpath -m "$root$clone") in
"$(realpath "$root")"/?*) ;;
*) refuse "TAMRIVEX_CLONE leads out of the system through a link: $clone" ;;
esac
rm -rf "${root:?}$clone"
run TERM git clone --quiet --no-hardlinks "$PWD" "$root$clone"
git -C "$root$clone" checkout --quiet --detach "$commit"

# Packages installed with the host's network; then the command with no
# network but a loopback of its own. Each in a PID namespace: its processes
# end with it.
run KILL unshare --mount --pid --kill-child --propagation private \
    "$self" --inside host "$root" "$clone" scripts/install-deps.sh test
run KILL unshare --mount --pid --net --kill-child --propagation private \
    "$self" --inside none "$root" "$clone" "$@"
