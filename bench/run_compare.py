#!/usr/bin/env python3
"""Times the programs of bench/compare under `orlith run`, the tree-walking
interpreter, Lua 5.4 and Python 3.

Each program exists three times (NAME.ol, NAME.lua, NAME.py) and prints the
same result; every NAME.ol of the folder with both twins is a program. The
script checks that the outputs agree (blanks and tabs count alike) and prints
one table: for each program and candidate the median time of its runs with
the spread beside it (slowest run / fastest run, so a figure that moves
between runs shows as such), and the ratios of Orlith to the others.

    python3 bench/run_compare.py                      # build/orlith, 5 rounds
    python3 bench/run_compare.py --orlith build-perf/orlith --runs 7
    python3 bench/run_compare.py --install            # apt-get what is missing

The runs are interleaved: each round runs every program under every
candidate once, in turn (every other round in the opposite order), so a
neighbour that loads the machine for a while slows all candidates alike
instead of one column. Times include starting the
interpreter and compiling the program, for all of them. The interpreter
column runs the test-only program orlith_interp_run (built beside orlith) on
the same source and is compared with Python 3, the interpreter's reference.
The native table builds fib, loop, strings and the channel programs (which
have a C twin and no Lua or Python one) natively and times them against
their hand-written C twins (NAME.c) and the machine. The memory table
builds the programs of tests/e2e/memory natively and gives, beside the
machine's, the time and peak resident memory of each (the goal: at most
twice the machine's memory, and no slower). --baseline names an earlier
orlith whose native builds join both tables as "native before", and which
joins the first table as "orlith before" (with "interp before" when an
orlith_interp_run lies beside it), with the ratio of orlith to its earlier build.
Lua and Python are started as the binaries themselves: a command on PATH
that is a wrapper script (a pyenv shim, say) is resolved to the interpreter
it runs, so the wrapper's own start-up is not timed. By default a run's time
is the processor time (user plus system) the child used, which other work on
a shared machine disturbs far less than the wall clock; --clock wall
measures elapsed time instead. A second table gives the peak resident
memory of the same runs, as GNU time (/usr/bin/time, Debian package time)
reports it for the program it starts. Use a Release build of orlith (the script
reads the build type from the CMakeCache.txt beside the binary and warns
about any other). A missing interpreter is skipped unless --install is
given, which installs the Debian packages lua5.4 and python3 (and time for
the memory table) with apt-get (as root).
"""

import argparse
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
PROGRAMS_DIR = HERE / "compare"
ROOT = HERE.parent

# Titles of the programs, in table order. A program of the folder missing
# here comes after these, titled by the first line of its comment.
TITLES = [
    ("fib", "recursive fib(30)"),
    ("loop", "10M-iteration integer loop"),
    ("strings", "string building"),
    ("arrays", "array push and index"),
    ("maps", "map insert and lookup"),
    ("map_remove", "60,000-key maps: insert, read, remove half"),
    ("wordfreq", "word counting, 400,000 words in a Map[String, Int]"),
    ("structs", "struct fields and method calls"),
    ("nbody", "n-body, Float struct fields"),
    ("spectral", "spectral norm, Float lists"),
    ("spectral_range", "spectral norm, range loops in functions"),
    ("matmul_fn", "matrix product n = 200, loops in functions"),
    ("range_sum", "20M-round range loop, s = s + i"),
    ("harmonic_range", "10M rounds of s = s + 1.0 / to_float(i + 1)"),
    ("fill_range", "10M Float stores, xs[i] = to_float(i) / 3.0"),
    ("escape_grid", "escape times on a 600 x 400 grid, a call a point"),
    ("life_grid", "game of life on a flat 120 x 90 list, W and H global lets"),
    ("text", "5 MB text: split, search, replace"),
    ("text_search", "4.5 MB text: searches of 1 to 8 bytes"),
    ("text_search_long", "4.5 MB text: searches of 13 to 93 bytes"),
    ("json_query", "5 MB JSON: parse and query (Lua: reader in Lua)"),
    ("trees", "tree build and walk, structs in lists"),
    ("records", "2 MB text read by index, s[i]"),
    ("channel_pingpong", "channel ping-pong, 20,000 round trips"),
    ("channel_stream", "channel stream, 100,000 messages"),
    ("append", "1,000,000 one-byte appends"),
    ("join", "100,000 lines joined"),
]

# Programs left out of the second geometric mean: they measure how fast each
# language builds and searches large texts in its library, not the language.
MEAN_LEFT_OUT = {"text", "text_search", "text_search_long", "json_query"}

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
    parser.add_argument("--runs", type=int, default=5, help="rounds: runs per program and candidate (default 5)")
    parser.add_argument("--only", action="append", default=[], help="run only this program (repeatable)")
    parser.add_argument("--install", action="store_true", help="apt-get install missing interpreters")
    parser.add_argument("--no-native", action="store_true", help="skip the native and memory tables (need gcc)")
    parser.add_argument("--baseline", default=None,
                        help="an earlier orlith, timed too (\"orlith before\", \"native before\")")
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


def is_script(path):
    try:
        with open(path, "rb") as f:
            return f.read(2) == b"#!"
    except OSError:
        return False


def real_binary(command):
    """The executable `command` on PATH ends up running: the file itself when
    it is a binary; for a wrapper script (a pyenv shim), the interpreter
    binary the wrapper starts, asked of the interpreter itself."""
    found = shutil.which(command)
    if found is None:
        return None
    found = os.path.realpath(found)
    if not is_script(found):
        return found
    if command.startswith("python"):
        done = subprocess.run([found, "-c", "import sys; print(sys.executable)"], capture_output=True, text=True)
        resolved = done.stdout.strip()
        if done.returncode == 0 and resolved and os.access(resolved, os.X_OK) and not is_script(resolved):
            return os.path.realpath(resolved)
    print(f"note: {found} is a script; its start-up is part of the {command} times", file=sys.stderr)
    return found


def find_interpreters(install):
    """The available interpreters as (name, binary, suffix); missing ones are installed or skipped."""
    found = []
    for command, package, suffix in INTERPRETERS:
        if shutil.which(command) is None and install:
            print(f"installing {package} ...", file=sys.stderr)
            subprocess.run(["apt-get", "install", "-y", package], stdout=subprocess.DEVNULL, check=False)
        binary = real_binary(command)
        if binary is None:
            print(f"note: {command} not found, its column is skipped (--install adds it)", file=sys.stderr)
            continue
        found.append((command, binary, suffix))
    if install and not os.access(GNU_TIME, os.X_OK):
        print("installing time ...", file=sys.stderr)
        subprocess.run(["apt-get", "install", "-y", "time"], stdout=subprocess.DEVNULL, check=False)
    return found


def find_programs(only):
    """(stem, title) of every program with all three files, in table order."""
    stems = sorted(p.stem for p in PROGRAMS_DIR.glob("*.ol")
                   if all((PROGRAMS_DIR / f"{p.stem}{s}").exists() for _, _, s in INTERPRETERS))
    titles = dict(TITLES)
    order = {stem: i for i, (stem, _) in enumerate(TITLES)}
    stems.sort(key=lambda stem: (order.get(stem, len(order)), stem))
    programs = []
    for stem in stems:
        if only and stem not in only:
            continue
        title = titles.get(stem)
        if title is None:
            first = (PROGRAMS_DIR / f"{stem}.ol").read_text(errors="replace").splitlines()[:1]
            title = first[0].lstrip("# ").rstrip(".:") if first and first[0].startswith("#") else stem
        programs.append((stem, title))
    known = set(stems) | set(NATIVE_PROGRAMS) | {stem for stem, _ in MEMORY_PROGRAMS + TEMPORARY_PROGRAMS}
    missing = [name for name in only if name not in known]
    if missing:
        sys.exit(f"error: no program {', '.join(missing)} in {PROGRAMS_DIR}")
    return programs


def normalized(output):
    return " ".join(output.split())


# GNU time (Debian's `time`) reports the peak resident memory of the program
# it starts. A child of this script cannot: its peak counts the copy of the
# script it began as before it ran the program.
GNU_TIME = "/usr/bin/time"


def run_once(command, clock):
    """One run of `command`: its time, its output and its peak resident
    memory in bytes (None without GNU time)."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err, \
            tempfile.NamedTemporaryFile(mode="r") as peak_file:
        measured = command
        if os.access(GNU_TIME, os.X_OK):
            measured = [GNU_TIME, "-f", "%M", "-o", peak_file.name] + command
        start = time.perf_counter()
        proc = subprocess.Popen(measured, stdout=out, stderr=err)
        # The usage of this child includes the program GNU time waited for.
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        proc.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        stdout = out.read().decode("utf-8", "replace")
        stderr = err.read().decode("utf-8", "replace")
        kilobytes = peak_file.read().split()
    if proc.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited {proc.returncode}: {stderr.strip()}")
    elapsed = usage.ru_utime + usage.ru_stime if clock == "cpu" else wall
    peak = int(kilobytes[-1]) * 1024 if kilobytes and kilobytes[-1].isdigit() else None
    return elapsed, normalized(stdout), peak


class Timing:
    """The runs of one command: median, spread and the first output."""

    def __init__(self):
        self.times = []
        self.peaks = []
        self.output = None

    def add(self, seconds, output, peak):
        self.times.append(seconds)
        self.peaks.append(peak)
        if self.output is None:
            self.output = output

    @property
    def peak(self):
        """The median peak resident memory in bytes, or None."""
        peaks = [p for p in self.peaks if p is not None]
        return statistics.median(peaks) if peaks else None

    @property
    def median(self):
        return statistics.median(self.times)

    @property
    def spread(self):
        low = min(self.times)
        return max(self.times) / low if low > 0 else None


def interleaved(commands, rounds, clock, progress=None):
    """Runs every command of `commands` (a dict of key -> argv) once per
    round, in turn, and gives key -> Timing."""
    timings = {key: Timing() for key in commands}
    order = list(commands.items())
    for r in range(rounds):
        # Every other round runs backwards, so no candidate always comes
        # first or last beside another (on a loaded machine a run's place in
        # the round moves its time; a program run just after one that gave
        # back much memory pays the system more for pages of its own, as
        # the appended texts of the memory table do).
        for key, command in (order if r % 2 == 0 else order[::-1]):
            timings[key].add(*run_once(command, clock))
        if progress:
            print(f"  round {r + 1}/{rounds}: done", file=progress)
    return timings


def fmt_time(seconds):
    return "-" if seconds is None else f"{seconds * 1000:.0f} ms"


def fmt_timing(timing):
    """The median with the spread beside it: `123 ms ~1.04`."""
    if timing is None:
        return "-"
    spread = timing.spread
    return fmt_time(timing.median) + ("" if spread is None else f" ~{spread:.2f}")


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
    programs = find_programs(args.only)
    if programs:
        main_table(args, kind, interpreters, programs)
    if not args.no_native:
        native_table(args, native_programs(args.only))
        native_memory_table(args, memory_programs(args.only))


def main_table(args, kind, interpreters, programs):
    """The programs under orlith, the interpreter, Lua and Python."""
    interp = args.interp or str(Path(args.orlith).resolve().parent / "orlith_interp_run")
    if not os.access(interp, os.X_OK):
        print(f"note: no interpreter program at {interp}, its column is skipped", file=sys.stderr)
        interp = None
    has_python = any(name == "python3" for name, _, _ in interpreters)

    # One command per (program, candidate), run round by round.
    before = {}
    if args.baseline:
        before["orlith before"] = [args.baseline]
        base_interp = Path(args.baseline).resolve().parent / "orlith_interp_run"
        if interp and os.access(base_interp, os.X_OK):
            before["interp before"] = [str(base_interp)]
    candidates = ["orlith"] + (["interp"] if interp else []) + list(before) + [name for name, _, _ in interpreters]
    commands = {}
    for stem, _ in programs:
        source = str(PROGRAMS_DIR / f"{stem}.ol")
        commands[(stem, "orlith")] = [args.orlith, "run", source]
        if interp:
            commands[(stem, "interp")] = [interp, "run", source]
        for name, binary in before.items():
            commands[(stem, name)] = binary + ["run", source]
        for name, binary, suffix in interpreters:
            commands[(stem, name)] = [binary, str(PROGRAMS_DIR / f"{stem}{suffix}")]
    timings = interleaved(commands, args.runs, args.clock, progress=sys.stderr)
    for stem, _ in programs:
        expected = timings[(stem, "orlith")].output
        for name in candidates[1:]:
            output = timings[(stem, name)].output
            if output != expected:
                sys.exit(f"error: {stem} under {name} printed {output!r}, under orlith {expected!r}")

    header = ["program"] + candidates + [f"orlith/{name}" for name, _, _ in interpreters]
    # The engine measured against its own earlier build.
    ratio_to = [name for name in before if name == "orlith before"]
    header += [f"orlith/{name}" for name in ratio_to]
    if interp and has_python:
        header.append("interp/python3")
    rows = []
    ratios = {name: [] for name, _, _ in interpreters}
    before_ratios = []
    interp_ratios = []
    totals = {name: 0.0 for name in candidates}
    for stem, description in programs:
        medians = {name: timings[(stem, name)].median for name in candidates}
        for name in candidates:
            totals[name] += medians[name]
        row = [description] + [fmt_timing(timings[(stem, name)]) for name in candidates]
        for name, _, _ in interpreters:
            ratios[name].append(medians["orlith"] / medians[name])
            row.append(fmt_ratio(ratios[name][-1]))
        for name in ratio_to:
            before_ratios.append(medians["orlith"] / medians[name])
            row.append(fmt_ratio(before_ratios[-1]))
        if interp and has_python:
            interp_ratios.append(medians["interp"] / medians["python3"])
            row.append(fmt_ratio(interp_ratios[-1]))
        rows.append(row)

    total_row = ["total time"] + [fmt_time(totals[n]) for n in candidates]
    total_row += [fmt_ratio(totals["orlith"] / totals[n]) for n, _, _ in interpreters]
    total_row += [fmt_ratio(totals["orlith"] / totals[n]) for n in ratio_to]
    mean_row = ["geometric mean of ratios"] + [""] * len(candidates)
    mean_row += [fmt_ratio(geometric_mean(ratios[n])) for n, _, _ in interpreters]
    mean_row += [fmt_ratio(geometric_mean(before_ratios)) for _ in ratio_to]
    kept = [i for i, (stem, _) in enumerate(programs) if stem not in MEAN_LEFT_OUT]
    kept_row = ["geometric mean, text and JSON left out"] + [""] * len(candidates)
    kept_row += [fmt_ratio(geometric_mean([ratios[n][i] for i in kept])) for n, _, _ in interpreters]
    kept_row += [fmt_ratio(geometric_mean([before_ratios[i] for i in kept])) for _ in ratio_to]
    if interp and has_python:
        total_row.append(fmt_ratio(totals["interp"] / totals["python3"]))
        mean_row.append(fmt_ratio(geometric_mean(interp_ratios)))
        kept_row.append(fmt_ratio(geometric_mean([interp_ratios[i] for i in kept])))
    rows.append(total_row)
    rows.append(mean_row)
    rows.append(kept_row)

    clock = "processor time (user + system)" if args.clock == "cpu" else "wall clock"
    print(f"Median of {args.runs} interleaved rounds, {clock}, ~ the spread (slowest / fastest run); "
          f"orlith = {args.orlith} ({kind} build)")
    for name, binary, _ in interpreters:
        print(f"{name} = {binary}")
    print("| " + " | ".join(header) + " |")
    print("|" + "|".join(["---"] + ["---:"] * (len(header) - 1)) + "|")
    for row in rows:
        print("| " + " | ".join(row) + " |")
    memory_table(timings, programs, candidates, interpreters)


def memory_table(timings, programs, candidates, interpreters):
    """Peak resident memory of the same runs: the median of each candidate's
    rounds, and Orlith's against each reference."""
    if timings[(programs[0][0], "orlith")].peak is None:
        print("note: no GNU time at /usr/bin/time (Debian package time), peak memory is not shown",
              file=sys.stderr)
        return
    print()
    print("Peak resident memory (median of the same runs, GNU time's maximum resident set size):")
    header = ["program"] + candidates + [f"orlith/{name}" for name, _, _ in interpreters]
    print("| " + " | ".join(header) + " |")
    print("|" + "|".join(["---"] + ["---:"] * (len(header) - 1)) + "|")
    for stem, description in programs:
        peaks = {name: timings[(stem, name)].peak for name in candidates}
        row = [description] + [f"{peaks[name] / 2**20:.1f} MiB" for name in candidates]
        row += [fmt_ratio(peaks["orlith"] / peaks[name]) for name, _, _ in interpreters]
        print("| " + " | ".join(row) + " |")


# The programs the native back end translates with the machine's output, each
# with a hand-written C twin (NAME.c, same algorithm). The channel programs
# and the texts built by appending (which Lua copies whole on every `..`)
# have no Lua or Python twin and appear in this table only.
NATIVE_PROGRAMS = ["fib", "loop", "strings", "channel_pingpong", "channel_stream", "append", "join", "map_remove"]


def native_programs(only):
    titles = dict(TITLES)
    return [(stem, titles[stem]) for stem in NATIVE_PROGRAMS if not only or stem in only]


def build_natives(args, source_dir, stem, work):
    """Copies `stem`.ol into `work` and builds it natively with orlith (and
    with the baseline, when given): candidate name -> argv."""
    source = Path(work) / f"{stem}.ol"
    shutil.copy(source_dir / f"{stem}.ol", source)
    builds = {"native": args.orlith}
    if args.baseline:
        builds["native before"] = args.baseline
    commands = {}
    for name, orlith in builds.items():
        executable = Path(work) / f"{stem}_{name.replace(' ', '_')}"
        subprocess.run([orlith, "compile", str(source), "--target", "linux", "-o", str(executable)],
                       check=True, stdout=subprocess.DEVNULL)
        commands[name] = [str(executable)]
    return commands


def check_outputs(stem, timings, reference="orlith"):
    for name, timing in timings.items():
        if timing.output != timings[reference].output:
            sys.exit(f"error: {stem} under {name} printed {timing.output!r}, the machine {timings[reference].output!r}")


def native_rounds(args, source_dir, chosen, others=None):
    """Each chosen program (`source_dir`: its folder, or a function of its
    stem giving it) on the machine, built natively (and by the
    baseline) and under the `others(stem, work)` commands, in interleaved
    rounds; gives stem -> candidate -> Timing, every output checked against
    the machine's, and the native candidates' names."""
    with tempfile.TemporaryDirectory(prefix="orlith-native-bench-") as work:
        commands = {}
        for stem, _ in chosen:
            folder = source_dir(stem) if callable(source_dir) else source_dir
            commands[(stem, "orlith")] = [args.orlith, "run", str(folder / f"{stem}.ol")]
            for name, argv in build_natives(args, folder, stem, work).items():
                commands[(stem, name)] = argv
            for name, argv in (others(stem, work) if others else {}).items():
                commands[(stem, name)] = argv
        timings = interleaved(commands, args.runs, args.clock, progress=sys.stderr)
    by_stem = {stem: {name: t for (s, name), t in timings.items() if s == stem} for stem, _ in chosen}
    for stem, mine in by_stem.items():
        check_outputs(stem, mine)
    return by_stem, ["native"] + (["native before"] if args.baseline else [])


def print_table(header, rows):
    print()
    print("| " + " | ".join(header) + " |")
    print("|---|" + "---:|" * (len(header) - 1))
    for row in rows:
        print("| " + " | ".join(row) + " |")


def native_table(args, chosen):
    """The executable `orlith compile` builds against the C twin at gcc -O2,
    both built beforehand, with the machine in the same interleaved rounds."""
    if not chosen:
        return
    if shutil.which("gcc") is None:
        print("note: gcc not found, the native table is skipped", file=sys.stderr)
        return

    def build_twin(stem, work):
        executable = Path(work) / f"{stem}_c"
        subprocess.run(["gcc", "-O2", "-pthread", str(PROGRAMS_DIR / f"{stem}.c"), "-o", str(executable)], check=True)
        return {"hand C": [str(executable)]}

    by_stem, natives = native_rounds(args, PROGRAMS_DIR, chosen, build_twin)
    rows = []
    for stem, description in chosen:
        mine = by_stem[stem]
        twin = mine["hand C"]
        rows.append([description, fmt_timing(mine["orlith"])] + [fmt_timing(mine[n]) for n in natives] +
                    [fmt_timing(twin)] +
                    [fmt_ratio(mine[n].median / twin.median if twin.median else None) for n in natives])
    print_table(["program", "orlith"] + natives + ["hand C"] + [f"{n}/hand C" for n in natives], rows)


# The memory programs, in table order: each makes and drops memory in a loop
# (texts, channels, emulated memory), so a native program that gives nothing
# back grows where the machine stays small. They are end-to-end cases too,
# run natively under an address-space limit.
MEMORY_DIR = ROOT / "tests" / "e2e" / "memory"
MEMORY_PROGRAMS = [
    ("temporaries", "`let t = s + \".\"` beside `s = s + \"x\"`, 60,000 rounds"),
    ("replace", "str_replace on a 1 KB text, 1,000,000 rounds"),
    ("range_calls", "`for k in range(9)` in a function called 2,000,000 times"),
    ("text_walk", "`for ch in s` over 1,000 characters, 10,000 times"),
    ("numbered_lines", "`base + json_stringify_int(i)`, 1,000,000 rounds"),
    ("channels", "100,000 short-lived channels"),
    ("scattered_memory", "`mem_write_u8` 64 KiB apart, 300,000 times"),
    ("closed_channels", "300,000 channels closed and drained"),
    ("kept_texts", "100,000 texts kept, 100,000 temporaries of 100 KB"),
    ("kept_channels", "20,000 channels holding a message, 100,000 temporaries of 100 KB"),
    ("kept_until_next", "100,000 texts kept, 100,000 temporaries of 100 KB cut and kept until the next (`last = d`)"),
    ("long_append", "a text appended to until it holds 50 MB"),
    ("thread_pages", "600 threads each writing 2,000 emulated pages"),
]


# Native temporaries beside kept data, each used another way (bench/compare,
# no twins: the machine is the reference), the temporary kept until the next
# round last; and the largest appended text, whose blocks ask for 2 MiB pages.
TEMPORARY_PROGRAMS = [
    ("temp_substring", "100,000 texts kept, `len(str_substring(d, ...))` of 100,000 temporaries of 100 KB"),
    ("temp_index_of", "100,000 texts kept, `str_index_of(d, \"j\")` of 100,000 temporaries of 100 KB"),
    ("temp_char", "100,000 texts kept, `len(d[3])` of 100,000 temporaries of 100 KB"),
    ("temp_function", "100,000 texts kept, `f(d)` (`len(s) % 7`) of 100,000 temporaries of 100 KB"),
    ("temp_upper", "100,000 texts kept, `len(str_to_upper(str_substring(d, 0, 3)))` of 100,000 temporaries"),
    ("temp_unnamed", "100,000 texts kept, `len(str_substring(base + ..., ...))`: 100,000 sums no `let` binds"),
    ("temp_escaping", "100,000 texts kept, 100,000 temporaries of 100 KB kept until the next (`last = d`)"),
    ("temp_field", "100,000 texts kept, 100,000 temporaries of 100 KB kept until the next in a struct replaced"),
    ("temp_ring", "100,000 texts kept, 100,000 temporaries of 100 KB kept for four rounds (`ring[i % 4] = d`)"),
    ("temp_same", "100,000 texts kept, `let e = same(d)` (`same` returns its parameter) of 100,000 temporaries"),
    ("temp_global", "100,000 texts kept, 100,000 temporaries of 100 KB kept until the next in a global (`last = d`)"),
    ("temp_nested", "100,000 texts kept, 100,000 temporaries of 100 KB kept in a struct in a struct replaced"),
    ("temp_cut_kept", "100,000 texts kept, a 90 KB cut of each of 100,000 temporaries kept until the next"),
    ("temp_chain", "100,000 texts kept, 100,000 chains `let d = base + \"r\" + json_stringify_int(...)` of 100 KB"),
    ("temp_builtin", "100,000 texts kept, 100,000 temporaries of 90 KB made by `str_substring(base, ...)`"),
    ("huge_append", "a text appended to until it holds 180 MB"),
]


def memory_programs(only):
    return [(stem, title) for stem, title in MEMORY_PROGRAMS + TEMPORARY_PROGRAMS if not only or stem in only]


def memory_folder(stem):
    return PROGRAMS_DIR if stem in dict(TEMPORARY_PROGRAMS) else MEMORY_DIR


def build_c_variants(orlith, source, work, variants):
    """`source` built natively from its C text as `orlith compile --emit-c`
    writes it, once per variant: name -> (text replaced, replacement), or
    None for the text as it is. Gives name -> argv."""
    c_file = Path(work) / (source.stem + ".c")
    subprocess.run([orlith, "compile", str(source), "--emit-c", "-o", str(c_file)], check=True,
                   stdout=subprocess.DEVNULL)
    text = c_file.read_text()
    commands = {}
    for k, (name, change) in enumerate(variants.items()):
        if change is not None and change[0] not in text:
            sys.exit(f"error: the C text of {source.name} has no `{change[0]}`")
        variant = Path(work) / f"{source.stem}_{k}.c"
        variant.write_text(text if change is None else text.replace(change[0], change[1]))
        executable = Path(work) / f"{source.stem}_{k}"
        subprocess.run(["gcc", "-O2", "-DSTBTT_STATIC", str(variant), "-o", str(executable), "-l:libgc.a", "-lm",
                        "-ldl", "-lpthread", "-lrt"], check=True)
        commands[name] = [str(executable)]
    return commands


def fmt_peak(timing):
    return "-" if timing.peak is None else f"{timing.peak / 2**20:.1f} MiB"


def native_memory_table(args, chosen):
    """Each memory program on the machine and natively: time and
    peak resident memory, with the native/machine ratios of both."""
    if not chosen:
        return
    if shutil.which("gcc") is None:
        print("note: gcc not found, the memory table is skipped", file=sys.stderr)
        return
    if not os.access(GNU_TIME, os.X_OK):
        print(f"note: no GNU time at {GNU_TIME}: the memory table is skipped", file=sys.stderr)
        return
    by_stem, natives = native_rounds(args, memory_folder, chosen)
    rows = []
    for stem, description in chosen:
        mine = by_stem[stem]
        vm = mine["orlith"]
        row = [description, fmt_timing(vm), fmt_peak(vm)]
        for n in natives:
            row += [fmt_timing(mine[n]), fmt_peak(mine[n])]
        native = mine["native"]
        row += [fmt_ratio(native.median / vm.median if vm.median else None),
                fmt_ratio(native.peak / vm.peak if vm.peak else None)]
        rows.append(row)
    header = ["program", "orlith", "orlith memory"]
    for n in natives:
        header += [n, n + " memory"]
    print_table(header + ["native/orlith time", "native/orlith memory"], rows)


if __name__ == "__main__":
    main()
