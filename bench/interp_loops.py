#!/usr/bin/env python3
"""Times the tree-walking interpreter's counting loops and text walks
against the same work written otherwise, in one interleaved run.

    python3 bench/interp_loops.py --interp build-rel/orlith_interp_run
    python3 bench/interp_loops.py --interp build-rel/orlith_interp_run \\
        --baseline before/orlith_interp_run --runs 7

Rows (programs in bench/compare):
- interp_range.ol, a `for i in range(20000000)` sum, against
  interp_range_while.ol, the same sum as a `while` loop, both on the
  interpreter (goal: at most 1.1x, and memory independent of the count);
- interp_text_walk.ol, `for ch in text` over a 5.6 MB ASCII text counting
  vowels, against interp_text_walk.lua, Lua 5.4's `string.sub(s, i, i)` loop
  over the same text (goal: at most 1.5x, memory the text's plus a constant);
- interp_text_walk_mixed.ol, the same walk over a text with two- and
  three-byte characters (no peer: Lua's string.sub cuts bytes).

--baseline names an earlier orlith_interp_run whose runs of the same
programs join the table as "before". Times are processor time (user plus
system) and peak resident memory as GNU time reports it, the conventions of
run_compare.py, whose runner this script uses.
"""

import argparse
import os
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import run_compare  # noqa: E402

PROGRAMS = HERE / "compare"


def parse_args():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--interp", default=str(HERE.parent / "build" / "orlith_interp_run"))
    p.add_argument("--baseline", help="an earlier orlith_interp_run to time beside it")
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--clock", choices=["cpu", "wall"], default="cpu")
    return p.parse_args()


def fmt_peak(timing):
    peak = timing.peak
    return "-" if peak is None else f"{peak / (1 << 20):.1f} MB"


def main():
    args = parse_args()
    if not os.access(args.interp, os.X_OK):
        sys.exit(f"error: no interpreter program at {args.interp}")
    kind = run_compare.build_type(args.interp)
    if kind != "Release":
        print(f"warning: {args.interp} is a {kind} build; figures are meant for Release", file=sys.stderr)
    lua = run_compare.real_binary("lua5.4")

    def interp(binary, stem):
        return [binary, "run", str(PROGRAMS / f"{stem}.ol")]

    commands = {
        "range": interp(args.interp, "interp_range"),
        "while": interp(args.interp, "interp_range_while"),
        "walk": interp(args.interp, "interp_text_walk"),
        "mixed": interp(args.interp, "interp_text_walk_mixed"),
    }
    if lua:
        commands["lua"] = [lua, str(PROGRAMS / "interp_text_walk.lua")]
    else:
        print("note: lua5.4 not found, its column is skipped", file=sys.stderr)
    if args.baseline:
        for stem, key in (("interp_range", "range"), ("interp_text_walk", "walk"),
                          ("interp_text_walk_mixed", "mixed")):
            commands[f"{key} before"] = interp(args.baseline, stem)
    load = subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip()
    print(f"load before: {load}")
    timings = run_compare.interleaved(commands, args.runs, args.clock, progress=sys.stderr)
    print(f"load after: {subprocess.run(['uptime'], capture_output=True, text=True).stdout.strip()}")
    for a, b in (("range", "while"), ("walk", "lua")):
        if b in timings and timings[a].output != timings[b].output:
            sys.exit(f"error: outputs differ: {a} {timings[a].output!r}, {b} {timings[b].output!r}")

    def ratio(a, b):
        if a not in timings or b not in timings:
            return "-"
        return run_compare.fmt_ratio(timings[a].median / timings[b].median)

    header = ["program", "interpreter", "memory", "peer", "peer memory", "ratio", "before", "before memory"]
    rows = []
    for key, peer, title in (("range", "while", "for i in range(20 M): s = s + i  (peer: the same while loop)"),
                             ("walk", "lua", "for ch in 5.6 MB ASCII text: count vowels  (peer: Lua string.sub)"),
                             ("mixed", None, "for ch in 5.6 MB mixed text: count vowels and wide characters")):
        before = timings.get(f"{key} before")
        rows.append([title, run_compare.fmt_timing(timings[key]), fmt_peak(timings[key]),
                     run_compare.fmt_timing(timings.get(peer)) if peer else "-",
                     fmt_peak(timings[peer]) if peer in timings else "-",
                     ratio(key, peer) if peer else "-",
                     run_compare.fmt_timing(before), fmt_peak(before) if before else "-"])
    run_compare.print_table(header, rows)


if __name__ == "__main__":
    main()
