#!/usr/bin/env python3
"""Text sums of a 100 KB text and short parts (`base + "r1" + ... +
json_stringify_int(i % 13)`) with chains of 2 to 21 operands, many rounds,
on every engine. A round copies the 100 KB once whatever the chain's
length, and the block it drops is the next round's:

- the rounds fault in (almost) no pages: the run with the rounds takes at
  most one minor page fault per ten rounds more than the run without them
  (the machine once gave the block's pages back to the system and faulted
  them in again every round at some chain lengths: 17 faults a round);
- a chain takes at most four times the processor time of the 2-operand
  sum (and a second whatever that is): a chain once copied its growing text
  once per link, 20 times at 21 operands.

A sanitized build (ORLITH_SANITIZED set) allocates with the sanitizer's own
allocator, which holds freed blocks back on purpose: there the page faults
are not counted.

Usage: text_sums.py --orlith ORLITH --interp INTERP_RUN"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile

ROUNDS = 3000
LENGTHS = (2, 4, 8, 12, 21)
FAULTS_PER_ROUND = 0.1
TIMES = 4
FLOOR = 1.0
HARD_LIMIT = 300
FAILURES = []
SANITIZED = bool(os.environ.get("ORLITH_SANITIZED"))


def source(length):
    parts = [f'"r{k}"' for k in range(1, length - 1)]
    chain = " + ".join(["base"] + parts + ["json_stringify_int(i % 13)"])
    line = "0123456789" * 10
    return ("fn main() -> Int:\n    let rounds = io_read_int()\n    let base = \"\"\n"
            f"    for k in range(1000):\n        base = base + \"{line}\"\n"
            "    let total = 0\n    for i in range(rounds):\n"
            f"        let d = {chain}\n        total = total + len(d)\n"
            "    print(total)\n    return 0\n")


def expected(length, rounds):
    parts = sum(len(f"r{k}") for k in range(1, length - 1))
    digits = sum(len(str(i % 13)) for i in range(rounds))
    return f"{rounds * (100_000 + parts) + digits}\n"


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL: " + what, file=sys.stderr)


def run(command, rounds, what):
    """(output, processor seconds, minor faults) of one run; None when it failed."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    try:
        result = subprocess.run(command, input=f"{rounds}\n", capture_output=True, text=True, timeout=HARD_LIMIT)
    except subprocess.TimeoutExpired:
        check(False, f"{what}: still running after {HARD_LIMIT} s")
        return None
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if result.returncode != 0 or result.stderr:
        check(False, f"{what}: status {result.returncode}, errors {result.stderr!r}")
        return None
    seconds = (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)
    return result.stdout, seconds, after.ru_minflt - before.ru_minflt


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orlith", required=True)
    parser.add_argument("--interp", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        commands = {}
        for length in LENGTHS:
            path = os.path.join(folder, f"sum{length}.ol")
            with open(path, "w") as f:
                f.write(source(length))
            exe = os.path.join(folder, f"sum{length}")
            built = subprocess.run([args.orlith, "compile", path, "-o", exe], capture_output=True, text=True)
            check(built.returncode == 0, f"native build of {length} operands: {built.stderr.strip()}")
            commands[length] = {"vm": [args.orlith, "run", path], "interp": [args.interp, "run", path]}
            if built.returncode == 0:
                commands[length]["native"] = [exe]
        for engine in ("vm", "interp", "native"):
            seconds = {}
            for length in LENGTHS:
                command = commands[length].get(engine)
                if command is None:
                    continue
                what = f"{engine}, {length} operands"
                empty = run(command, 0, what + ", no rounds")
                full = run(command, ROUNDS, what)
                if empty is None or full is None:
                    continue
                check(full[0] == expected(length, ROUNDS), f"{what}: output {full[0]!r}")
                faults = full[2] - empty[2]
                check(SANITIZED or faults <= FAULTS_PER_ROUND * ROUNDS,
                      f"{what}: {faults} page faults in {ROUNDS} rounds (at most {FAULTS_PER_ROUND * ROUNDS:.0f})")
                seconds[length] = full[1]
            if LENGTHS[0] not in seconds:
                continue
            bound = max(FLOOR, TIMES * seconds[LENGTHS[0]])
            for length, taken in seconds.items():
                check(taken <= bound, f"{engine}, {length} operands: {taken:.2f} s of processor time, "
                                      f"{LENGTHS[0]} operands {seconds[LENGTHS[0]]:.2f} s (bound {bound:.2f} s)")
    if FAILURES:
        print(f"{len(FAILURES)} failure(s)", file=sys.stderr)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
