#!/usr/bin/env python3
"""What a call and its return cost, in machine instructions, on the VM and on
Lua 5.4: the same program with and without its calls, counted by callgrind.

    python3 bench/call_cost.py --orlith build-rel/orlith --baseline /tmp/orlith_before

compare/escape_grid calls `escape` once per point of a 600 x 400 grid;
calls/escape_inline does the same work with the function's body written
where it is called (a `break` where `escape` returns). The difference of
the two counts, divided by the 240,000 calls, is what a call costs: the
arguments put in place, the call, the frame made, the return and the result
handed back. Lua 5.4 runs the twins of both (OP_CALL and OP_RETURN1 and the
moves around them) for reference. Counts are the "Collected" total of the
whole process (valgrind --tool=callgrind); they do not move with the load.
"""

import argparse
import re
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
CALLS = 600 * 400
PAIRS = [("compare/escape_grid", "calls/escape_inline")]


def count(command):
    proc = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", *command],
                          capture_output=True, text=True, check=False)
    found = re.search(r"Collected\s*:\s*(\d+)", proc.stderr)
    if proc.returncode != 0 or not found:
        sys.exit(f"{' '.join(command)} failed:\n{proc.stderr[-2000:]}")
    return int(found.group(1)), proc.stdout.strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--orlith", default=str(HERE.parent / "build" / "orlith"), help="the orlith binary")
    parser.add_argument("--baseline", default=None, help="an earlier orlith, counted too")
    args = parser.parse_args()
    if shutil.which("valgrind") is None:
        sys.exit("valgrind is needed (Debian package valgrind)")

    candidates = [("orlith", [args.orlith, "run"], ".ol")]
    if args.baseline:
        candidates.append(("orlith before", [args.baseline, "run"], ".ol"))
    if shutil.which("lua5.4"):
        candidates.append(("lua5.4", ["lua5.4"], ".lua"))

    print("| candidate | with calls | without | a call and its return |")
    print("|---|---:|---:|---:|")
    for called, inline in PAIRS:
        for name, command, suffix in candidates:
            with_calls, out_a = count([*command, str(HERE / (called + suffix))])
            without, out_b = count([*command, str(HERE / (inline + suffix))])
            if out_a != out_b:
                sys.exit(f"{name}: the two programs print different results ({out_a} and {out_b})")
            per_call = (with_calls - without) / CALLS
            print(f"| {name} | {with_calls / 1e6:,.1f} M | {without / 1e6:,.1f} M | {per_call:.0f} |")


if __name__ == "__main__":
    main()
