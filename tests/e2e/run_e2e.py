#!/usr/bin/env python3
"""Runs one end-to-end case: an Orlith program with its expectations written
in comments, checked against the real orlith binary.

Directives (each a whole comment line in the .ol file):
  #> text          one expected line of standard output ("#>" alone: an empty line)
  #! text          one expected line of standard error; without any, stderr must be empty
  #< text          one line fed to standard input
  # exit: N        expected exit status (default 0)
  # command: ...   the orlith arguments, {file} standing for the program (default: run {file})
  # engines: ...   the engines this case runs on (default: all engines)

The program runs with its own folder as the working directory and its base
name as the path, so messages that quote paths are stable.
"""
import argparse
import os
import shlex
import subprocess
import sys

ENGINES = {
    # engine name -> default command line
    "vm": "run {file}",
}


def parse_case(path):
    case = {"stdout": [], "stderr": [], "stdin": [], "exit": 0, "command": None, "engines": None}
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n").rstrip("\r").lstrip()
            for mark, key in (("#>", "stdout"), ("#!", "stderr"), ("#<", "stdin")):
                if line.startswith(mark):
                    text = line[len(mark):]
                    case[key].append(text[1:] if text.startswith(" ") else text)
                    break
            else:
                if line.startswith("# exit:"):
                    case["exit"] = int(line.split(":", 1)[1])
                elif line.startswith("# command:"):
                    case["command"] = line.split(":", 1)[1].strip()
                elif line.startswith("# engines:"):
                    case["engines"] = line.split(":", 1)[1].split()
    return case


def is_case(path):
    c = parse_case(path)
    return bool(c["stdout"] or c["stderr"] or c["exit"] or c["command"])


def run(orlith, path, engine):
    case = parse_case(path)
    if case["engines"] is not None and engine not in case["engines"]:
        print(f"skipped: not for engine {engine}")
        return 0
    folder, name = os.path.split(os.path.abspath(path))
    command = case["command"] or ENGINES[engine]
    argv = [orlith] + [a.replace("{file}", name) for a in shlex.split(command)]
    stdin = "".join(l + "\n" for l in case["stdin"])
    try:
        proc = subprocess.run(argv, cwd=folder, input=stdin.encode(), capture_output=True, timeout=120)
    except subprocess.TimeoutExpired:
        print(f"FAIL {path}: timed out")
        return 1
    out = proc.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
    err = proc.stderr.decode("utf-8", "replace").replace("\r\n", "\n")
    expected_out = "".join(l + "\n" for l in case["stdout"])
    expected_err = "".join(l + "\n" for l in case["stderr"])
    problems = []
    if proc.returncode != case["exit"]:
        problems.append(f"exit status {proc.returncode}, expected {case['exit']}")
    if out != expected_out:
        problems.append("stdout differs:\n--- expected\n" + expected_out + "--- got\n" + out)
    if err != expected_err:
        problems.append("stderr differs:\n--- expected\n" + expected_err + "--- got\n" + err)
    if problems:
        print(f"FAIL {path} [{engine}] ({' '.join(argv[1:])})")
        for p in problems:
            print(p)
        return 1
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--orlith", required=True)
    ap.add_argument("--engine", default="vm", choices=sorted(ENGINES))
    ap.add_argument("--list", action="store_true", help="print the case files among the paths")
    ap.add_argument("paths", nargs="+")
    args = ap.parse_args()
    if args.list:
        for p in args.paths:
            if is_case(p):
                print(p)
        return 0
    return max(run(args.orlith, p, args.engine) for p in args.paths)


if __name__ == "__main__":
    sys.exit(main())
