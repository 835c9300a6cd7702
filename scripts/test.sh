#!/usr/bin/env bash
# Builds everything and runs the whole test suite; fails when any test fails.
# The tests of the components that run threads also run under
# ThreadSanitizer, and the whole suite, end-to-end cases included, under
# AddressSanitizer with UndefinedBehaviorSanitizer (both built with clang),
# as do the fuzz harnesses. The full suite runs too, and last the Windows
# build's tests under wine.
#
# Each build after the first runs beside a test stage that leaves processors
# idle now and then (tests that wait for peers, sleep or run one at a time):
# at a lower priority, so the tests keep the processors they use, with its
# output in a log that is shown when it fails.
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
export -f sanitized_build

# in_background <name> <command>: starts the bash command at a lower
# priority in a process group of its own (ended with this script), its
# output in <name>.log under the folder below. finish <name>: waits for it;
# when it failed, shows its output and fails.
logs=build/ci-logs
mkdir -p "$logs"
declare -A background=()
in_background() {
  setsid nice -n 10 bash -euo pipefail -c "$2" </dev/null >"$logs/$1.log" 2>&1 &
  background[$1]=$!
}
finish() {
  if ! wait "${background[$1]}"; then
    cat "$logs/$1.log"
    echo "FAILED: $1 (its output above, also in $logs/$1.log)" >&2
    return 1
  fi
  unset "background[$1]"
}
trap 'for pid in "${background[@]}"; do kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true; done' EXIT

# sanitizer_targets <components...>: the unit-test executables of those
# components (tests/unit/<component>/<component>_tests).
sanitizer_targets() {
  for component in "$@"; do
    [ -f "tests/unit/$component/CMakeLists.txt" ] && echo "${component}_tests"
  done
}
tsan_targets=$(sanitizer_targets concurrency vm_builtins_ext gui interpreter | tr '\n' ' ')

# The ThreadSanitizer build of the threaded components' tests, beside the
# full suite.
in_background tsan-build "sanitized_build build-tsan thread; cmake --build build-tsan --target $tsan_targets"
ctest --test-dir build --output-on-failure -j "$(nproc)"
finish tsan-build

# The AddressSanitizer build of everything, beside those tests (one process
# at a time).
in_background asan-build "sanitized_build build-asan address; cmake --build build-asan"
echo "== thread sanitizer: $tsan_targets"
for t in $tsan_targets; do
  "build-tsan/tests/unit/${t%_tests}/$t" --gtest_brief=1
done
finish asan-build

# The C runtime's own harness (tests/unit/native/harness, in the full suite
# above) builds a sanitized copy of the hosted runtime too. That copy runs on
# the C allocator (OL_NO_GC), not on the garbage collector of the native
# programs: the address sanitizer checks only the blocks the C allocator
# hands out, and the collector's memory is pages of its own.

# The Windows build (mingw-w64), beside the whole suite under
# AddressSanitizer, but for the tests labelled uninstrumented (their subject
# is C built by the system's compiler, run the same in the full suite), and
# the fuzz harnesses.
in_background windows-build "bash scripts/build-windows.sh"
echo "== address sanitizer: the whole suite"
if ! ctest --test-dir build-asan --output-on-failure -j "$(nproc)" -LE uninstrumented >build-asan/suite.log 2>&1; then
  cat build-asan/suite.log
  exit 1
fi
grep 'tests passed' build-asan/suite.log
bash tests/fuzz/run_fuzzers.sh build-asan
finish windows-build

# The Windows build's unit tests, the end-to-end suite and the installer's
# window, under wine.
bash scripts/build-windows.sh --test
