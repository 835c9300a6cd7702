#!/usr/bin/env python3
"""Runs the shell examples of a Markdown document, line by line.

Usage: check_shell_examples.py ORLITH DOCUMENT.md

Every fenced block marked `sh` runs in one fresh folder, block after block
in the order of the document; each block starts in that folder. A line is
one command (a `#` begins a comment): `cd DIR` changes the folder for the
rest of the block, `export NAME=VALUE` sets an environment variable for the
rest of the block, and `orlith ...` runs the real binary, which must exit
with status 0. `python3 .../tests/peers/registry_server.py ... &` starts
this source tree's test registry for the rest of the block, on a free port
and with its files in the folder: the port the line names stands for that
one in the later lines of the block. The folder starts with the few files
the examples name (FIXTURES below). The commands see ORLITH_HOME inside the
folder and no ORLITH_TOKEN or ORLITH_REGISTRY_URL.

Lines that need the network are listed in NEEDS_NETWORK and skipped; lines
that are known to fail for now are in KNOWN_FAILURES and must fail. Every
entry of both must be a line of the document, and a known failure that
passes is reported, so neither list outlives what it describes.
"""
import os
import shlex
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REGISTRY = Path(__file__).resolve().parent.parent / "peers" / "registry_server.py"

FIXTURES = {
    "orlith.toml": '[package]\nname = "demo"\nversion = "0.1.0"\nentrypoint = "src/main.ol"\n',
    "src/main.ol": 'fn main():\n    print("demo")\n',
    "hello.ol": 'fn main():\n    print("Hello")\n',
    "game.ol": 'fn main():\n    let score = 3 * 7\n    print(score)\n',
    "kernel.ol": 'fn kernel_main():\n    let x = 1 + 2\n',
    "tests/math_test.ol": 'fn test_add():\n    assert_eq(2 + 2, 4)\n',
}

NEEDS_NETWORK = {
    "orlith add https://example.org/team/geo.git --tag v1.2.0",
    "orlith add jsonx@^1.0",
    "orlith publish",
    "orlith search json",
    "orlith info jsonx",
}

# Commands that fail for now, each with the reason in a comment.
KNOWN_FAILURES: set[str] = set()


def shell_blocks(text):
    """Yields (line number, command) for each command line of the `sh` blocks, None between blocks."""
    inside = None
    for number, line in enumerate(text.split("\n"), 1):
        if line.startswith("```"):
            inside = None if inside is not None else line[3:].strip()
            if inside is None:
                yield None
            continue
        if inside == "sh":
            command = line.split(" #", 1)[0].strip()
            if command and not command.startswith("#"):
                yield number, command


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Block:
    """What one `sh` block changes for its later lines: folder, environment, registries."""

    def __init__(self, root, env):
        self.folder = Path(root)
        self.env = dict(env)
        self.servers = []
        self.ports = {}

    def words(self, command):
        words = shlex.split(command)
        for named, used in self.ports.items():
            words = [w.replace("127.0.0.1:" + named, "127.0.0.1:" + used) for w in words]
        return words

    def start_registry(self, words):
        """Starts this tree's test registry for the port the line names, on a free one."""
        port = str(free_port())
        self.ports[words[words.index("--port") + 1]] = port
        self.servers.append(subprocess.Popen(
            [sys.executable, str(REGISTRY), "--port", port, "--root", str(self.folder / ".registry")],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", int(port)), timeout=1).close()
                return
            except OSError:
                time.sleep(0.1)

    def close(self):
        for server in self.servers:
            server.terminate()
            server.wait()
        self.servers = []


def main():
    orlith, document = str(Path(sys.argv[1]).resolve()), Path(sys.argv[2])
    text = document.read_text(encoding="utf-8")
    env = {k: v for k, v in os.environ.items() if k not in ("ORLITH_TOKEN", "ORLITH_REGISTRY_URL")}
    failures = []
    seen = set()
    ran = 0
    with tempfile.TemporaryDirectory() as root:
        env["ORLITH_HOME"] = os.path.join(root, ".orlith_home")
        for name, body in FIXTURES.items():
            path = Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(body, encoding="utf-8")
        block = Block(root, env)
        try:
            for item in shell_blocks(text):
                if item is None:
                    block.close()
                    block = Block(root, env)
                    continue
                number, command = item
                seen.add(command)
                if command in NEEDS_NETWORK:
                    continue
                words = block.words(command)
                if words[0] == "cd" and len(words) == 2:
                    block.folder = (block.folder / words[1]).resolve()
                    if not block.folder.is_dir():
                        failures.append(f"{document.name}:{number}: {command}: no such folder")
                    continue
                if words[0] == "export" and len(words) == 2 and "=" in words[1]:
                    name, value = words[1].split("=", 1)
                    block.env[name] = value
                    continue
                if words[0] == "python3" and words[1].endswith("tests/peers/registry_server.py") and words[-1] == "&":
                    block.start_registry(words)
                    continue
                if words[0] != "orlith":
                    failures.append(f"{document.name}:{number}: {command}: not an orlith command")
                    continue
                ran += 1
                run = subprocess.run([orlith] + words[1:], cwd=block.folder, env=block.env, capture_output=True,
                                     text=True, stdin=subprocess.DEVNULL, timeout=300)
                if command in KNOWN_FAILURES:
                    if run.returncode == 0:
                        failures.append(f"{document.name}:{number}: {command}: passes now; remove it from KNOWN_FAILURES")
                    continue
                if run.returncode != 0:
                    failures.append(f"{document.name}:{number}: {command}: exit {run.returncode}\n"
                                    f"--- output\n{run.stdout}--- errors\n{run.stderr}")
        finally:
            block.close()
    for stale in sorted((NEEDS_NETWORK | KNOWN_FAILURES) - seen):
        failures.append(f"{document.name}: '{stale}' is listed here but is no example of the document")
    for failure in failures:
        print(failure)
    if ran == 0:
        raise SystemExit(f"{document}: no shell examples found")
    print(f"{document.name}: {ran} commands run, {len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
