#!/usr/bin/env python3
"""Runs `orlith lsp` inside a real editor: headless neovim starts its built-in
client on the server for a project whose folder name holds a "+" and a blank,
and neovim_session.lua records what the editor shows."""
import argparse
import json
import os
import shutil
import sys
import tempfile

from headless_neovim import find_neovim, run_session

EMOJI = "\U0001F600"
LIB = "fn twice(n: Int) -> Int:\n    return n * 2\n"
LINE_WITH_ERROR = 'let n = len("' + EMOJI + '") + area(Point(1, 2)) + twice("no")'
FIXED_LINE = 'let n = len("' + EMOJI + '") + area(Point(1, 2)) + twice(3)'
MAIN = ('include "lib.ol"\n'
        "struct Point:\n    x: Int\n    y: Int\n"
        "fn area(p: Point) -> Int:\n    return p.x * p.y\n"
        + LINE_WITH_ERROR + "\n"
        "let xs = range(0, 3)\n")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orlith", required=True)
    parser.add_argument("--nvim", default="nvim")
    args = parser.parse_args()
    nvim = find_neovim(args.nvim)
    if nvim is None:
        return 1

    root = tempfile.mkdtemp(prefix="orlith nvim+")
    try:
        project = os.path.join(root, "my project+1")
        home = os.path.join(root, "home")
        os.makedirs(project)
        os.makedirs(home)
        with open(os.path.join(project, "lib.ol"), "w", encoding="utf-8") as f:
            f.write(LIB)
        with open(os.path.join(project, "main.ol"), "w", encoding="utf-8") as f:
            f.write(MAIN)
        result_path = os.path.join(root, "result.json")
        env = {key: value for key, value in os.environ.items() if not key.startswith(("XDG_", "NVIM", "VIM"))}
        env.update(HOME=home, ORLITH_BIN=os.path.abspath(args.orlith), ORLITH_LSP_PROJECT=project,
                   ORLITH_LSP_RESULT=result_path, ORLITH_LSP_FIXED_LINE=FIXED_LINE)
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "neovim_session.lua")
        result = run_session([nvim, "--headless", "--clean", "-c", "luafile " + script.replace(" ", "\\ ")],
                             project, env, result_path)
        if result is None:
            return 1
        print(json.dumps(result, indent=1, ensure_ascii=False))
        check("error" not in result, "the session failed: %s" % result.get("error"))

        # The diagnostic sits on the argument "no", after the emoji: neovim shows byte columns.
        start = len(LINE_WITH_ERROR[:LINE_WITH_ERROR.index('"no"')].encode("utf-8"))
        check(result["type_error"] == [{
            "lnum": 6, "col": start, "end_lnum": 6, "end_col": start + 3, "severity": 1, "source": "orlith",
            "message": "Type mismatch in argument 1: expected Int, found String"}],
            "type error diagnostic: %r" % result["type_error"])
        check(result["after_fix"] == [], "the diagnostic did not clear")
        check(result["hover_function"] ==
              "```orlith\nfn area(p: Point) -> Int\n```\n*User-defined function in this file*", "hover on area")
        check(result["hover_range"].startswith("### `range` (Built-in)\n"), "hover on range")
        labels = result["completion"]
        check(len(labels) == 59 and labels[:3] == ["fn", "let", "if"] and labels[56:] == ["twice", "Point", "area"],
              "completion labels: %r" % labels)
        # The jump lands on the struct declaration: row 2 (1-based), column 0.
        check(result["definition_cursor"] == [2, 0], "cursor after the jump: %r" % result["definition_cursor"])
        check(result["symbols"] == [
            {"name": "Point", "kind": 23, "detail": "struct", "line": 1, "end_line": 4},
            {"name": "area", "kind": 12, "detail": "(p: Point) -> Int", "line": 4, "end_line": 6}],
            "document symbols: %r" % result["symbols"])
        check(result["exit_code"] == 0 and result["exit_signal"] == 0,
              "server exit: %r %r" % (result["exit_code"], result["exit_signal"]))
        log_path = result["log_path"]
        log = ""
        if os.path.exists(log_path):
            with open(log_path, encoding="utf-8", errors="replace") as f:
                log = f.read()
        check("ERROR" not in log, "the editor's LSP log holds an error:\n" + log)
        print("neovim session passed")
        return 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except AssertionError as e:
        print("FAILED:", e, file=sys.stderr)
        sys.exit(1)
