#!/usr/bin/env python3
"""Text keys a program reads from a file, flooded and random: 256-byte keys
that all share the C++ library's std::hash value (made by the test tool
orlith_hash_flood, tests/tools/hash_flood.h) against random keys of the same
length and alphabet, the first half stored in a map, each looked up, the
second half asked for (bench/text_keys/text_keys.ol). Candidates: orlith run
(the machine) and the interpreter (orlith_interp_run beside orlith), an
earlier build of both (--baseline), and Lua 5.4 on the same files
(text_keys.lua). Interleaved rounds as in run_compare.py, processor time,
median with the spread (slowest / fastest); --callgrind adds the machine's
instruction counts (valgrind --tool=callgrind, one run each).

    python3 bench/text_keys.py --orlith build/orlith --flood build/orlith_hash_flood \\
        --baseline BEFORE/orlith --keys 32768 --runs 3
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from run_compare import fmt_timing, interleaved  # noqa: E402

PROGRAM = HERE / "text_keys" / "text_keys.ol"
LUA_PROGRAM = HERE / "text_keys" / "text_keys.lua"


def instructions(command):
    """The instructions callgrind counts for one run of `command`."""
    with tempfile.TemporaryDirectory() as scratch:
        done = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={scratch}/out"] + command,
                              capture_output=True, text=True)
        found = re.search(r"Collected : (\d+)", done.stderr)
        return int(found.group(1)) if found else None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--orlith", required=True)
    parser.add_argument("--flood", required=True, help="orlith_hash_flood")
    parser.add_argument("--baseline", help="an earlier orlith")
    parser.add_argument("--keys", type=int, default=32768, help="keys in each file (half stored)")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--callgrind", action="store_true")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        files = {"flooded": os.path.join(folder, "flooded.txt"), "random": os.path.join(folder, "random.txt")}
        subprocess.run([args.flood, str(args.keys), "256", "68", files["flooded"]], check=True)
        printable = bytes(0x21 + b * 94 // 256 for b in range(256))
        rng = random.Random(68)
        with open(files["random"], "wb") as f:
            for _ in range(args.keys):
                f.write(rng.randbytes(256).translate(printable) + b"\n")
        builds = [("", args.orlith)] + ([(" before", args.baseline)] if args.baseline else [])
        commands = {}
        for kind, path in files.items():
            for label, orlith in builds:
                commands[(kind, "machine" + label)] = [orlith, "run", str(PROGRAM), path]
                interp = Path(orlith).resolve().parent / "orlith_interp_run"
                if interp.exists():
                    commands[(kind, "interp" + label)] = [str(interp), "run", str(PROGRAM), path]
            if shutil.which("lua5.4"):
                commands[(kind, "lua5.4")] = ["lua5.4", str(LUA_PROGRAM), path]
        print(f"load average before: {os.getloadavg()}", file=sys.stderr)
        timings = interleaved(commands, args.runs, "cpu", progress=sys.stderr)
        print(f"load average after: {os.getloadavg()}", file=sys.stderr)
        counts = {}
        if args.callgrind:
            for key, command in commands.items():
                if key[1].startswith("machine"):
                    counts[key] = instructions(command)
        candidates = list(dict.fromkeys(c for _, c in commands))
        print("| keys | " + " | ".join(candidates) + " |")
        print("|---|" + "---:|" * len(candidates))
        for kind in files:
            cells = [fmt_timing(timings.get((kind, c))) for c in candidates]
            print(f"| {kind} | " + " | ".join(cells) + " |")
        for kind in files:
            outputs = {timings[(kind, c)].output for c in candidates if (kind, c) in timings}
            if len(outputs) != 1:
                print(f"warning: the {kind} outputs differ: {outputs}", file=sys.stderr)
        for key, count in counts.items():
            print(f"instructions, {key[1]}, {key[0]} keys: {count:,}" if count else f"{key}: no count")


if __name__ == "__main__":
    main()
