#!/usr/bin/env python3
"""Writes cmake/orlith.order: the functions `orlith run` executes, which the
Linux link lays out side by side (see cmake/lean_executable.cmake).

It runs an empty program and every program of bench/compare under
callgrind (the `valgrind` package) and lists, by their linker names, the
functions of the orlith executable that ran. Give it an orlith built by this
project's CMake on Linux, Release for the names the shipped build has:

    cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build build-rel --target orlith
    python3 scripts/link_order.py build-rel/orlith
    cmake --build build-rel --target orlith   # relinks in the new order
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
from collections import Counter
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ORDER_FILE = ROOT / "cmake" / "orlith.order"
HEADER = """\
# Functions `orlith run` executes, laid out first by the Linux link so that
# few pages of the executable become resident; what most programs run comes
# first. Written by scripts/link_order.py from callgrind runs of an empty
# program and of bench/compare/*.ol: rerun it when those paths change much.
"""

# "fn=(12) name" defines id 12, a later "fn=(12)" refers to it; "ob=" names
# the object file the following functions belong to (also "cob=" / "cfn=").
NAME_LINE = re.compile(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$")


def functions_run(profile: Path, executable: str) -> set[str]:
    objects: dict[str, str] = {}
    functions: dict[str, str] = {}
    current_object = ""
    found: set[str] = set()
    with open(profile, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            match = NAME_LINE.match(line.rstrip("\n"))
            if not match:
                continue
            kind, ident, name = match.groups()
            table = objects if kind.endswith("ob") else functions
            if name is not None:
                table[ident] = name
            if kind == "ob":
                current_object = objects.get(ident, "")
            elif kind == "fn" and os.path.realpath(current_object) == executable:
                found.add(functions[ident])
    # Unnamed code shows as an address; recursion levels as a "'2" suffix.
    return {re.sub(r"'\d+$", "", name) for name in found if not name.startswith(("0x", "("))}


def programs(scratch: Path) -> list[Path]:
    empty = scratch / "empty.ol"
    empty.write_text("")
    return [empty] + sorted((ROOT / "bench" / "compare").glob("*.ol"))


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("orlith", help="the orlith executable to profile")
    parser.add_argument("--output", default=str(ORDER_FILE), help="where to write the list")
    args = parser.parse_args()
    executable = os.path.realpath(args.orlith)
    runs: Counter[str] = Counter()  # function -> how many of the programs ran it
    with tempfile.TemporaryDirectory() as scratch_dir:
        scratch = Path(scratch_dir)
        for program in programs(scratch):
            profile = scratch / "callgrind.out"
            run = subprocess.run(
                ["valgrind", "--tool=callgrind", "--demangle=no", f"--callgrind-out-file={profile}",
                 executable, "run", str(program)],
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if run.returncode != 0:
                sys.stderr.write(f"{program.name}: exit status {run.returncode}\n{run.stderr}")
                return 1
            runs.update(functions_run(profile, executable))
            print(f"{program.name}: {len(runs)} functions so far")
    if not runs:
        sys.stderr.write("no function of the executable ran: is it the file that was profiled?\n")
        return 1
    # What every program runs comes first, so a small program's code fills
    # the fewest pages; within one count by name, for lists that diff well.
    names = sorted(runs, key=lambda name: (-runs[name], name))
    Path(args.output).write_text(HEADER + "".join(name + "\n" for name in names))
    print(f"wrote {len(names)} names to {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
