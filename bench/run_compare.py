#!/usr/bin/env python3
"""Times the programs of bench/compare under `orlith run`, the tree-walking
interpreter, Lua 5.4 and Python 3.

Each program exists three times (NAME.ol, NAME.lua, NAME.py) and prints the
same result; the script checks that the outputs agree (blanks and tabs count
alike), runs each one several times and prints the median wall-clock times
and the ratios of Orlith to the others in one table.

    python3 bench/run_compare.py                      # build/orlith, 5 runs
    python3 bench/run_compare.py --orlith build-perf/orlith --runs 7
    python3 bench/run_compare.py --install            # apt-get what is missing

Times include starting the interpreter and compiling the program, for all
three. The interpreter column runs the test-only program orlith_interp_run
(built beside orlith) on the same source and is compared with Python 3, the
interpreter's reference. By default a run's time is the processor time (user plus system) the
child used, which other work on a shared machine disturbs far less than the
wall clock; --clock wall measures elapsed time instead. Use a Release build of orlith (the script reads the build type from
the CMakeCache.txt beside the binary and warns about any other). A missing
interpreter is skipped unless --install is given, which installs the Debian
packages lua5.4 and python3 with apt-get (as root).
"""

import argparse
import math
import os
import resource
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
PROGRAMS_DIR = HERE / "compare"
ROOT = HERE.parent

# (file stem, description), in table order.
PROGRAMS = [
    ("fib", "recursive fib(30)"),
    ("loop", "10M-iteration integer loop"),
    ("strings", "string building"),
    ("arrays", "array push and index"),
    ("maps", "map insert and lookup"),
    ("structs", "struct fields and method calls"),
    ("text", "5 MB text: split, search, replace"),
    ("json_query", "5 MB JSON: parse and query (Lua: reader in Lua)"),
    ("trees", "tree build and walk, structs in lists"),
    ("nbody", "n-body simulation, Float struct fields"),
    ("spectral", "spectral norm, Float lists"),
]

# Interpreter command, Debian package that provides it, file suffix.
INTERPRETERS = [
    ("lua5.4", "lua5.4", ".lua"),
    ("python3", "python3", ".py"),
]


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--orlith", default=os.environ.get("ORLITH", str(ROOT / "build" / "orlith")),
                        help="the orlith binary (default: $ORLITH or build/orlith)")
    parser.add_argument("--interp", default=None,
                        help="the interpreter's test program (default: orlith_interp_run beside orlith)")
    parser.add_argument("--runs", type=int, default=5, help="runs per program and engine (default 5)")
    parser.add_argument("--only", action="append", default=[], help="run only this program (repeatable)")
    parser.add_argument("--install", action="store_true", help="apt-get install missing interpreters")
    parser.add_argument("--no-native", action="store_true", help="skip the native table (needs gcc)")
    parser.add_argument("--clock", choices=["cpu", "wall"], default="cpu",
                        help="processor time of the child (default) or elapsed time")
    return parser.parse_args()


def build_type(binary):
    cache = Path(binary).resolve().parent / "CMakeCache.txt"
    try:
        for line in cache.read_text(errors="replace").splitlines():
            if line.startswith("CMAKE_BUILD_TYPE:"):
                return line.split("=", 1)[1] or "(none)"
    except OSError:
        pass
    return "unknown"


def find_interpreters(install):
    """The available interpreter commands; missing ones are installed or skipped."""
    found = []
    for command, package, suffix in INTERPRETERS:
        if shutil.which(command) is None and install:
            print(f"installing {package} ...", file=sys.stderr)
            subprocess.run(["apt-get", "install", "-y", package], stdout=subprocess.DEVNULL, check=False)
        if shutil.which(command) is None:
            print(f"note: {command} not found, its column is skipped (--install adds it)", file=sys.stderr)
            continue
        found.append((command, suffix))
    return found


def normalized(output):
    return " ".join(output.split())


def child_cpu_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def time_runs(command, runs, clock):
    """Median time of `runs` runs and the output of the first one."""
    now = child_cpu_seconds if clock == "cpu" else time.perf_counter
    times = []
    output = None
    for _ in range(runs):
        start = now()
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        times.append(now() - start)
        if done.returncode != 0:
            raise RuntimeError(f"{' '.join(command)} exited {done.returncode}: {done.stderr.strip()}")
        if output is None:
            output = normalized(done.stdout)
    return statistics.median(times), output


def fmt_time(seconds):
    return "-" if seconds is None else f"{seconds * 1000:.0f} ms"


def fmt_ratio(ratio):
    return "-" if ratio is None else f"{ratio:.2f}x"


def geometric_mean(values):
    values = [v for v in values if v]
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else None


def main():
    args = parse_args()
    if not os.access(args.orlith, os.X_OK):
        sys.exit(f"error: no orlith binary at {args.orlith} (build one, or pass --orlith)")
    kind = build_type(args.orlith)
    if kind != "Release":
        print(f"warning: {args.orlith} is a {kind} build; figures are meant for Release", file=sys.stderr)
    interpreters = find_interpreters(args.install)
    programs = [p for p in PROGRAMS if not args.only or p[0] in args.only]
    interp = args.interp or str(Path(args.orlith).resolve().parent / "orlith_interp_run")
    if not os.access(interp, os.X_OK):
        print(f"note: no interpreter program at {interp}, its column is skipped", file=sys.stderr)
        interp = None
    has_python = any(name == "python3" for name, _ in interpreters)

    header = ["program", "orlith"] + (["interp"] if interp else []) + [name for name, _ in interpreters]
    header += [f"orlith/{name}" for name, _ in interpreters]
    if interp and has_python:
        header.append("interp/python3")
    rows = []
    ratios = {name: [] for name, _ in interpreters}
    interp_ratios = []
    totals = {name: 0.0 for name in ["orlith", "interp"] + [n for n, _ in interpreters]}
    for stem, description in programs:
        orlith_time, expected = time_runs([args.orlith, "run", str(PROGRAMS_DIR / f"{stem}.ol")], args.runs,
                                           args.clock)
        totals["orlith"] += orlith_time
        interp_time = None
        if interp:
            interp_time, output = time_runs([interp, "run", str(PROGRAMS_DIR / f"{stem}.ol")], args.runs, args.clock)
            if output != expected:
                sys.exit(f"error: the interpreter printed {output!r} for {stem}.ol, the machine {expected!r}")
            totals["interp"] += interp_time
        times = []
        row_ratios = []
        python_time = None
        for name, suffix in interpreters:
            t, output = time_runs([name, str(PROGRAMS_DIR / f"{stem}{suffix}")], args.runs, args.clock)
            if output != expected:
                sys.exit(f"error: {stem}{suffix} printed {output!r}, {stem}.ol printed {expected!r}")
            times.append(t)
            if name == "python3":
                python_time = t
            totals[name] += t
            ratio = orlith_time / t
            ratios[name].append(ratio)
            row_ratios.append(ratio)
        row = [description, fmt_time(orlith_time)] + ([fmt_time(interp_time)] if interp else [])
        row += [fmt_time(t) for t in times] + [fmt_ratio(r) for r in row_ratios]
        if interp and has_python:
            interp_ratios.append(interp_time / python_time)
            row.append(fmt_ratio(interp_ratios[-1]))
        rows.append(row)
        print(f"  {description}: done", file=sys.stderr)

    interp_cells = [fmt_time(totals["interp"])] if interp else []
    total_row = ["total time", fmt_time(totals["orlith"])] + interp_cells + [fmt_time(totals[n]) for n, _ in interpreters]
    total_row += [fmt_ratio(totals["orlith"] / totals[n]) for n, _ in interpreters]
    mean_row = ["geometric mean of ratios", ""] + [""] * len(interp_cells) + ["" for _ in interpreters]
    mean_row += [fmt_ratio(geometric_mean(ratios[n])) for n, _ in interpreters]
    if interp and has_python:
        total_row.append(fmt_ratio(totals["interp"] / totals["python3"]))
        mean_row.append(fmt_ratio(geometric_mean(interp_ratios)))
    rows.append(total_row)
    rows.append(mean_row)

    clock = "processor time (user + system)" if args.clock == "cpu" else "wall clock"
    print(f"Median of {args.runs} runs, {clock}; orlith = {args.orlith} ({kind} build)")
    print("| " + " | ".join(header) + " |")
    print("|" + "|".join(["---"] + ["---:"] * (len(header) - 1)) + "|")
    for row in rows:
        print("| " + " | ".join(row) + " |")
    if not args.no_native:
        native_table(args, programs)


# The programs the native back end translates with the machine's output, each
# with a hand-written C twin (NAME.c, same algorithm).
NATIVE_PROGRAMS = ["fib", "loop", "strings"]


def native_table(args, programs):
    """The executable `orlith compile` builds against the C twin at gcc -O2,
    both built beforehand, with the machine in the same run."""
    import tempfile
    if shutil.which("gcc") is None:
        print("note: gcc not found, the native table is skipped", file=sys.stderr)
        return
    chosen = [(stem, d) for stem, d in programs if stem in NATIVE_PROGRAMS]
    rows = []
    with tempfile.TemporaryDirectory(prefix="orlith-native-bench-") as work:
        for stem, description in chosen:
            source = Path(work) / f"{stem}.ol"
            shutil.copy(PROGRAMS_DIR / f"{stem}.ol", source)
            native = Path(work) / f"{stem}_native"
            twin = Path(work) / f"{stem}_c"
            subprocess.run([args.orlith, "compile", str(source), "--target", "linux", "-o", str(native)],
                           check=True, stdout=subprocess.DEVNULL)
            subprocess.run(["gcc", "-O2", str(PROGRAMS_DIR / f"{stem}.c"), "-o", str(twin)], check=True)
            vm_time, expected = time_runs([args.orlith, "run", str(PROGRAMS_DIR / f"{stem}.ol")], args.runs,
                                          args.clock)
            native_time, output = time_runs([str(native)], args.runs, args.clock)
            if output != expected:
                sys.exit(f"error: the native {stem} printed {output!r}, the machine {expected!r}")
            twin_time, output = time_runs([str(twin)], args.runs, args.clock)
            if output != expected:
                sys.exit(f"error: {stem}.c printed {output!r}, {stem}.ol printed {expected!r}")
            rows.append([description, fmt_time(vm_time), fmt_time(native_time), fmt_time(twin_time),
                         fmt_ratio(native_time / twin_time if twin_time else None)])
            print(f"  {description} (native): done", file=sys.stderr)
    print()
    print("| program | orlith | native | hand C | native/hand C |")
    print("|---|---:|---:|---:|---:|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
