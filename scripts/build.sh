#!/usr/bin/env bash
# Builds orlith and its tests into ./build (optimised, with line tables).
# With --release it builds only `orlith` itself into ./build-release:
# optimised, without debug information and without the tests, the quick way
# to a working `orlith` (install it with `cmake --install build-release`).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--release" ]; then
  bash scripts/deps.sh --orlith
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORLITH_TESTS=OFF >/dev/null
  cmake --build build-release --target orlith
  exit 0
fi
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DORLITH_WERROR=ON >/dev/null
cmake --build build
