#!/usr/bin/env python3
"""Runs every example of a Markdown document and compares its output.

Usage: check_examples.py [--native] ORLITH DOCUMENT.md

Each fenced block marked `ol` is a whole program. It runs with `orlith run`
in a fresh folder, and its standard output must equal the fenced `output`
block that follows it (only blank lines may stand between the two); an
`output exit=N` block also expects exit status N instead of 0. A block
marked `ol file=PATH` is not run: it is written to PATH in the folder of
every later example of the document.

With --native each example is built natively and run (`orlith run -n`): it
prints the same, or the build refuses it before writing any C with one of
the native check's messages. A build that fails in the C compiler fails.
"""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

FENCE = re.compile(r"^```(\S*)(?:\s+(\S+))?\s*$")

# The native check's refusals, at a position of the example or of a file it
# includes, some followed by what to write instead.
REFUSAL = re.compile(r"Native compile error: (?:\S+:)?\d+:\d+: .*(?:cannot be compiled natively|"
                     r"is not available in native code(?: with these arguments)?)(?:; [^:;\n]+)?\n$")


def blocks(text):
    """Yields (line number, info word, attribute, body) for each fenced block."""
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        m = FENCE.match(lines[i])
        if not m or not m.group(1):
            i += 1
            continue
        start = i + 1
        j = start
        while j < len(lines) and lines[j] != "```":
            j += 1
        if j == len(lines):
            raise SystemExit(f"line {start}: fenced block is not closed")
        yield start, m.group(1), m.group(2) or "", "\n".join(lines[start:j]) + "\n"
        i = j + 1


def examples(text):
    """Pairs each `ol` program with the `output` block written under it."""
    pending = None
    files = []
    for line, kind, attr, body in blocks(text):
        if kind == "ol" and attr.startswith("file="):
            files.append((attr[len("file="):], body))
        elif kind == "ol":
            if pending:
                raise SystemExit(f"line {pending[0]}: example has no output block under it")
            pending = (line, body, list(files))
        elif kind == "output":
            if not pending:
                raise SystemExit(f"line {line}: output block without an example above it")
            status = 0
            if attr:
                m = re.fullmatch(r"exit=(\d+)", attr)
                if not m:
                    raise SystemExit(f"line {line}: unknown output attribute '{attr}'")
                status = int(m.group(1))
            yield pending[0], pending[1], pending[2], body, status
            pending = None
    if pending:
        raise SystemExit(f"line {pending[0]}: example has no output block under it")


# Examples whose native output differs where docs/native.md says native
# programs differ, by the example's first line: the reason, shown while it differs.
KNOWN_NATIVE: dict[str, str] = {
    "struct Failure:": "a thrown value that is not a text is caught as 'Error thrown'",
}

NUMBER = re.compile(r"-?\d+(?:\.\d+)?(?:e[-+]?\d+)?")


def same_but_float_digits(expected, printed):
    """Whether two outputs differ only in how numbers are written (2 and 2.0)."""
    parts_e, parts_p = NUMBER.split(expected), NUMBER.split(printed)
    if parts_e != parts_p:
        return False
    return all(abs(float(a) - float(b)) <= 1e-9 * max(1.0, abs(float(a)))
               for a, b in zip(NUMBER.findall(expected), NUMBER.findall(printed)))


def main():
    args = sys.argv[1:]
    native = args[:1] == ["--native"]
    if native:
        args = args[1:]
    orlith, document = str(Path(args[0]).resolve()), Path(args[1])
    refused = 0
    failures = 0
    count = 0
    for line, program, files, expected, status in examples(document.read_text(encoding="utf-8")):
        count += 1
        with tempfile.TemporaryDirectory() as folder:
            for name, body in files:
                path = Path(folder) / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(body, encoding="utf-8")
            source = Path(folder) / "example.ol"
            source.write_text(program, encoding="utf-8")
            command = [orlith, "run", "-n", str(source)] if native else [orlith, "run", str(source)]
            run = subprocess.run(command, cwd=folder, capture_output=True, text=True, timeout=120)
            wrote_c = (Path(folder) / "example.c").exists()
        if native and run.returncode == 1 and not run.stdout and REFUSAL.fullmatch(run.stderr):
            refused += 1
            if wrote_c:
                failures += 1
                print(f"{document.name}:{line}: refused after writing C")
            continue
        known = KNOWN_NATIVE.get(program.split("\n", 1)[0]) if native else None
        if native and run.returncode == status and same_but_float_digits(expected, run.stdout) and not known:
            continue
        if known and run.returncode == status and run.stdout != expected:
            print(f"{document.name}:{line}: known native difference ({known})")
            continue
        if known:
            failures += 1
            print(f"{document.name}:{line}: listed as a native difference but prints the same: drop it from the list")
            continue
        if run.stdout != expected or run.returncode != status:
            failures += 1
            print(f"{document.name}:{line}: example differs (exit {run.returncode}, expected {status})")
            print("--- expected\n" + expected + "--- printed\n" + run.stdout + "--- errors\n" + run.stderr)
    if count == 0:
        raise SystemExit(f"{document}: no examples found")
    if native:
        print(f"{document.name}: {count - failures - refused} of {count} examples print what the document says "
              f"natively, {refused} refused by the native check")
    else:
        print(f"{document.name}: {count - failures} of {count} examples print what the document says")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
