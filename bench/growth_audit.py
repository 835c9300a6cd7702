#!/usr/bin/env python3
"""An audit of growth: every built-in over lists, maps and texts, and every
loop form, timed at a size n and at 10n on the virtual machine
(`orlith run`), the tree-walking interpreter (the test-only program
orlith_interp_run) and natively (the executable `orlith compile` builds,
which is what `orlith run -n` runs), so that an operation whose time grows
faster than n log n shows up beside peers that do not.

Each case is a short program (the CASES table below) that reads n from
standard input and does work that should take time proportional to n: a
loop of n cheap calls (n reads of a list, n appends to a text, n calls of
str_substring on a text of n bytes), or one call over a list, map or text
of n elements (str_split, str_replace, map_keys). The programs are written
into --work (build/growth by default) so they can be run by hand:
`echo 20000 | orlith run build/growth/list_push.ol`.

Times are processor time (user + system) of each run, the median of
--runs rounds taken in turn (every case, engine and size once per round),
less the median of an empty program on the same engine (start-up). The
ratio t(10n) / t(n) of a linear operation is about 10, of an n log n one
11 to 13; the last column flags a ratio above --flag (default 16) when the
time at 10n is large enough to be measured (--min-ms). A program an engine
cannot run (natively: push, maps of texts, ...) shows "-". --baseline
names an earlier orlith (with its orlith_interp_run beside it), whose runs
join the same rounds as the columns "vm before", "interp before" and
"native before".

    python3 bench/growth_audit.py --orlith build/orlith [--runs 3] [--only REGEX] [--baseline OLD/orlith]
"""
import argparse
import os
import re
import resource
import signal
import statistics
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# Bits of program the cases share: a list of n Ints, a map of n Int keys, an
# ASCII text of n bytes ("ab" repeated), a text of n pieces "ab," and a text
# of n characters with an "é" every eighth.
INTS = "    let xs = array_new(n, 0)\n    let i = 0\n    while i < n:\n        xs[i] = i\n        i = i + 1\n"
MAP = ("    let m: Map[Int, Int] = {}\n    let i = 0\n    while i < n:\n        m[i] = i\n        i = i + 1\n")
TEXT = "    let t = repeat_str(\"ab\", n / 2)\n"
PIECES = "    let t = repeat_str(\"ab,\", n)\n"
UTEXT = "    let t = repeat_str(\"abcdefé\", n / 7)\n"

# name: (area, n, body). The body runs inside main with n read already and
# ends by printing a result; `s` sums what the loop saw. A thread may run
# `idle` (gives back its argument).
CASES = {
    # Loop forms
    "loop_while": ("loop", 1_000_000, "    let s = 0\n    let i = 0\n    while i < n:\n        s = s + i\n        i = i + 1\n    print(s)\n"),
    "loop_for_range": ("loop", 1_000_000, "    let s = 0\n    for i in range(n):\n        s = s + i\n    print(s)\n"),
    "loop_for_list": ("loop", 1_000_000, INTS + "    let s = 0\n    for x in xs:\n        s = s + x\n    print(s)\n"),
    "loop_for_text": ("loop", 1_000_000, TEXT + "    let s = 0\n    for ch in t:\n        if ch == \"a\":\n            s = s + 1\n    print(s)\n"),
    "loop_for_text_utf8": ("loop", 500_000, UTEXT + "    let s = 0\n    for ch in t:\n        if ch == \"é\":\n            s = s + 1\n    print(s)\n"),
    "loop_for_map_keys": ("loop", 200_000, MAP + "    let s = 0\n    for k in m.keys():\n        let key: Int = k\n        s = s + m[key]\n    print(s)\n"),
    # Lists
    "list_push": ("list", 1_000_000, "    let xs: List[Int] = []\n    let i = 0\n    while i < n:\n        push(xs, i)\n        i = i + 1\n    print(len(xs))\n"),
    "list_array_push_text": ("list", 500_000, "    let xs: List[String] = []\n    let i = 0\n    while i < n:\n        array_push(xs, \"k\")\n        i = i + 1\n    print(len(xs))\n"),
    "list_array_new": ("list", 2_000_000, "    let xs = array_new(n, 7)\n    print(len(xs), xs[n - 1])\n"),
    "list_store_read": ("list", 1_000_000, INTS + "    let s = 0\n    i = 0\n    while i < n:\n        s = s + xs[i]\n        i = i + 1\n    print(s)\n"),
    "list_len_in_loop": ("list", 1_000_000, INTS + "    let s = 0\n    i = 0\n    while i < len(xs):\n        s = s + 1\n        i = i + 1\n    print(s)\n"),
    "list_of_texts_store": ("list", 500_000, "    let xs = array_new(n, \"\")\n    let i = 0\n    while i < n:\n        xs[i] = \"k\"\n        i = i + 1\n    print(len(xs), xs[n - 1])\n"),
    "list_print": ("list", 200_000, INTS + "    print(xs)\n"),
    "list_equal": ("list", 1_000_000, INTS + "    let ys = array_new(n, 0)\n    i = 0\n    while i < n:\n        ys[i] = i\n        i = i + 1\n    print(xs == ys)\n"),
    # Maps
    "map_store": ("map", 200_000, MAP + "    print(len(m))\n"),
    "map_read": ("map", 200_000, MAP + "    let s = 0\n    i = 0\n    while i < n:\n        s = s + m[i]\n        i = i + 1\n    print(s)\n"),
    "map_has": ("map", 200_000, MAP + "    let s = 0\n    i = 0\n    while i < n:\n        if map_has(m, i + n / 2):\n            s = s + 1\n        i = i + 1\n    print(s)\n"),
    "map_get": ("map", 200_000, MAP + "    let s = 0\n    i = 0\n    while i < n:\n        let v: Int = map_get(m, i)\n        s = s + v\n        i = i + 1\n    print(s)\n"),
    "map_overwrite": ("map", 200_000, MAP + "    i = 0\n    while i < n:\n        m[i] = i + 1\n        i = i + 1\n    print(len(m))\n"),
    "map_size_in_loop": ("map", 200_000, MAP + "    let s = 0\n    i = 0\n    while i < m.size():\n        s = s + 1\n        i = i + 1\n    print(s)\n"),
    "map_keys_values": ("map", 200_000, MAP + "    let ks = map_keys(m)\n    let vs = m.values()\n    print(len(ks), len(vs))\n"),
    "map_remove": ("map", 50_000, MAP + "    i = 0\n    while i < n:\n        map_remove(m, i)\n        i = i + 1\n    print(len(m))\n"),
    "map_miss_after_removals": ("map", 200_000, MAP + "    i = 0\n    while i < n:\n        map_remove(m, i)\n        i = i + 2\n    let s = 0\n    i = 0\n    while i < n:\n        if map_has(m, i):\n            s = s + 1\n        i = i + 1\n    print(s)\n"),
    "map_hit_after_removals": ("map", 200_000, MAP + "    i = 0\n    while i < n:\n        map_remove(m, i)\n        i = i + 2\n    let s = 0\n    i = 0\n    while i < n:\n        if map_has(m, i - i % 2 + 1):\n            s = s + 1\n        i = i + 1\n    print(s)\n"),
    "map_miss_beside_keys": ("map", 200_000, MAP + "    let s = 0\n    i = 0\n    while i < n:\n        if map_has(m, -1 - i) or map_has(m, n + i):\n            s = s + 1\n        i = i + 1\n    print(s)\n"),
    "map_remove_newest": ("map", 200_000, "    let m: Map[Int, Int] = {}\n    let i = 0\n    while i < 20:\n        m[i] = i\n        i = i + 1\n    i = 0\n    while i < n:\n        m[n + i] = i\n        map_remove(m, n + i)\n        i = i + 1\n    print(len(m))\n"),
    "map_text_keys": ("map", 100_000, "    let m: Map[String, Int] = {}\n    let i = 0\n    while i < n:\n        m[\"k\" + int_to_str(i)] = i\n        i = i + 1\n    let s = 0\n    i = 0\n    while i < n:\n        s = s + m[\"k\" + int_to_str(i)]\n        i = i + 1\n    print(s)\n"),
    "map_print": ("map", 100_000, MAP + "    print(m)\n"),
    # Texts
    "text_append": ("text", 1_000_000, "    let s = \"\"\n    let i = 0\n    while i < n:\n        s = s + \"x\"\n        i = i + 1\n    print(len(s))\n"),
    "text_append_numbers": ("text", 300_000, "    let s = \"\"\n    let i = 0\n    while i < n:\n        s = s + int_to_str(i) + \",\"\n        i = i + 1\n    print(len(s))\n"),
    "text_len_in_loop": ("text", 1_000_000, TEXT + "    let s = 0\n    let i = 0\n    while i < len(t):\n        s = s + 1\n        i = i + 1\n    print(s)\n"),
    "text_index": ("text", 500_000, TEXT + "    let s = 0\n    let i = 0\n    while i < n:\n        if t[i] == \"a\":\n            s = s + 1\n        i = i + 1\n    print(s)\n"),
    "text_index_utf8": ("text", 300_000, UTEXT + "    let s = 0\n    let i = 0\n    let count = (n / 7) * 7\n    while i < count:\n        if t[i] == \"é\":\n            s = s + 1\n        i = i + 1\n    print(s)\n"),
    "text_index_backwards_utf8": ("text", 300_000, UTEXT + "    let s = 0\n    let i = (n / 7) * 7 - 1\n    while i >= 0:\n        if t[i] == \"é\":\n            s = s + 1\n        i = i - 1\n    print(s)\n"),
    "text_index_after_thread": ("text", 300_000, TEXT + "    thread_join(thread_spawn(\"idle\", 0))\n    let s = 0\n    let i = 0\n    while i < n:\n        if t[i] == \"a\":\n            s = s + 1\n        i = i + 1\n    print(s)\n"),
    "text_substring": ("text", 500_000, TEXT + "    let s = 0\n    let i = 0\n    while i + 2 < n:\n        s = s + len(str_substring(t, i, i + 2))\n        i = i + 1\n    print(s)\n"),
    "text_substring_utf8": ("text", 300_000, UTEXT + "    let s = 0\n    let i = 0\n    while i + 8 < len(t):\n        s = s + len(t.substring(i, i + 8))\n        i = i + 8\n    print(s)\n"),
    "text_starts_ends_with": ("text", 500_000, TEXT + "    let s = 0\n    let i = 0\n    while i < n:\n        if str_starts_with(t, \"ab\") and str_ends_with(t, \"ab\"):\n            s = s + 1\n        i = i + 1\n    print(s)\n"),
    "text_equal": ("text", 2_000_000, TEXT + "    let u = repeat_str(\"ab\", n / 2)\n    let s = 0\n    let i = 0\n    while i < 20:\n        if t == u:\n            s = s + 1\n        i = i + 1\n    print(s)\n"),
    "str_split": ("text", 300_000, PIECES + "    let parts = str_split(t, \",\")\n    print(len(parts))\n"),
    "str_replace": ("text", 300_000, PIECES + "    let u = str_replace(t, \",\", \";;\")\n    print(len(u))\n"),
    "str_upper_lower": ("text", 1_000_000, UTEXT + "    let u = str_to_upper(t)\n    let l = str_to_lower(u)\n    print(len(l))\n"),
    "str_trim": ("text", 2_000_000, "    let t = repeat_str(\" \", n) + \"x\" + repeat_str(\" \", n)\n    let u = str_trim(t)\n    print(len(u))\n"),
    "str_contains_index_of": ("text", 2_000_000, TEXT + "    let s = 0\n    let i = 0\n    while i < 10:\n        if str_contains(t, \"abb\"):\n            s = s + 1\n        s = s + str_index_of(t, \"ba\" + \"x\")\n        i = i + 1\n    print(s)\n"),
    # A pattern a tenth of the text long that agrees with it up to its last
    # (or middle) byte at every place: comparing at each place costs n * n / 10.
    "str_search_long_pattern": ("text", 200_000, "    let t = repeat_str(\"a\", n)\n    let p = repeat_str(\"a\", n / 10) + \"b\"\n    let q = repeat_str(\"a\", n / 20) + \"b\" + repeat_str(\"a\", n / 20)\n    print(str_index_of(t, p), str_contains(t, q), len(str_split(t, p)), len(str_replace(t, q, \"x\")))\n"),
    "str_repeat": ("text", 2_000_000, "    let t = repeat_str(\"abc\", n)\n    print(len(t))\n"),
    "int_to_str": ("text", 500_000, "    let s = 0\n    let i = 0\n    while i < n:\n        s = s + len(int_to_str(i))\n        i = i + 1\n    print(s)\n"),
    "url_encode_decode": ("text", 500_000, UTEXT + "    let e = net_url_encode(t)\n    let d = net_url_decode(e)\n    print(len(e), len(d))\n"),
    # JSON
    "json_stringify_str": ("json", 1_000_000, UTEXT + "    let j = json_stringify_str(t + \"\\\"\")\n    print(len(j))\n"),
    "json_build_array": ("json", 200_000, "    let s = \"[\"\n    let i = 0\n    while i < n:\n        if i > 0:\n            s = s + \",\"\n        s = s + json_stringify_int(i)\n        i = i + 1\n    s = s + \"]\"\n    print(len(s))\n"),
    "json_is_valid_get": ("json", 200_000, "    let s = \"{\\\"items\\\": [\"\n    let i = 0\n    while i < n:\n        if i > 0:\n            s = s + \",\"\n        s = s + \"{\\\"id\\\": \" + json_stringify_int(i) + \", \\\"name\\\": \\\"x\\\"}\"\n        i = i + 1\n    s = s + \"]}\"\n    let last = \"items[\" + json_stringify_int(n - 1) + \"]\"\n    print(json_is_valid(s), json_get_int(s, last + \".id\"), json_get_str(s, last + \".name\"), json_get_type(s, \"items\"))\n"),
}

EMPTY = "    print(n)\n"


def program(body):
    return ("include \"std:string\"\n\nfn idle(x: Int) -> Int:\n    return x\n\nfn main() -> Int:\n"
            "    let n = io_read_int()\n" + body + "    return 0\n")


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--orlith", default=str(ROOT / "build" / "orlith"))
    parser.add_argument("--interp", default=None, help="orlith_interp_run (default: beside orlith)")
    parser.add_argument("--runs", type=int, default=3, help="rounds (median taken)")
    parser.add_argument("--only", default=None, help="regex of case names")
    parser.add_argument("--engines", default="vm,interp,native")
    parser.add_argument("--baseline", default=None, help="an earlier orlith, run in the same rounds as \"before\"")
    parser.add_argument("--scale", type=float, default=1.0, help="multiplies every case's n")
    parser.add_argument("--flag", type=float, default=16.0, help="ratio flagged as faster than n log n")
    parser.add_argument("--min-ms", type=float, default=20.0, help="smallest time at 10n worth flagging")
    parser.add_argument("--timeout", type=float, default=10.0, help="processor seconds after which a run counts as too slow")
    parser.add_argument("--work", default=str(ROOT / "build" / "growth"), help="folder for the programs and executables")
    parser.add_argument("--markdown", action="store_true", help="print the table as Markdown")
    return parser.parse_args()


def cpu_run(command, stdin_text, timeout):
    """Processor time (user + system) of one run in seconds; None when it fails, infinity when
    it uses more than `timeout` seconds of processor time (the bound is processor time, not
    the clock, so that neighbours on a shared machine do not cut a run short)."""
    limit = max(1, int(timeout))

    def bound_cpu():
        resource.setrlimit(resource.RLIMIT_CPU, (limit, limit + 1))

    proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            preexec_fn=bound_cpu)
    proc.stdin.write(stdin_text.encode())
    proc.stdin.close()
    deadline = time.monotonic() + timeout * 30
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            break
        if time.monotonic() > deadline:
            proc.kill()
            os.wait4(proc.pid, 0)
            return float("inf")
        time.sleep(0.002)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode in (-signal.SIGXCPU, -signal.SIGKILL):
        return float("inf")
    err = proc.stderr.read().decode(errors="replace")
    if proc.returncode != 0:
        sys.stderr.write(f"note: {' '.join(command)} gave status {proc.returncode}: {err.strip()[:200]}\n")
        return None
    return usage.ru_utime + usage.ru_stime


def main():
    args = parse_args()
    # (column suffix, orlith, interpreter program): the builds compared.
    builds = [("", args.orlith, args.interp or str(Path(args.orlith).resolve().parent / "orlith_interp_run"))]
    if args.baseline:
        builds.append((" before", args.baseline, str(Path(args.baseline).resolve().parent / "orlith_interp_run")))
    engines = [engine + suffix for engine in args.engines.split(",") for suffix, _, _ in builds]
    work = Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    cases = {name: case for name, case in CASES.items() if not args.only or re.search(args.only, name)}
    sources = {"empty": program(EMPTY)}
    sources.update({name: program(body) for name, (_, _, body) in cases.items()})

    commands = {}  # (case, engine) -> argv
    for name, text in sources.items():
        path = work / f"{name}.ol"
        path.write_text(text)
        for suffix, orlith, interp in builds:
            if "vm" + suffix in engines:
                commands[(name, "vm" + suffix)] = [orlith, "run", str(path)]
            if "interp" + suffix in engines:
                commands[(name, "interp" + suffix)] = [interp, "run", str(path)]
            if "native" + suffix in engines:
                exe = work / "bin" / (name + suffix.replace(" ", "_"))
                exe.parent.mkdir(exist_ok=True)
                built = subprocess.run([orlith, "compile", str(path), "-o", str(exe)],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                if built.returncode == 0:
                    commands[(name, "native" + suffix)] = [str(exe)]
                else:
                    first = built.stderr.decode(errors="replace").strip().splitlines()
                    print(f"note: {name} natively{suffix}: {first[-1] if first else 'no build'}", file=sys.stderr)

    size = {name: max(10, int(n * args.scale)) for name, (_, n, _) in cases.items()}
    size["empty"] = 10
    samples = {}  # (case, engine, factor) -> [seconds]
    for r in range(args.runs):
        for name in sources:
            for engine in engines:
                command = commands.get((name, engine))
                if command is None:
                    continue
                for factor in (1, 10):
                    key = (name, engine, factor)
                    # A size that failed or ran out of time once is not run again.
                    if any(t is None or t == float("inf") for t in samples.get(key, [])):
                        continue
                    if factor == 10 and float("inf") in samples.get((name, engine, 1), []):
                        continue
                    t = cpu_run(command, f"{size[name] * factor}\n", args.timeout)
                    samples.setdefault(key, []).append(t)
        print(f"round {r + 1}/{args.runs} done", file=sys.stderr)

    def median(key):
        values = samples.get(key)
        if not values or None in values:
            return None
        if float("inf") in values:
            return float("inf")
        return statistics.median(values)

    start = {engine: median(("empty", engine, 1)) or 0.0 for engine in engines}
    rows = []
    for name, (area, _, _) in cases.items():
        row = [name, area, f"{size[name]:,}"]
        flags = []
        for engine in engines:
            t1, t10 = median((name, engine, 1)), median((name, engine, 10))
            if t1 == float("inf"):
                row += [f">{args.timeout:.0f}s", "-", "-"]
                flags.append(engine)
                continue
            if t1 is None or t10 is None:
                row += ["-", "-", "-"]
                continue
            a, b = max(t1 - start[engine], 1e-4), max(t10 - start[engine], 1e-4)
            ratio = b / a
            row += [f"{a * 1000:.0f}", f"{b * 1000:.0f}" if b != float("inf") else f">{args.timeout:.0f}s",
                    f"{ratio:.1f}" if b != float("inf") else "-"]
            if ratio > args.flag and b * 1000 >= args.min_ms:
                flags.append(engine)
        row.append(", ".join(flags))
        rows.append(row)

    header = ["case", "area", "n"]
    for engine in engines:
        header += [f"{engine} n (ms)", f"{engine} 10n (ms)", f"{engine} ratio"]
    header.append("above n log n")
    print(f"start-up subtracted (ms): " + ", ".join(f"{e} {start[e] * 1000:.1f}" for e in engines))
    print(f"load average: {open('/proc/loadavg').read().split()[:3]}")
    if args.markdown:
        print("| " + " | ".join(header) + " |")
        print("|" + "|".join("---" if i < 2 else "---:" for i in range(len(header) - 1)) + "|---|")
        for row in rows:
            print("| " + " | ".join(row) + " |")
    else:
        widths = [max(len(str(x)) for x in col) for col in zip(header, *rows)]
        for row in [header] + rows:
            print("  ".join(str(x).ljust(w) for x, w in zip(row, widths)))


if __name__ == "__main__":
    main()
