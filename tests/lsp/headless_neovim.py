"""Runs a scripted headless neovim session that writes its findings to a JSON
file, for the editor tests."""
import json
import os
import shutil
import subprocess
import sys


def find_neovim(name):
    """The path of the neovim program `name`, or None after saying it is missing."""
    nvim = shutil.which(name)
    if nvim is None:
        print("neovim is not installed (scripts/deps.sh installs it)", file=sys.stderr)
    return nvim


def run_session(command, cwd, env, result_path):
    """Runs neovim (`command`, ending with its -c arguments) in `cwd` with
    `env`; returns the JSON the session wrote to `result_path`, or None after
    saying why there is none."""
    try:
        run = subprocess.run(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=90)
    except subprocess.TimeoutExpired:
        print("neovim hung and was killed", file=sys.stderr)
        return None
    if not os.path.exists(result_path):
        print("neovim wrote no result:", run.stdout.decode(errors="replace"), run.stderr.decode(errors="replace"),
              file=sys.stderr)
        return None
    with open(result_path, encoding="utf-8") as f:
        return json.load(f)
