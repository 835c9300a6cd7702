#!/usr/bin/env python3
"""Times `orlith pack` and `orlith unpack` against GNU tar on one generated
project of about 50 MB (2,000 source files under src), in one run.

    python3 bench/package/pack_compare.py                 # build/orlith, best of 3
    python3 bench/package/pack_compare.py --orlith build-bench/orlith --runs 5 --clock wall

Pairs compared (pack hashes the bytes it writes, so tar's side adds
sha256sum of its archive):
  pack --no-verify --no-compress   vs  tar -cf + sha256sum
  unpack of that archive           vs  tar -xf
  pack --no-verify                 vs  tar -czf + sha256sum
  unpack of that archive           vs  tar -xzf
Times are the processor seconds (user plus system) the child processes
used, best of the runs, which other work on a shared machine disturbs far
less than the wall clock; --clock wall measures elapsed time instead. The
files are warm in the page cache.
"""
import argparse
import os
import random
import resource
import shutil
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


def best(runs, command, cwd, clock, before=None):
    times = []
    for _ in range(runs):
        if before:
            before()
        start = now(clock)
        for step in command:
            subprocess.run(step, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
        times.append(now(clock) - start)
    return min(times)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--orlith", default="build/orlith")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--clock", choices=("cpu", "wall"), default="cpu")
    args = ap.parse_args()
    orlith = os.path.abspath(args.orlith)
    with tempfile.TemporaryDirectory(prefix="orlith-pack-bench-") as scratch:
        project = os.path.join(scratch, "bench")
        make_project(project)
        out = os.path.join(scratch, "out")

        def fresh_out():
            shutil.rmtree(out, ignore_errors=True)
            os.makedirs(out)

        rows = []
        for label, flags, tar_create, tar_extract, archive, tarball in (
                ("uncompressed", ["--no-compress"], "-cf", "-xf", "b.olpkg", "b.tar"),
                ("compressed", [], "-czf", "-xzf", "c.olpkg", "c.tar.gz")):
            ours_pack = best(args.runs, [[orlith, "pack", "--no-verify", *flags, "-o",
                                          os.path.join(scratch, archive)]], project, args.clock)
            tar_pack = best(args.runs, [["tar", tar_create, os.path.join(scratch, tarball), "orlith.toml", "src"],
                                        ["sha256sum", os.path.join(scratch, tarball)]], project, args.clock)
            ours_unpack = best(args.runs, [[orlith, "unpack", os.path.join(scratch, archive), "-o", out]], scratch,
                               args.clock, fresh_out)
            tar_unpack = best(args.runs, [["tar", tar_extract, os.path.join(scratch, tarball), "-C", out]], scratch,
                              args.clock, fresh_out)
            sizes = (os.path.getsize(os.path.join(scratch, archive)), os.path.getsize(os.path.join(scratch, tarball)))
            rows.append((f"pack ({label})", ours_pack, tar_pack, sizes))
            rows.append((f"unpack ({label})", ours_unpack, tar_unpack, None))
        total = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(project) for f in fs)
        print(f"project: {FILES + 2} files, {total / 1e6:.1f} MB")
        print(f"{'step':<24}{'orlith s':>10}{'tar s':>10}{'ratio':>8}  sizes (orlith / tar)")
        for name, ours, theirs, sizes in rows:
            size_text = f"  {sizes[0]:,} / {sizes[1]:,}" if sizes else ""
            print(f"{name:<24}{ours:>10.3f}{theirs:>10.3f}{ours / theirs:>8.2f}{size_text}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
