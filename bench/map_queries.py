#!/usr/bin/env python3
"""What one look-up of a map costs, a hit against a miss: a Map[Int, Int] of
keys 0..n-1 with every second key removed, then sixteen rounds over i < n
of `map_has` of a kept key (hits, in key order), of a removed key (misses
among the holes' tombstones), of a key beside the stored ones (-1 - i,
misses beside a run), or of kept keys in scattered order (drawn by a
linear congruential generator: hits that find their pairs out of the
cache, as a miss finds its slots), against the same loop with no look-up
(drawing the same keys, for the scattered hits). A query's time is the
program's processor time less the loop's, over 16n queries; the table
gives it in nanoseconds and the ratio of each miss to the scattered hit.
Natively (the executable `orlith compile` builds) and on the machine
(`orlith run`), for --orlith and an earlier build (--baseline), in
interleaved rounds (median).

    python3 bench/map_queries.py --orlith build/orlith --baseline OLD/orlith --runs 5
"""
import argparse
import statistics
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from growth_audit import cpu_run  # noqa: E402

ROUNDS = 16
QUERIES = {
    "loop": "s = s + i % 2",
    "hit": "if map_has(m, i - i % 2 + 1):\n                s = s + 1",
    "miss among holes": "if map_has(m, i - i % 2):\n                s = s + 1",
    "miss beside": "if map_has(m, -1 - i):\n                s = s + 1",
    "hit, scattered": "x = (x * 1103515245 + 12345) % 2147483648\n            let k = x % n\n"
                      "            if map_has(m, k - k % 2 + 1):\n                s = s + 1",
    "loop, scattered": "x = (x * 1103515245 + 12345) % 2147483648\n            let k = x % n\n"
                       "            s = s + k % 2",
}
# What each query's loop is measured against.
LOOPS = {"hit, scattered": "loop, scattered"}


def source(query):
    return ("fn main() -> Int:\n    let n = io_read_int()\n    let m: Map[Int, Int] = {}\n"
            "    for i in range(n):\n        m[i] = i\n    for i in range(0, n, 2):\n        map_remove(m, i)\n"
            f"    let s = 0\n    let x = 12345\n    for r in range({ROUNDS}):\n        for i in range(n):\n            {query}\n"
            "    print(s)\n    return 0\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--orlith", required=True)
    parser.add_argument("--baseline")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--sizes", default="200000,2000000")
    parser.add_argument("--work", default=str(HERE.parent / "build" / "map_queries"))
    args = parser.parse_args()
    work = Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    builds = [("", args.orlith)] + ([(" before", args.baseline)] if args.baseline else [])
    commands = {}
    for q, (name, query) in enumerate(QUERIES.items()):
        path = work / f"query{q}.ol"
        path.write_text(source(query))
        for label, orlith in builds:
            exe = work / f"query{q}{label.strip()}"
            subprocess.run([orlith, "compile", str(path), "-o", str(exe)], check=True, stdout=subprocess.DEVNULL)
            commands[(name, "native" + label)] = [str(exe)]
            commands[(name, "vm" + label)] = [orlith, "run", str(path)]
    sizes = [int(s) for s in args.sizes.split(",")]
    samples = {}
    for r in range(args.runs):
        for n in sizes:
            for key, command in (commands.items() if r % 2 == 0 else reversed(list(commands.items()))):
                samples.setdefault(key + (n,), []).append(cpu_run(command, f"{n}\n", 120))
        print(f"  round {r + 1}/{args.runs} done", file=sys.stderr)
    engines = list(dict.fromkeys(e for _, e in commands))
    print("| engine | n | hit (ns) | hit, scattered (ns) | miss among holes (ns) | miss beside (ns) "
          "| among holes / scattered hit | beside / scattered hit |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    for engine in engines:
        for n in sizes:
            per = {name: (statistics.median(samples[(name, engine, n)])
                          - statistics.median(samples[(LOOPS.get(name, "loop"), engine, n)])) / (ROUNDS * n) * 1e9
                   for name in QUERIES if not name.startswith("loop")}
            far = per["hit, scattered"]
            print(f"| {engine} | {n:,} | {per['hit']:.1f} | {far:.1f} | {per['miss among holes']:.1f} | "
                  f"{per['miss beside']:.1f} | {per['miss among holes'] / far:.2f}x | {per['miss beside'] / far:.2f}x |")


if __name__ == "__main__":
    main()
