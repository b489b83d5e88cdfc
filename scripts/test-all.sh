#!/bin/sh
# Sets everything up, builds, and runs every test: the builds are the presets
# of CMakePresets.json (release, sanitize, windows, windows-gtest, plain),
# each in build/<preset>; then the reproducibility check.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

# The shell scripts first: quick, and a fault there would spoil a test's verdict.
shellcheck --external-sources --source-path=SCRIPTDIR scripts/*.sh tests/e2e/*.sh \
    tests/tools/at-moment tests/tools/make-locales.sh
echo "shellcheck: no notices in scripts/ and tests/"

# Builds take one job a core; tests run CTEST_PARALLEL_LEVEL at once (CTest's
# own variable) where it is set, so that a run at 2 and one at 15 at a time
# can be made on any machine, else one a core.
jobs=$(nproc)
tests_at_once=${CTEST_PARALLEL_LEVEL:-$jobs}
case $tests_at_once in
'' | *[!0-9]* | 0*) echo "test-all.sh: CTEST_PARALLEL_LEVEL is not a count of tests: $tests_at_once" >&2; exit 2 ;;
esac
echo "Tests run $tests_at_once at once, builds $jobs jobs at once."

# preset NAME: configure, build and test one preset.
preset() {
    cmake --preset "$1"
    cmake --build --preset "$1" -j "$jobs"
    ctest --preset "$1" -j "$tests_at_once"
}

# As built for use, with the package test and the benchmarks.
preset release
# Under AddressSanitizer and UndefinedBehaviorSanitizer.
preset sanitize

# The Windows program, cross-built with MinGW-w64; its tests run under Wine in
# one prefix made for this run (Wine's first start is the slow part). No
# menu entries or file associations in the home folder (winemenubuilder).
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wineboot -i 2>/dev/null
wineserver -w # its desktop has no display: let it end before the tests start theirs
# (Its window test takes the release build's x11-helper.)
preset windows
# The GoogleTest suite (engine, layout, scale), built by MinGW-w64 with the posix thread
# model that GoogleTest needs (the program itself has the win32 one).
preset windows-gtest

# A plain build, as the README's package steps make it, needs only a
# compiler, CMake and Qt 6 Widgets: without GoogleTest, Google Benchmark and
# the X11 headers it still builds the program.
cmake --preset plain >/dev/null
cmake --build --preset plain -j "$jobs"
echo "A plain build without the test libraries: built."

# Two builds of one commit, in other folders, zones, umasks, users and
# seconds: the same bytes.
scripts/reproducible.sh

echo "All tests passed."
