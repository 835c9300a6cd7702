#!/usr/bin/env python3
"""What a text sum costs by the length of its chain: a 100 KB text and a
few short parts, `let d = base + "r1" + ... + json_stringify_int(i % 13)`
with 2 to 21 operands, 100,000 rounds, beside its Lua 5.4 twin
(`base .. "r1" .. ... .. tostring(i % 13)`). A round copies the 100 KB
once however long the chain, so its cost should not depend much on the
chain's length.

A row's figure is the program's processor time over `--rounds` rounds less
the same program's over none (building the base text, starting the engine),
divided by the rounds: microseconds a round, the median of the interleaved
runs (every candidate once per run, every other run backwards) with the
spread of the timed runs beside it (slowest / fastest). Candidates: the
machine (`orlith run`), the interpreter (orlith_interp_run beside orlith),
the native build (`orlith compile`), an earlier orlith (--baseline, its
machine and interpreter) and Lua 5.4. The last columns divide the machine's
and the interpreter's figure by Lua's.

    python3 bench/text_sums.py --orlith build/orlith --runs 5
    python3 bench/text_sums.py --orlith build/orlith --baseline OLD/orlith --lengths 2,3,4,8,21
"""
import argparse
import shutil
import statistics
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from growth_audit import cpu_run  # noqa: E402

ROOT = HERE.parent
BASE_LINES = 1000  # lines of 100 bytes: the base text is 100,000 bytes


def parts(length):
    """The short operands after the base: "r1", "r2", ... and the number last."""
    return [f'"r{k}"' for k in range(1, length - 1)]


def orlith_source(length):
    chain = " + ".join(["base"] + parts(length) + ["json_stringify_int(i % 13)"])
    line = "0123456789" * 10
    return ("fn main() -> Int:\n    let rounds = io_read_int()\n    let base = \"\"\n"
            f"    for k in range({BASE_LINES}):\n        base = base + \"{line}\"\n"
            "    let total = 0\n    for i in range(rounds):\n"
            f"        let d = {chain}\n        total = total + len(d)\n"
            "    print(total)\n    return 0\n")


def lua_source(length):
    chain = " .. ".join(["base"] + parts(length) + ["tostring(i % 13)"])
    line = "0123456789" * 10
    return ("local rounds = io.read(\"n\")\nlocal pieces = {}\n"
            f"for k = 1, {BASE_LINES} do pieces[k] = \"{line}\" end\n"
            "local base = table.concat(pieces)\nlocal total = 0\n"
            f"for i = 0, rounds - 1 do\n  local d = {chain}\n  total = total + #d\nend\n"
            "print(total)\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--orlith", default=str(ROOT / "build" / "orlith"))
    parser.add_argument("--baseline", help="an earlier orlith (its machine and interpreter join as \"before\")")
    parser.add_argument("--lua", default=shutil.which("lua5.4") or "lua5.4")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--rounds", type=int, default=100_000)
    parser.add_argument("--lengths", default=",".join(str(n) for n in range(2, 22)),
                        help="chain lengths (operands), comma-separated")
    parser.add_argument("--engines", default="vm,interp,native")
    parser.add_argument("--timeout", type=float, default=60.0, help="processor seconds after which a run is cut")
    parser.add_argument("--work", default=str(ROOT / "build" / "text_sums"))
    args = parser.parse_args()
    work = Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    lengths = [int(n) for n in args.lengths.split(",")]
    engines = args.engines.split(",")
    builds = [("", args.orlith)] + ([(" before", args.baseline)] if args.baseline else [])

    commands = {}  # (length, candidate) -> argv
    for n in lengths:
        ol = work / f"sum{n}.ol"
        ol.write_text(orlith_source(n))
        lua = work / f"sum{n}.lua"
        lua.write_text(lua_source(n))
        for label, orlith in builds:
            interp = str(Path(orlith).resolve().parent / "orlith_interp_run")
            if "vm" in engines:
                commands[(n, "vm" + label)] = [orlith, "run", str(ol)]
            if "interp" in engines:
                commands[(n, "interp" + label)] = [interp, "run", str(ol)]
            if "native" in engines and not label:
                exe = work / f"sum{n}"
                subprocess.run([orlith, "compile", str(ol), "-o", str(exe)], check=True, stdout=subprocess.DEVNULL)
                commands[(n, "native")] = [str(exe)]
        commands[(n, "lua")] = [args.lua, str(lua)]
    candidates = list(dict.fromkeys(c for _, c in commands))

    timed, empty = {}, {}
    order = list(commands.items())
    for r in range(args.runs):
        for key, command in (order if r % 2 == 0 else order[::-1]):
            timed.setdefault(key, []).append(cpu_run(command, f"{args.rounds}\n", args.timeout))
            empty.setdefault(key, []).append(cpu_run(command, "0\n", args.timeout))
        print(f"  run {r + 1}/{args.runs} done", file=sys.stderr)

    def per_round(key):
        """Microseconds a round (median) and the timed runs' spread; None when a run failed."""
        runs, none = timed[key], empty[key]
        if any(t is None for t in runs + none):
            return None, None
        seconds = statistics.median(runs) - statistics.median(none)
        low = min(runs)
        return seconds / args.rounds * 1e6, (max(runs) / low if low > 0 else None)

    def cell(figure):
        value, spread = figure
        if value is None:
            return "-"
        if value == float("inf"):
            return f"> {args.timeout:.0f} s"
        return f"{value:.1f}" + ("" if spread is None else f" ~{spread:.2f}")

    compared = [c for c in ("vm", "interp") if c in candidates]
    print(f"µs a round ({args.rounds:,} rounds, median of {args.runs}, ~ slowest / fastest)\n")
    print("| links | " + " | ".join(candidates) + " | " + " | ".join(f"{c} / lua" for c in compared) + " |")
    print("|---:|" + "---:|" * (len(candidates) + len(compared)))
    for n in lengths:
        figures = {c: per_round((n, c)) for c in candidates}
        lua = figures["lua"][0]
        ratios = []
        for c in compared:
            mine = figures[c][0]
            ratios.append("-" if mine is None or not lua or lua <= 0 else f"{mine / lua:.2f}x")
        print(f"| {n} | " + " | ".join(cell(figures[c]) for c in candidates) + " | " + " | ".join(ratios) + " |")


if __name__ == "__main__":
    main()
