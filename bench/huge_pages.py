#!/usr/bin/env python3
"""The 2 MiB pages a large native text block asks for, measured with and
without: the appended-text programs of the memory table (50 MB and 180 MB)
built natively as they are and with the request taken out of the C text,
in interleaved rounds beside the machine, with their time, peak resident
memory, and what the kernel did meanwhile (/proc/vmstat: direct compaction
stalls, 2 MiB pages given, requests that fell back to small pages).

  python3 bench/huge_pages.py --orlith build-rel/orlith --runs 9

The kernel's settings are printed first: whether it gives 2 MiB pages on
request (`enabled`) and whether a fault in such a region waits for memory to
be compacted (`defrag`: "madvise", "always" and "defer+madvise" wait).
"""

import argparse
import sys
import tempfile
from pathlib import Path

import run_compare

ROOT = Path(__file__).resolve().parent.parent
PROGRAMS = [(run_compare.MEMORY_DIR / "long_append.ol", "a text appended to until it holds 50 MB"),
             (run_compare.PROGRAMS_DIR / "huge_append.ol", "a text appended to until it holds 180 MB")]
THP = Path("/sys/kernel/mm/transparent_hugepage")
REQUEST = "(void)madvise((void*)from, to - from, MADV_HUGEPAGE);"
COUNTERS = ["compact_stall", "thp_fault_alloc", "thp_fault_fallback"]


def vmstat():
    values = {}
    try:
        for line in Path("/proc/vmstat").read_text().splitlines():
            name, _, value = line.partition(" ")
            if name in COUNTERS:
                values[name] = int(value)
    except OSError:
        pass
    return values


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--orlith", default=str(ROOT / "build" / "orlith"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--clock", choices=["cpu", "wall"], default="cpu")
    args = parser.parse_args()
    for setting in ("enabled", "defrag"):
        try:
            print(f"transparent_hugepage/{setting}: {(THP / setting).read_text().strip()}")
        except OSError:
            print(f"transparent_hugepage/{setting}: -")
    rows = []
    with tempfile.TemporaryDirectory(prefix="orlith-huge-pages-") as work:
        for source, title in PROGRAMS:
            commands = {"orlith": [args.orlith, "run", str(source)]}
            commands.update(run_compare.build_c_variants(
                args.orlith, source, work, {"2 MiB pages": None, "small pages": (REQUEST, "(void)from;")}))
            before = vmstat()
            timings = run_compare.interleaved(commands, args.runs, args.clock, progress=sys.stderr)
            after = vmstat()
            run_compare.check_outputs(source.stem, timings)
            vm = timings["orlith"]
            row = [title, run_compare.fmt_timing(vm), run_compare.fmt_peak(vm)]
            for name in ("2 MiB pages", "small pages"):
                t = timings[name]
                row += [run_compare.fmt_timing(t), run_compare.fmt_peak(t),
                        run_compare.fmt_ratio(t.median / vm.median), run_compare.fmt_ratio(t.peak / vm.peak)]
            row.append(", ".join(f"{c} +{after[c] - before[c]}" for c in COUNTERS if c in after and c in before))
            rows.append(row)
    header = ["program", "orlith", "orlith memory"]
    for name in ("2 MiB pages", "small pages"):
        header += [name, name + " memory", name + "/orlith time", name + "/orlith memory"]
    run_compare.print_table(header + ["kernel (all rounds)"], rows)


if __name__ == "__main__":
    main()
