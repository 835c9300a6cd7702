#!/usr/bin/env python3
"""Large temporaries kept through a call, natively against the machine:
programs that keep 100,000 texts while they make 100,000 temporaries of
100 KB, each kept until the next round by a local given what a function
returns (`last = same(d)`), in a struct a function builds (`holder =
wrap(d, i)`), in a global a called function sets (`remember(d)`), and a
chain with a call before a call operand (`base + "x=" + digits(i) +
", y=" + digits(j)`, never kept). Each is built natively as `orlith
compile` builds it (and by an earlier `orlith` with --baseline) and run in
interleaved rounds beside the machine; medians with their spread (the
slowest run over the fastest), peak resident memory, and the ratios to
the machine.

  python3 bench/call_temporaries.py --orlith build/orlith --baseline BEFORE/orlith --runs 7
"""

import argparse
import sys
import tempfile
from pathlib import Path

import run_compare

ROOT = Path(__file__).resolve().parent.parent
PROGRAMS = [
    ("temp_call_local", "kept by a local given what a function returns (`last = same(d)`)"),
    ("temp_call_struct", "kept in a struct a function builds (`holder = wrap(d, i)`)"),
    ("temp_call_global", "kept in a global a called function sets (`remember(d)`)"),
    ("temp_call_chain", "a chain with a call before a call operand"),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--orlith", default=str(ROOT / "build" / "orlith"))
    parser.add_argument("--baseline", help="an earlier orlith whose native builds are measured too")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--clock", choices=["cpu", "wall"], default="cpu")
    parser.add_argument("--only", nargs="*", help="program stems to run")
    args = parser.parse_args()
    builds = [("native", args.orlith)] + ([("native before", args.baseline)] if args.baseline else [])
    chosen = [(stem, title) for stem, title in PROGRAMS if not args.only or stem in args.only]
    rows = []
    with tempfile.TemporaryDirectory(prefix="orlith-call-temps-") as work:
        for stem, title in chosen:
            source = run_compare.PROGRAMS_DIR / f"{stem}.ol"
            commands = {"orlith": [args.orlith, "run", str(source)]}
            for k, (name, orlith) in enumerate(builds):
                folder = Path(work) / str(k)
                folder.mkdir(exist_ok=True)
                commands.update(run_compare.build_c_variants(orlith, source, folder, {name: None}))
            print(f"{stem}:", file=sys.stderr)
            timings = run_compare.interleaved(commands, args.runs, args.clock, progress=sys.stderr)
            run_compare.check_outputs(stem, timings)
            vm = timings["orlith"]
            row = [title, run_compare.fmt_timing(vm), run_compare.fmt_peak(vm)]
            for name, _ in builds:
                t = timings[name]
                row += [run_compare.fmt_timing(t), run_compare.fmt_peak(t),
                        run_compare.fmt_ratio(t.median / vm.median), run_compare.fmt_ratio(t.peak / vm.peak)]
            rows.append(row)
    header = ["program", "orlith", "orlith memory"]
    for name, _ in builds:
        header += [name, name + " memory", name + "/orlith time", name + "/orlith memory"]
    run_compare.print_table(header, rows)


if __name__ == "__main__":
    main()
