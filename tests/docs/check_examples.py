#!/usr/bin/env python3
"""Runs every example of a Markdown document and compares its output.

Usage: check_examples.py ORLITH DOCUMENT.md

Each fenced block marked `ol` is a whole program. It runs with `orlith run`
in a fresh folder, and its standard output must equal the fenced `output`
block that follows it (only blank lines may stand between the two); an
`output exit=N` block also expects exit status N instead of 0. A block
marked `ol file=PATH` is not run: it is written to PATH in the folder of
every later example of the document.
"""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

FENCE = re.compile(r"^```(\S*)(?:\s+(\S+))?\s*$")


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


def main():
    orlith, document = str(Path(sys.argv[1]).resolve()), Path(sys.argv[2])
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
            run = subprocess.run([orlith, "run", str(source)], cwd=folder, capture_output=True,
                                 text=True, timeout=120)
        if run.stdout != expected or run.returncode != status:
            failures += 1
            print(f"{document.name}:{line}: example differs (exit {run.returncode}, expected {status})")
            print("--- expected\n" + expected + "--- printed\n" + run.stdout + "--- errors\n" + run.stderr)
    if count == 0:
        raise SystemExit(f"{document}: no examples found")
    print(f"{document.name}: {count - failures} of {count} examples print what the document says")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
