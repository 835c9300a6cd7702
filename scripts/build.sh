#!/usr/bin/env bash
# Builds orlith and its tests into ./build (Release with debug info).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DORLITH_WERROR=ON >/dev/null
cmake --build build
