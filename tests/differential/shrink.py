#!/usr/bin/env python3
"""Shrinks a failing generated program to a few lines.

  shrink.py --orlith ORLITH --interp INTERP --seed N [--disable K1,K2] [-o OUT.ol]

The program of the seed (as run_differential.py generates it) is cut down
while the engines still disagree in the same way (the same kind: "native",
"gcc", "interp"): whole declarations and statements go, compound statements
give way to one of their bodies, `elif`/`else` branches go, and expressions
become a simpler value of their type or one of their own parts of that type.
The result is printed (or written to OUT.ol) with what each engine printed;
a shrunk program that shows a new fault belongs in corpus/.
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engines  # noqa: E402
import gen_programs  # noqa: E402
from gen_programs import X, Item  # noqa: E402


class Shrinker:
    def __init__(self, program, test, defaults):
        self.program = program
        self.test = test  # Program -> bool: still failing the same way
        self.defaults = defaults  # type -> X
        self.tries = 0
        self.seen = {program.render()}

    def check(self):
        # A text tried before fails now (so no change goes round in a circle).
        text = self.program.render()
        if text in self.seen:
            return False
        self.seen.add(text)
        self.tries += 1
        ok = self.test(self.program)
        if ok:
            lines = self.program.render().count("\n")
            print(f"  try {self.tries}: still failing at {lines} lines", file=sys.stderr, flush=True)
        return ok

    # Lists of statements or items: drop chunks, largest first.
    def shrink_list(self, seq, keep=lambda x: False):
        changed = False
        n = len(seq)
        size = max(1, n // 2)
        while size >= 1:
            i = len(seq) - size
            while i >= 0:
                chunk = seq[i:i + size]
                if any(keep(x) for x in chunk):
                    i -= 1 if size == 1 else size
                    continue
                del seq[i:i + size]
                if self.check():
                    changed = True
                else:
                    seq[i:i] = chunk
                i -= size
            size //= 2
        return changed

    def statement_lists(self):
        """Every list of statements in the program, outermost first."""
        lists = []

        def walk(stmts):
            lists.append(stmts)
            for s in stmts:
                for _, _, body in s.parts:
                    if body is not None:
                        walk(body)

        for item in self.program.items:
            if item.body is not None:
                walk(item.body)
        return lists

    def flatten(self):
        """A compound statement replaced by the statements of one of its bodies;
        if branches after the first dropped."""
        changed = False
        for stmts in self.statement_lists():
            i = 0
            while i < len(stmts):
                s = stmts[i]
                done = False
                for _, _, body in s.parts:
                    if body is None:
                        continue
                    stmts[i:i + 1] = body
                    if self.check():
                        changed = done = True
                        break
                    stmts[i:i + len(body)] = [s]
                if not done and s.tag == "if" and len(s.parts) > 1:
                    for j in range(len(s.parts) - 1, 0, -1):
                        part = s.parts.pop(j)
                        if self.check():
                            changed = True
                        else:
                            s.parts.insert(j, part)
                i += 1
        return changed

    def slots(self):
        """(list, index) of every expression, outermost first."""
        out = []

        def walk_x(lst):
            for i, x in enumerate(lst):
                out.append((lst, i))
                walk_x(x.kids)

        def walk(stmts):
            for s in stmts:
                for _, exprs, body in s.parts:
                    walk_x(exprs)
                    if body is not None:
                        walk(body)

        for item in self.program.items:
            if item.stmt is not None:
                walk([item.stmt])
            if item.body is not None:
                walk(item.body)
        return out

    def simplify(self):
        changed = False
        for lst, i in self.slots():
            if i >= len(lst):
                continue
            x = lst[i]
            candidates = [k for k in x.kids if k.ty == x.ty]
            d = self.defaults(x.ty)
            if d is not None:
                candidates.insert(0, d)
            before = x.render()
            for c in candidates:
                if c.render() == before:
                    continue
                lst[i] = c
                if self.check():
                    changed = True
                    break
                lst[i] = x
        return changed

    def run(self):
        while True:
            changed = self.shrink_list(self.program.items)
            for stmts in self.statement_lists():
                changed |= self.shrink_list(stmts)
            changed |= self.flatten()
            changed |= self.simplify()
            if not changed:
                return self.program


def defaults_for(program):
    """The simplest value of each type the program's structs allow."""
    g = gen_programs.Gen(0)
    for item in program.items:
        if item.tag == "struct":
            g.structs[item.name] = [tuple(p.strip() for p in line.split(":", 1)) for line in item.lines[1:]]

    def default(ty):
        if ty in ("Unit", "Any", "List[Any]"):
            return None
        try:
            return g.default(ty)
        except KeyError:
            return None

    return default


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--orlith", required=True)
    ap.add_argument("--interp")
    ap.add_argument("--seed", type=int, required=True)
    ap.add_argument("--disable", default="", help="generator kinds left out (as the test leaves them out)")
    ap.add_argument("--focus", help="a generator kind made frequent (as gen_programs.generate takes it)")
    ap.add_argument("--search", type=int, default=1,
                    help="try this many seeds from --seed on and shrink the first that fails")
    ap.add_argument("--kind", help="the disagreement to keep (default: the seed's own)")
    ap.add_argument("-o", "--output")
    args = ap.parse_args()
    binaries = {"orlith": os.path.abspath(args.orlith), "interp": os.path.abspath(args.interp) if args.interp else None}
    disabled = [k for k in args.disable.split(",") if k]
    for seed in range(args.seed, args.seed + args.search):
        program = gen_programs.generate(seed, disabled, args.focus)
        kind, detail = engines.verdict(engines.run_all(program.render(), binaries), program.render())
        print(f"seed {seed}: {kind or 'the engines agree'} ({detail.splitlines()[0] if detail else ''})",
              file=sys.stderr, flush=True)
        if kind not in (None, "ill-typed") and (args.kind is None or kind == args.kind):
            break
    else:
        return 1
    kind = args.kind or kind
    interp_only = kind == "interp"
    # The machine must go on ending the same way, so that the shrink does
    # not wander off to another disagreement (one about an error's words).
    first = engines.run_all(program.render(), binaries, native=kind == "native")
    vm = first["vm"]

    def test(p):
        runs = engines.run_all(p.render(), {**binaries, "interp": binaries["interp"] if kind in ("interp", "refusal") else None},
                               native=not interp_only)
        if engines.verdict(runs, p.render())[0] != kind:
            return False
        if runs["vm"].status != vm.status or bool(runs["vm"].err) != bool(vm.err):
            return False
        # nor to another way of ending natively
        return kind != "native" or runs["native"].status == first["native"].status

    shrunk = Shrinker(program, test, defaults_for(program)).run()
    text = shrunk.render()
    runs = engines.run_all(text, binaries)
    print(f"seed {seed}: {kind}, shrunk to {text.count(chr(10))} lines")
    print(text, end="")
    print(engines.verdict(runs, text)[1])
    if args.output:
        with open(args.output, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
