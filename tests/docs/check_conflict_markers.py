#!/usr/bin/env python3
"""Fails when a text file of the source tree still holds a merge conflict.

Usage: check_conflict_markers.py SOURCE_FOLDER

A conflict shows as a line that starts with "<<<<<<< " or ">>>>>>> ", or a
line that is "=======" alone. In a git checkout the files are the tracked
ones (`git ls-files`); elsewhere (an unpacked source archive) every file
below the folder except hidden folders and build folders. Files holding a
NUL byte are binary and skipped.
"""
import subprocess
import sys
from pathlib import Path

MARKERS = (b"<<<<<<< ", b">>>>>>> ")


def tracked_files(root):
    try:
        listing = subprocess.run(["git", "-C", str(root), "ls-files", "-z"], capture_output=True, check=True)
    except (OSError, subprocess.CalledProcessError):
        return None
    return [root / name for name in listing.stdout.decode("utf-8", "surrogateescape").split("\0") if name]


def all_files(root):
    for path in sorted(root.rglob("*")):
        parts = path.relative_to(root).parts
        if any(p.startswith(".") or p.startswith("build") for p in parts[:-1]):
            continue
        if path.is_file():
            yield path


def conflicts(path):
    try:
        data = path.read_bytes()
    except OSError:
        return []
    if b"\0" in data:
        return []
    found = []
    for number, line in enumerate(data.split(b"\n"), 1):
        line = line.rstrip(b"\r")
        if line.startswith(MARKERS) or line == b"=======":
            found.append((number, line.decode("utf-8", "replace")))
    return found


def main():
    root = Path(sys.argv[1]).resolve()
    files = tracked_files(root)
    if files is None:
        files = list(all_files(root))
    failures = 0
    for path in files:
        for number, line in conflicts(path):
            failures += 1
            print(f"{path.relative_to(root).as_posix()}:{number}: merge conflict marker: {line}")
    if not files:
        raise SystemExit(f"{root}: no files found")
    print(f"{len(files)} files looked at, {failures} conflict markers")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
