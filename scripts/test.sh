#!/usr/bin/env bash
# Builds everything and runs the whole test suite; fails when any test fails.
# The tests of the components that run threads also run under
# ThreadSanitizer, and the whole suite, end-to-end cases included, under
# AddressSanitizer with UndefinedBehaviorSanitizer (both built with clang),
# as do the fuzz harnesses. Then the full suite runs, and last the Windows
# build's tests under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

# sanitized_build <build folder> <sanitizer> [cmake options...]: configures a
# clang build under the sanitizer, optimised a little so that deep recursion
# fits the stack, with line tables only as debug information (what the
# sanitizers' reports need). The address build also checks undefined
# behaviour and holds the fuzz harnesses; it runs each unit-test executable
# as one test, since starting a sanitized process costs more than most cases.
sanitized_build() {
  local dir=$1 sanitizer=$2
  shift 2
  if [ "$sanitizer" = address ]; then
    sanitizer=address,undefined
    set -- -DORLITH_FUZZ=ON -DORLITH_TEST_EACH_CASE=OFF "$@"
  fi
  # A folder configured with another compiler starts afresh.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only -O1" -DORLITH_WERROR=ON \
    -DORLITH_SANITIZE="$sanitizer" "$@" >/dev/null
}

# sanitizer_job <build folder> <sanitizer> <components...>: builds and runs
# tests/unit/<component>'s <component>_tests executable under the sanitizer.
sanitizer_job() {
  local dir=$1 sanitizer=$2
  shift 2
  local targets=()
  for component in "$@"; do
    [ -f "tests/unit/$component/CMakeLists.txt" ] && targets+=("${component}_tests")
  done
  [ ${#targets[@]} -gt 0 ] || return 0
  echo "== ${sanitizer} sanitizer: ${targets[*]}"
  sanitized_build "$dir" "$sanitizer"
  cmake --build "$dir" --target "${targets[@]}" >/dev/null
  for t in "${targets[@]}"; do
    "$dir/tests/unit/${t%_tests}/$t" --gtest_brief=1
  done
}
sanitizer_job build-tsan thread concurrency vm_builtins_ext gui interpreter

# The C runtime's own harness (tests/unit/native/harness, in the full suite
# below) builds a sanitized copy of the hosted runtime too. That copy runs on
# the C allocator (OL_NO_GC), not on the garbage collector of the native
# programs: the address sanitizer checks only the blocks the C allocator
# hands out, and the collector's memory is pages of its own.

# sanitizer_suite <build folder>: builds everything under AddressSanitizer
# and runs the whole suite there, unit tests and end-to-end cases, but for
# the tests labelled uninstrumented (their subject is C built by the system's
# compiler, run the same in the full suite below).
sanitizer_suite() {
  local dir=$1
  echo "== address sanitizer: the whole suite"
  sanitized_build "$dir" address
  cmake --build "$dir" >/dev/null
  if ! ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" -LE uninstrumented >"$dir/suite.log" 2>&1; then
    cat "$dir/suite.log"
    return 1
  fi
  grep 'tests passed' "$dir/suite.log"
}
sanitizer_suite build-asan
bash tests/fuzz/run_fuzzers.sh build-asan

ctest --test-dir build --output-on-failure -j "$(nproc)"

# The Windows build (mingw-w64) with its unit tests, the end-to-end suite and
# the installer's window, under wine.
bash scripts/build-windows.sh --test
