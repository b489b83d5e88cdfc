#!/bin/sh
# Sets everything up, builds, and runs every test: once as built for use, once
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

jobs=$(nproc)

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMRIVEX_WERROR=ON -DBUILD_TESTING=ON \
    -DTAMRIVEX_ALL_TESTS=ON -DTAMRIVEX_TEST_PACKAGE=ON -DTAMRIVEX_BENCH=ON
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTAMRIVEX_WERROR=ON \
    -DTAMRIVEX_SANITIZE=ON -DTAMRIVEX_BENCH=OFF -DBUILD_TESTING=ON -DTAMRIVEX_ALL_TESTS=ON
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

# The Windows program, cross-built with MinGW-w64; its tests run under Wine in
# one prefix made for this run (Wine's first start is the slow part).
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wineboot -i 2>/dev/null
wineserver -w # its desktop has no display: let it end before the tests start theirs
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DTAMRIVEX_WERROR=ON -DTAMRIVEX_BENCH=OFF -DBUILD_TESTING=ON \
    -DTAMRIVEX_ALL_TESTS=ON \
    -DTAMRIVEX_X11_HELPER="$PWD/build/release/tests/x11-helper"
cmake --build build/windows -j "$jobs"
ctest --test-dir build/windows --output-on-failure -j "$jobs"
# The engine's GoogleTest suite, built by MinGW-w64 with the posix thread
# model that GoogleTest needs (the program itself has the win32 one).
cmake -S . -B build/windows-gtest -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DTAMRIVEX_MINGW_THREADS=posix -DCMAKE_BUILD_TYPE=Release -DTAMRIVEX_WERROR=ON \
    -DTAMRIVEX_BENCH=OFF -DBUILD_TESTING=ON -DTAMRIVEX_ALL_TESTS=ON
cmake --build build/windows-gtest -j "$jobs" --target engine_tests
ctest --test-dir build/windows-gtest --output-on-failure -R '^engine_tests$'

# A plain build, as the README's package steps make it, needs only a
# compiler, CMake and Qt 6 Widgets: without GoogleTest, Google Benchmark and
# the X11 headers it still builds the program.
cmake -S . -B build/plain -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON >/dev/null
cmake --build build/plain -j "$jobs" --target tamrivex
echo "A plain build without the test libraries: built."

# Two builds of one commit, in other folders, zones and seconds: the same bytes.
scripts/reproducible.sh

echo "All tests passed."
