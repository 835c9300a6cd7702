#!/usr/bin/env python3
"""Text keys that all share the C++ library's std::hash value, read from a
file into a map on every engine: a program stores half of them, looks each
up and asks for the other half, absent. Before texts were hashed under a
key drawn per process, every such key met every other at one slot, and the
program's time grew with the square of the keys: about 9 s of processor
time for the keys here on the machine, 20 times the same program on random
keys of the same length. Now the flooded keys may take at most ten times
the random keys' processor time (and a few seconds whatever that is): a
bound far above the twice the map is built for, and far below the square.

The keys come from orlith_hash_flood (tests/tools/hash_flood.h, whose
std::hash values the runtime unit tests check). Natively, maps cannot have
text keys: the native check's refusal is the expected answer there, and
should a native build ever take the program, it is held to the same bound.

Usage: flooded_keys.py --orlith ORLITH --interp INTERP_RUN --flood HASH_FLOOD"""
import argparse
import os
import random
import resource
import subprocess
import sys
import tempfile

# Stored and absent keys, 256 bytes each.
KEYS = 32_000
LENGTH = 256
# The flooded keys' processor time may be this many times the random keys'
# and at least FLOOR seconds; a run is stopped after HARD_LIMIT seconds.
TIMES = 10
FLOOR = 5.0
HARD_LIMIT = 300
FAILURES = []

PROGRAM = """fn main() -> Int:
    let lines = str_split(fs_read_to_string("keys.txt"), "\\n")
    let n = (len(lines) - 1) / 2
    let m: Map[String, Int] = {}
    for i in range(n):
        m[lines[i]] = i
    let found = 0
    for i in range(n):
        if map_has(m, lines[i]) and m[lines[i]] == i:
            found = found + 1
    let absent = 0
    for i in range(n, 2 * n):
        if not map_has(m, lines[i]):
            absent = absent + 1
    print(len(m), found, absent)
    return 0
"""


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL: " + what, file=sys.stderr)


def run(command, folder, what):
    """The run's result and the processor time it took; None when it was stopped."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    try:
        result = subprocess.run(command, cwd=folder, capture_output=True, text=True, timeout=HARD_LIMIT)
    except subprocess.TimeoutExpired:
        check(False, f"{what}: still running after {HARD_LIMIT} s")
        return None, None
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return result, (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orlith", required=True)
    parser.add_argument("--interp", required=True)
    parser.add_argument("--flood", required=True)
    args = parser.parse_args()
    # The commands run in the keys' folders.
    args.orlith, args.interp = os.path.abspath(args.orlith), os.path.abspath(args.interp)
    expected = f"{KEYS // 2} {KEYS // 2} {KEYS // 2}\n"
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "flooded.ol"), "w") as f:
            f.write(PROGRAM)
        flooded = os.path.join(folder, "flooded")
        plain = os.path.join(folder, "random")
        os.mkdir(flooded)
        os.mkdir(plain)
        subprocess.run([args.flood, str(KEYS), str(LENGTH), "68", os.path.join(flooded, "keys.txt")], check=True)
        # Random keys of the same length and alphabet, the comparison.
        printable = bytes(0x21 + b * 94 // 256 for b in range(256))
        rng = random.Random(68)
        with open(os.path.join(plain, "keys.txt"), "wb") as f:
            for _ in range(KEYS):
                f.write(rng.randbytes(LENGTH).translate(printable) + b"\n")
        program = os.path.join(folder, "flooded.ol")
        engines = (("vm", [args.orlith, "run", program]), ("interp", [args.interp, "run", program]),
                   ("native", [args.orlith, "run", "-n", program]))
        for engine, command in engines:
            seconds = {}
            for keys in (plain, flooded):
                kind = os.path.basename(keys)
                result, seconds[kind] = run(command, keys, f"{engine}, {kind} keys")
                if result is None:
                    continue
                if engine == "native" and result.returncode == 1 and "a map with String keys" in result.stderr:
                    seconds[kind] = None
                    continue
                check(result.returncode == 0 and result.stdout == expected and result.stderr == "",
                      f"{engine}, {kind} keys: status {result.returncode}, output {result.stdout!r}, "
                      f"errors {result.stderr!r}")
            if seconds.get("random") is not None and seconds.get("flooded") is not None:
                bound = max(FLOOR, TIMES * seconds["random"])
                check(seconds["flooded"] <= bound,
                      f"{engine}: flooded keys took {seconds['flooded']:.2f} s of processor time, random keys "
                      f"{seconds['random']:.2f} s (bound {bound:.2f} s)")
    if FAILURES:
        print(f"{len(FAILURES)} failure(s)", file=sys.stderr)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
