#!/usr/bin/env bash
# Cross-builds orlith.exe, orlith_setup.exe and the test executables for
# 64-bit Windows into ./build-windows (mingw-w64, statically linked).
# With --test it then runs the unit tests and the end-to-end suite under wine
# in a throwaway wine prefix that is removed afterwards (CTEST_PARALLEL_LEVEL
# limits the parallel test jobs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# Optimised as the Linux build, without debug information: the static link
# strips it anyway.
cmake -S . -B build-windows -G Ninja -DORLITH_WERROR=ON \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build build-windows
[ "${1:-}" = "--test" ] || exit 0

prefix=$(mktemp -d /tmp/orlith-wine.XXXXXX)
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
# Parallel test jobs: CTEST_PARALLEL_LEVEL, else one per processor.
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# The parallel tests share one persistent wine server (-p: it does not exit
# when idle), so they never see it come and go between them. The prefix is
# set up first, and every process wineboot started has ended before that
# server starts.
wineboot -i >/dev/null 2>&1
wineserver -w 2>/dev/null || true
# Wine's own services start under that server with no output of ours:
# otherwise the first test starts them, they outlive it holding its output
# pipe, and ctest waits for that pipe forever.
wineserver -p
wineboot >/dev/null 2>&1 </dev/null
ctest --test-dir build-windows --output-on-failure -j "$jobs" --timeout 300 -LE window
# The installer's window: its wine programs must open their display inside
# the virtual X server, so they get a server of their own, whose first
# program starts there.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
ctest --test-dir build-windows --output-on-failure -L window
