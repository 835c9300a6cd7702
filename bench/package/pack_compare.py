#!/usr/bin/env python3
"""Times `orlith pack` and `orlith unpack` against GNU tar on one generated
project of about 50 MB (2,000 source files under src), in one run.

    python3 bench/package/pack_compare.py                 # build/orlith, 7 rounds
    python3 bench/package/pack_compare.py --orlith build-rel/orlith --runs 11
    python3 bench/package/pack_compare.py --orlith old/orlith --orlith build-rel/orlith

Pairs compared (pack hashes the bytes it writes, so tar's side adds
sha256sum of its archive):
  pack --no-verify --no-compress   vs  tar -cf + sha256sum
  unpack of that archive           vs  tar -xf
  pack --no-verify                 vs  tar -czf + sha256sum
  unpack of that archive           vs  tar -xzf
Every round runs each step once for every candidate (each --orlith given,
then tar) before the next round starts, so a burst of other work on a shared
machine falls on all of them alike. The table shows the median of the rounds
and beside it the spread (slowest over fastest round). Times are the
processor seconds (user plus system) the child processes used, which other
work disturbs far less than the wall clock; --clock wall measures elapsed
time instead. The files are warm in the page cache.
"""
import argparse
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FILES = 2000
FILE_BYTES = 25_000

WORDS = ["let", "fn", "return", "if", "else", "while", "for", "in", "print", "value", "count", "index",
         "total", "name", "item", "list", "map", "result", "struct", "Int", "String", "Float", "Bool"]


def make_project(root):
    rng = random.Random(7)
    os.makedirs(os.path.join(root, "src"))
    with open(os.path.join(root, "orlith.toml"), "w") as f:
        f.write('[package]\nname = "bench"\nversion = "1.0.0"\nentrypoint = "src/main.ol"\n')
    for i in range(FILES):
        folder = os.path.join(root, "src", f"mod{i // 100:02d}")
        os.makedirs(folder, exist_ok=True)
        lines, size = [], 0
        while size < FILE_BYTES:
            line = "    " + " ".join(rng.choice(WORDS) + str(rng.randrange(1000)) for _ in range(8)) + "\n"
            lines.append(line)
            size += len(line)
        with open(os.path.join(folder, f"file{i:04d}.ol"), "w") as f:
            f.write("".join(lines))
    with open(os.path.join(root, "src", "main.ol"), "w") as f:
        f.write("fn main() -> Int:\n    return 0\n")


def now(clock):
    if clock == "wall":
        return time.perf_counter()
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def timed(command, cwd, clock, before=None):
    if before:
        before()
    start = now(clock)
    for step in command:
        subprocess.run(step, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
    return now(clock) - start


def median_and_spread(times):
    return statistics.median(times), max(times) / max(min(times), 1e-9)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--orlith", action="append", default=[],
                    help="orlith binary (repeatable; default build/orlith)")
    ap.add_argument("--runs", type=int, default=7, help="rounds (default 7)")
    ap.add_argument("--clock", choices=("cpu", "wall"), default="cpu")
    args = ap.parse_args()
    binaries = [os.path.abspath(b) for b in (args.orlith or ["build/orlith"])]
    with tempfile.TemporaryDirectory(prefix="orlith-pack-bench-") as scratch:
        project = os.path.join(scratch, "bench")
        make_project(project)
        out = os.path.join(scratch, "out")

        def fresh_out():
            shutil.rmtree(out, ignore_errors=True)
            os.makedirs(out)

        # (step, candidate) -> [times]; candidates are the binaries by index and "tar".
        steps = []
        for label, flags, tar_create, tar_extract, tarball in (
                ("uncompressed", ["--no-compress"], "-cf", "-xf", "b.tar"),
                ("compressed", [], "-czf", "-xzf", "c.tar.gz")):
            archives = [os.path.join(scratch, f"{label}-{i}.olpkg") for i in range(len(binaries))]
            tar_path = os.path.join(scratch, tarball)
            pack = [[[b, "pack", "--no-verify", *flags, "-o", a]] for b, a in zip(binaries, archives)]
            pack.append([["tar", tar_create, tar_path, "orlith.toml", "src"], ["sha256sum", tar_path]])
            unpack = [[[b, "unpack", a, "-o", out]] for b, a in zip(binaries, archives)]
            unpack.append([["tar", tar_extract, tar_path, "-C", out]])
            sizes = [os.path.join(scratch, a) for a in archives] + [tar_path]
            steps.append((f"pack ({label})", pack, project, None, sizes))
            steps.append((f"unpack ({label})", unpack, scratch, fresh_out, None))
        times = {(name, c): [] for name, commands, *_ in steps for c in range(len(commands))}
        for _ in range(args.runs):
            for name, commands, cwd, before, _sizes in steps:
                for c, command in enumerate(commands):
                    times[(name, c)].append(timed(command, cwd, args.clock, before))
        total = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(project) for f in fs)
        print(f"project: {FILES + 2} files, {total / 1e6:.1f} MB; {args.runs} rounds, "
              f"median seconds (spread max/min)")
        for i, b in enumerate(binaries):
            print(f"  orlith {i + 1}: {b}")
        header = f"{'step':<22}" + "".join(f"{'orlith ' + str(i + 1):>18}" for i in range(len(binaries)))
        print(header + f"{'tar':>18}" + "".join(f"{'ratio ' + str(i + 1):>9}" for i in range(len(binaries))))
        for name, commands, _cwd, _before, sizes in steps:
            medians = []
            row = f"{name:<22}"
            for c in range(len(commands)):
                median, spread = median_and_spread(times[(name, c)])
                medians.append(median)
                row += f"{median:>10.3f} ({spread:4.2f})"
            row += "".join(f"{medians[i] / medians[-1]:>9.2f}" for i in range(len(binaries)))
            if sizes:
                row += "   sizes " + " / ".join(f"{os.path.getsize(p):,}" for p in sizes)
            print(row)
    return 0


if __name__ == "__main__":
    sys.exit(main())
