#!/usr/bin/env python3
"""Times counting loops, text and list walks (bench/compare/range_*, text_walk*, list_walk*)
against the same work written with `while` and against Lua 5.4.

    python3 bench/run_loops.py --orlith build-rel/orlith --baseline /tmp/orlith_before --runs 7

Rows: `for i in range(20000000): s = s + i` (range_sum), a 5.4 MB text
walked with `for ch in text` counting vowels (text_walk), a list of
2,000,000 Ints summed ten times with `for x in xs` (list_walk), and a dense
matrix product n = 160 with nested range loops (range_matmul). Each row
runs its candidates: the program under --orlith, the same program under
--baseline (an earlier orlith, "before"), the `while` twin where there is
one (NAME_while.ol), the program on the tree-walking interpreter when
--interp names orlith_interp_run, and NAME.lua under lua5.4. Runs are
interleaved: each round runs every candidate of every row once, in turn
(every other round in the opposite order), so a neighbour that loads the machine for a while slows all of them alike.
A run's time is the processor time (user plus system) of the program, its
memory its peak resident set as GNU time (/usr/bin/time) reports it. The table gives
medians with the spread (slowest run / fastest run) and the ratios of the
--orlith run to the others. Outputs are checked to agree (numbers compared
as numbers, so Lua's 122868.0 matches 122868).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
PROGRAMS = HERE / "compare"
TIME = "/usr/bin/time"  # GNU time, Debian package time

ROWS = [
    ("range_sum", "for i in range(20000000): s = s + i"),
    ("text_walk", "for ch in text, 5.4 MB, counting vowels"),
    ("list_walk", "for x in xs, 2,000,000 Ints ten times, summing"),
    ("range_matmul", "matrix product n = 160, nested range loops"),
]


def run_once(cmd):
    """(processor seconds, peak resident KiB, stdout) of one run. The program
    runs under GNU time, which reports its peak resident set (a child forked
    from this script would count the script's own pages as its peak); the
    processor time is that of GNU time and the program it waited for, as
    wait4 gives it, to the microsecond."""
    with tempfile.NamedTemporaryFile("r") as report:
        proc = subprocess.Popen([TIME, "-f", "%M", "-o", report.name, *cmd], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL)
        out = proc.stdout.read()
        proc.stdout.close()
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode != 0:
            sys.exit(f"{' '.join(map(str, cmd))} failed with status {proc.returncode}")
        rss = report.read().split()[-1]
    return usage.ru_utime + usage.ru_stime, int(rss), out.decode()


def normalized(output):
    words = []
    for word in output.split():
        try:
            words.append(repr(float(word)))
        except ValueError:
            words.append(word)
    return words


def candidates(name, args):
    ol = PROGRAMS / f"{name}.ol"
    found = [("after", [args.orlith, "run", str(ol)])]
    if args.baseline:
        found.append(("before", [args.baseline, "run", str(ol)]))
    twin = PROGRAMS / f"{name}_while.ol"
    if twin.exists():
        found.append(("while", [args.orlith, "run", str(twin)]))
    if args.interp:
        found.append(("interp", [args.interp, "run", str(ol)]))
        if twin.exists():
            found.append(("interp while", [args.interp, "run", str(twin)]))
    lua = shutil.which("lua5.4")
    if lua:
        found.append(("lua5.4", [lua, str(PROGRAMS / f"{name}.lua")]))
    return found


def spread(values):
    return max(values) / min(values) if min(values) > 0 else float("inf")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--orlith", default=str(HERE.parent / "build" / "orlith"))
    parser.add_argument("--baseline", help="an earlier orlith, timed as 'before'")
    parser.add_argument("--interp", help="orlith_interp_run, for the interpreter's columns")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--only", action="append", help="run only this program (repeatable)")
    args = parser.parse_args()

    rows = [(name, title, candidates(name, args)) for name, title in ROWS if not args.only or name in args.only]
    times = {(name, label): [] for name, _, cands in rows for label, _ in cands}
    memory = {key: [] for key in times}
    outputs = {}
    order = [(name, label, cmd) for name, _, cands in rows for label, cmd in cands]
    for r in range(args.runs):
        # Every other round runs backwards, so no candidate always runs
        # right after the same neighbour (a run's place in the round moves
        # its time on a loaded machine).
        for name, label, cmd in (order if r % 2 == 0 else order[::-1]):
            seconds, rss, out = run_once(cmd)
            times[(name, label)].append(seconds)
            memory[(name, label)].append(rss)
            outputs.setdefault(name, {})[label] = normalized(out)

    for name, row in outputs.items():
        reference = row["after"]
        for label, words in row.items():
            if words != reference:
                print(f"warning: {name}: '{label}' printed {words}, 'after' {reference}", file=sys.stderr)

    print(f"load: {os.getloadavg()[0]:.1f} {os.getloadavg()[1]:.1f} {os.getloadavg()[2]:.1f}; {args.runs} rounds")
    print()
    print("| program | candidate | time (median, spread) | peak memory | after / this |")
    print("|---|---|---|---|---|")
    for name, title, cands in rows:
        after = statistics.median(times[(name, "after")])
        for label, _ in cands:
            t = times[(name, label)]
            median = statistics.median(t)
            rss = statistics.median(memory[(name, label)]) / 1024
            ratio = "" if label == "after" else f"{after / median:.2f}x"
            print(f"| {title} | {label} | {median:.3f} s ({spread(t):.2f}) | {rss:.1f} MB | {ratio} |")


if __name__ == "__main__":
    main()
