#!/usr/bin/env bash
# run_fuzzers.sh BUILD_DIR: runs each fuzz harness of BUILD_DIR (configured
# with ORLITH_FUZZ=ON) for a bounded number of inputs from a fixed seed, all
# harnesses at once, each seeded from the end-to-end cases. Fails when any
# harness finds a fault; the input that found it is kept as
# BUILD_DIR/tests/fuzz/<harness>-crash-... for replay (`<harness>_fuzz FILE`).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "$1" && pwd)
# Inputs per harness (about 15 s each on an idle 8-core machine), times
# ORLITH_FUZZ_SCALE; ORLITH_FUZZ_SECONDS bounds each run on a slow machine.
declare -A runs=([source]=12000 [image]=80000 [json]=500000 [manifest]=400000)
scale=${ORLITH_FUZZ_SCALE:-1}
seconds=${ORLITH_FUZZ_SECONDS:-30}
harnesses=(source image json manifest)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for h in "${harnesses[@]}"; do mkdir -p "$work/$h/seeds" "$work/$h/found"; done

# Seeds: every case program; the images of the language and program cases
# and the images among the cases; every manifest; the JSON texts the cases
# hand to the json_ built-ins.
n=0
while IFS= read -r -d '' f; do cp "$f" "$work/source/seeds/$((n += 1)).ol"; done \
  < <(find tests/e2e -name '*.ol' -type f -print0)
mkdir -p "$work/programs"
cp tests/e2e/language/*.ol tests/e2e/programs/*.ol "$work/programs/"
for f in "$work"/programs/*.ol; do
  "$build/orlith" build "$f" >/dev/null 2>&1 || true
done
find "$work/programs" tests/e2e -name '*.olbc' -type f -exec cp -t "$work/image/seeds" {} +
n=0
while IFS= read -r -d '' f; do cp "$f" "$work/manifest/seeds/$((n += 1)).toml"; done \
  < <(find tests/e2e -name orlith.toml -type f -print0)
find tests/e2e -name '*.ol' -type f -exec cat {} + | python3 -c '
import json, re, sys
texts = {m for m in re.findall(r"json_\w+\((\"(?:[^\"\\]|\\.)*\")", sys.stdin.read())}
for i, literal in enumerate(sorted(texts)):
    try:
        text = json.loads(literal)
    except ValueError:
        continue
    with open(f"{sys.argv[1]}/{i}.json", "w", encoding="utf-8") as f:
        f.write(text)
' "$work/json/seeds"

# A generated program may ask for any amount of memory. Past a small ceiling
# a request fails as it would on a machine without that much memory (the
# machine reports "Out of memory" to the program; see throwing_new.cpp), so
# neither the memory nor the time one input takes can grow far.
export ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=64
pids=()
for h in "${harnesses[@]}"; do
  "$build/tests/fuzz/${h}_fuzz" -seed=1 -runs="$((runs[$h] * scale))" -max_total_time="$seconds" -timeout=60 \
    -rss_limit_mb=2048 -artifact_prefix="$build/tests/fuzz/$h-" "$work/$h/found" "$work/$h/seeds" \
    >"$work/$h.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!harnesses[@]}"; do
  h=${harnesses[$i]}
  seeds=$(find "$work/$h/seeds" -type f | wc -l)
  if wait "${pids[$i]}"; then
    echo "fuzz $h: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$work/$h.log" || echo done) from $seeds seeds, no fault"
  else
    failed=1
    echo "FAIL fuzz $h (from $seeds seeds):"
    tail -n 60 "$work/$h.log"
  fi
done
exit $failed
