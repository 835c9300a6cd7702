#!/usr/bin/env python3
"""Differential test of the engines on generated programs and on the corpus.

For each seed, gen_programs.py writes a random type-correct program; it runs
on the virtual machine (`orlith run`), the interpreter (the test-only
`orlith_interp_run`) and natively (`orlith run --native`). The interpreter
must print what the machine prints, with the same status and standard
error; a program the native check accepts must print the machine's standard
output (floats' digits aside) and end with its status, and its standard
error too when it ends normally (its build and run each under a cap on their
writable memory, engines.NATIVE_MEMORY; every engine under an address-space
limit, engines.ADDRESS_SPACE); a refusal of the native check is counted,
a C compiler failure fails the test, and so does a refusal over a function
that never returns or over an included standard module the program names on
its first lines. A program whose first line says every route refuses it must
be refused by each (`check`, the machine, the interpreter, the native build)
at a position, in the same words. A program may name fixtures
(engines.FIXTURES) on its first lines: each engine finds them beside it,
laid anew, and the one named as standard input as its input; and folders
(engines.FOLDERS), made anew with their entries. Every engine runs with the
variables of engines.ENVIRONMENT set.

The corpus (corpus/*.ol: shrunk programs that once failed) runs the same way
every time. known_failures.txt lists corpus entries whose fault is not fixed
yet, with the generator kinds that would find it again: a listed entry may
fail (a note says so when it passes, so its line can go), and its kinds are
left out of the generated programs meanwhile.

  run_differential.py --orlith ORLITH --interp INTERP --seeds 0:8 [--corpus [--part K/N]] [--no-native]
  run_differential.py ... --seeds 100:400 --keep DIR     (a longer search: failing programs go to DIR)
  run_differential.py ... --seeds 0:40 --focus KIND       (a generator kind made frequent, as shrink.py takes it)
"""
import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engines  # noqa: E402
import gen_programs  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
KNOWN = os.path.join(HERE, "known_failures.txt")


def read_known(path=KNOWN):
    """{corpus entry: (kinds, reason)} from lines "ENTRY KIND[,KIND...] REASON" ('-' for no kind)."""
    known = {}
    if not os.path.exists(path):
        return known
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            entry, kinds, *reason = line.split(None, 2)
            kinds = [] if kinds == "-" else kinds.split(",")
            for k in kinds:
                if k not in gen_programs.KINDS:
                    raise ValueError(f"{path}: '{k}' is no kind of gen_programs.KINDS")
            if not os.path.exists(os.path.join(CORPUS, entry)):
                raise ValueError(f"{path}: corpus/{entry} does not exist")
            known[entry] = (kinds, reason[0] if reason else "")
    return known


def show(title, text, detail):
    print(f"FAIL {title}")
    print("--- program")
    print(text, end="")
    print(detail)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--orlith", required=True)
    ap.add_argument("--interp", help="the test-only interpreter program (left out when not given)")
    ap.add_argument("--seeds", default="", help="FIRST:END, the seeds of the generated programs")
    ap.add_argument("--corpus", action="store_true", help="run the corpus programs")
    ap.add_argument("--part", default="0/1", help="K/N: run the K-th of N parts of the corpus (every N-th entry)")
    ap.add_argument("--no-native", action="store_true", help="compare the machine and the interpreter only")
    ap.add_argument("--launcher", default="", help="a program that runs orlith (wine)")
    ap.add_argument("--keep", help="write each failing generated program to this folder")
    ap.add_argument("--focus", help="a generator kind made frequent (as gen_programs.generate takes it)")
    args = ap.parse_args()

    binaries = {"orlith": os.path.abspath(args.orlith), "interp": os.path.abspath(args.interp) if args.interp else None}
    native = not args.no_native
    launcher = [args.launcher] if args.launcher else []
    known = read_known()
    disabled = sorted({k for kinds, _ in known.values() for k in kinds})
    failures = 0
    counts = {"compared": 0, "refused": 0, "not built": 0}
    started = time.monotonic()

    if args.corpus:
        part, parts = (int(v) for v in args.part.split("/"))
        entries = sorted(name for name in os.listdir(CORPUS) if name.endswith(".ol"))
        for name in entries[part::parts]:
            with open(os.path.join(CORPUS, name), encoding="utf-8") as f:
                text = f.read()
            kind, detail = engines.verdict(engines.run_all(text, binaries, native, launcher), text)
            if kind is None:
                counts[detail] += 1
                if name in known and native:
                    print(f"NOTE corpus/{name} passes now: remove its line from known_failures.txt "
                          f"({known[name][1]})")
            elif name in known and kind in ("native", "gcc", "refusal"):
                print(f"known failure corpus/{name} ({kind}): {known[name][1]}")
            else:
                failures += 1
                show(f"corpus/{name}: {kind}", text, detail)

    if args.focus and args.focus not in gen_programs.KINDS:
        raise SystemExit(f"'{args.focus}' is no kind of gen_programs.KINDS")
    if args.seeds:
        first, end = (int(v) for v in args.seeds.split(":"))
        if disabled:
            print("left out of the generated programs (known_failures.txt): " + ", ".join(disabled))
        for seed in range(first, end):
            text = gen_programs.generate(seed, disabled, args.focus).render()
            kind, detail = engines.verdict(engines.run_all(text, binaries, native, launcher), text)
            if kind is None:
                counts[detail] += 1
                continue
            failures += 1
            show(f"seed {seed}: {kind} (shrink it: shrink.py --seed {seed}"
                 + (f" --disable {','.join(disabled)}" if disabled else "")
                 + (f" --focus {args.focus}" if args.focus else "") + ")", text, detail)
            if args.keep:
                os.makedirs(args.keep, exist_ok=True)
                with open(os.path.join(args.keep, f"seed{seed}_{kind}.ol"), "w", encoding="utf-8") as f:
                    f.write(text)

    print(f"{counts['compared']} programs compared natively, {counts['refused']} refused by the native check, "
          f"{counts['not built']} not built; {failures} failing; {time.monotonic() - started:.1f}s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
