#!/usr/bin/env python3
"""Literals as large as the compiler allows run on every engine: a map
literal of 65,535 entries (each entry takes two of the machine's 65,536
stack values until the map is made, so the compiler makes a large one in
parts), one of 32,769 entries whose last key repeats the first, as an
argument and as a variable's value, and a list literal of 65,535
elements. The programs are written at test time (two megabytes of
source). They run on the machine (`orlith run`), the interpreter
(orlith_interp_run) and natively (`orlith run --native`, with smaller
literals: see REPEATED), and print the same lines.

Usage: large_literals.py --orlith ORLITH --interp INTERP_RUN
"""
import argparse
import os
import subprocess
import sys
import tempfile

TIMEOUT = 300


def entries(n, made):
    """Keys 0 to n - 1, written as numbers or, when `made`, each made from
    two small numbers (k is 1000): a program holds at most 65,536
    constants."""
    if made:
        return ", ".join("k * %d + %d: %d" % (i // 1000, i % 1000, i % 10) for i in range(n))
    return ", ".join("%d: %d" % (i, i % 10) for i in range(n))


# The distinct keys of the literal whose last key repeats the first: 32,768
# on the machine and the interpreter; natively 300, as the C compiler's time
# grows faster than the literal (1.4 s at 300 entries, 11 s at 1,000,
# minutes at thousands) and native code has no stack limit to show.
REPEATED = {True: 32768, False: 300}


def program(whole):
    """The program, with the literals of 65,535 when `whole`."""
    n = REPEATED[whole]
    full = "{" + entries(65535, True) + "}"
    # The last entry repeats key 0: one pair, the later value in the first place.
    repeated = "{" + entries(n, False) + ", 0: -1}"
    items = "[" + ", ".join(str(i % 7) for i in range(65535)) + "]"
    lines = [
        "fn measure(a: Int, m: Map[Int, Int], b: Int) -> Int:",
        "    let here = a + b",
        "    return len(m) + here",
        "",
        "fn main() -> Int:",
        "    let k = 1000",
    ]
    if whole:
        lines += ["    let full = " + full, "    print(len(full), full[0], full[65534])"]
    lines += [
        "    print(measure(1, " + repeated + ", 2))",
        "    let again = " + repeated,
        "    print(len(again), again[0], again[%d], map_keys(again)[0])" % (n - 1),
    ]
    if whole:
        lines += ["    let xs = " + items, "    print(len(xs), xs[65534])"]
    lines += ["    return 0", ""]
    return "\n".join(lines)


def expected(whole):
    n = REPEATED[whole]
    return (("65535 0 4\n" if whole else "") + "%d\n%d -1 %d 0\n" % (n + 3, n, (n - 1) % 10)
            + ("65535 0\n" if whole else ""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orlith", required=True)
    parser.add_argument("--interp", required=True)
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as root:
        for whole in (True, False):
            with open(os.path.join(root, "literals_%d.ol" % whole), "w", encoding="utf-8", newline="\n") as f:
                f.write(program(whole))
        # (engine, command, whole): natively the smaller literals alone.
        engines = [
            ("vm", [os.path.abspath(args.orlith), "run"], True),
            ("interp", [os.path.abspath(args.interp), "run"], True),
            ("native", [os.path.abspath(args.orlith), "run", "--native"], False),
        ]
        for engine, command, whole in engines:
            result = subprocess.run(command + ["literals_%d.ol" % whole], cwd=root, capture_output=True,
                                    timeout=TIMEOUT)
            out = result.stdout.decode("utf-8", "replace")
            if result.returncode != 0 or out != expected(whole):
                failures.append("%s: exit %d, stdout %r, stderr %r" % (
                    engine, result.returncode, out[:300], result.stderr.decode("utf-8", "replace")[:500]))
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
