#!/usr/bin/env bash
# Builds everything and runs the whole test suite; fails when any test fails.
# The tests of the components that take outside input or run threads also
# run under AddressSanitizer and ThreadSanitizer; the full suite runs last so
# its summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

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
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORLITH_SANITIZE="$sanitizer" >/dev/null
  cmake --build "$dir" --target "${targets[@]}" >/dev/null
  for t in "${targets[@]}"; do
    "$dir/tests/unit/${t%_tests}/$t" --gtest_brief=1
  done
}
sanitizer_job build-asan address vm bytecode json lexer parser loader manifest net pelloc tar lockfile registry gui interpreter lsp formatter
sanitizer_job build-tsan thread concurrency vm_builtins_ext gui interpreter

ctest --test-dir build --output-on-failure -j "$(nproc)"
