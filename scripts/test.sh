#!/usr/bin/env bash
# Builds everything and runs the whole test suite; fails when any test fails.
# The tests of the components that run threads also run under
# ThreadSanitizer, and the whole suite, end-to-end cases included, under
# AddressSanitizer with UndefinedBehaviorSanitizer (both built with clang),
# as do the fuzz harnesses. The full suite runs too, and last the Windows
# build's tests under wine.
#
# The builds after the first run one after another in the background from
# the start of the full suite on (ThreadSanitizer, AddressSanitizer, then
# Windows), at a lower priority, so the tests keep the processors they use
# and the builds take the time the tests leave idle (tests that wait for
# peers, sleep or run one at a time); each test stage waits only for the
# build it needs. Their output is in a log shown when one fails.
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
# output in <name>.log under the folder below. The command marks each step
# done with `reached <step>`. await <name> <step>: waits until the command
# has reached that step; when it failed first, shows its output and fails.
logs=build/ci-logs
rm -rf "$logs"
mkdir -p "$logs"
declare -A background=()
in_background() {
  setsid nice -n 10 bash -euo pipefail -c "reached() { touch '$logs/$1.'\"\$1\"; }; $2" \
    </dev/null >"$logs/$1.log" 2>&1 &
  background[$1]=$!
}
await() {
  while [ ! -e "$logs/$1.$2" ]; do
    if ! kill -0 "${background[$1]}" 2>/dev/null; then
      if [ -e "$logs/$1.$2" ]; then break; fi
      wait "${background[$1]}" || true
      cat "$logs/$1.log"
      echo "FAILED: $1 before $2 (its output above, also in $logs/$1.log)" >&2
      return 1
    fi
    sleep 1
  done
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

# The ThreadSanitizer build of the threaded components' tests, the
# AddressSanitizer build of everything and the Windows build (mingw-w64),
# beside the full suite and the test stages after it.
in_background builds "
  sanitized_build build-tsan thread; cmake --build build-tsan --target $tsan_targets; reached tsan
  sanitized_build build-asan address; cmake --build build-asan; reached asan
  bash scripts/build-windows.sh; reached windows"
ctest --test-dir build --output-on-failure -j "$(nproc)"

# The threaded tests under ThreadSanitizer (one process at a time).
await builds tsan
echo "== thread sanitizer: $tsan_targets"
for t in $tsan_targets; do
  "build-tsan/tests/unit/${t%_tests}/$t" --gtest_brief=1
done
await builds asan

# The C runtime's own harness (tests/unit/native/harness, in the full suite
# above) builds a sanitized copy of the hosted runtime too. That copy runs on
# the C allocator (OL_NO_GC), not on the garbage collector of the native
# programs: the address sanitizer checks only the blocks the C allocator
# hands out, and the collector's memory is pages of its own.

# The whole suite under AddressSanitizer, but for the tests labelled
# uninstrumented (their subject is C built by the system's compiler, run the
# same in the full suite) or workload (the memory workloads: what memory a
# long run keeps, which the sanitizer hides), and the fuzz harnesses.
echo "== address sanitizer: the whole suite"
if ! ctest --test-dir build-asan --output-on-failure -j "$(nproc)" -LE 'uninstrumented|workload' >build-asan/suite.log 2>&1; then
  cat build-asan/suite.log
  exit 1
fi
grep 'tests passed' build-asan/suite.log
bash tests/fuzz/run_fuzzers.sh build-asan
await builds windows

# The Windows build's unit tests, the end-to-end suite and the installer's
# window, under wine.
bash scripts/build-windows.sh --test
