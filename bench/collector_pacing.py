#!/usr/bin/env python3
"""The native collector's pace against what a program keeps, measured
against giving temporaries back: programs that keep 100,000 texts while
they make 100,000 temporaries of 100 KB, each kept until the next round
(by a variable, `last = d`; in a struct that is replaced; in a slot of a
ring of four), built natively as they are (a collection once the program
has allocated half as much as the collector scans) and with a collection
only once it has allocated as much as the collector scans (the most the
goal of twice the machine's memory leaves room for), in interleaved rounds
beside the machine. --baseline builds the same two from an earlier
`orlith` too (one that gives no such temporary back).

  python3 bench/collector_pacing.py --orlith build-rel/orlith --baseline BEFORE/orlith --runs 5
"""

import argparse
import sys
import tempfile
from pathlib import Path

import run_compare

ROOT = Path(__file__).resolve().parent.parent
PROGRAMS = [
    (run_compare.MEMORY_DIR / "kept_until_next.ol", "kept until the next round by a variable (`last = d`)"),
    (run_compare.PROGRAMS_DIR / "temp_field.ol", "kept until the next round in a struct that is replaced"),
    (run_compare.PROGRAMS_DIR / "temp_ring.ol", "kept for four rounds in a list slot (`ring[i % 4] = d`)"),
]
PACE = "GC_set_free_space_divisor(2);"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--orlith", default=str(ROOT / "build" / "orlith"))
    parser.add_argument("--baseline", help="an earlier orlith whose native builds are measured too")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--clock", choices=["cpu", "wall"], default="cpu")
    args = parser.parse_args()
    builds = [("", args.orlith)] + ([("before, ", args.baseline)] if args.baseline else [])
    variants = [name + pace for name, _ in builds for pace in ("as built", "paced by 1")]
    rows = []
    with tempfile.TemporaryDirectory(prefix="orlith-pacing-") as work:
        for source, title in PROGRAMS:
            commands = {"orlith": [args.orlith, "run", str(source)]}
            for k, (name, orlith) in enumerate(builds):
                folder = Path(work) / str(k)
                folder.mkdir(exist_ok=True)
                commands.update(run_compare.build_c_variants(
                    orlith, source, folder,
                    {name + "as built": None, name + "paced by 1": (PACE, "GC_set_free_space_divisor(1);")}))
            timings = run_compare.interleaved(commands, args.runs, args.clock, progress=sys.stderr)
            run_compare.check_outputs(source.stem, timings)
            vm = timings["orlith"]
            row = [title, run_compare.fmt_timing(vm), run_compare.fmt_peak(vm)]
            for name in variants:
                t = timings[name]
                row += [run_compare.fmt_timing(t), run_compare.fmt_peak(t),
                        run_compare.fmt_ratio(t.median / vm.median), run_compare.fmt_ratio(t.peak / vm.peak)]
            rows.append(row)
    header = ["program", "orlith", "orlith memory"]
    for name in variants:
        header += [name, name + " memory", name + "/orlith time", name + "/orlith memory"]
    run_compare.print_table(header, rows)


if __name__ == "__main__":
    main()
