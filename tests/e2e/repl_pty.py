#!/usr/bin/env python3
"""Types into `orlith repl` on a pseudo-terminal as a person would, line by
line, waiting for each prompt, and checks what the terminal shows."""
import argparse
import os
import select
import subprocess
import sys
import time

TIMEOUT = 20


class Session:
    def __init__(self, orlith):
        self.master, slave = os.openpty()
        self.proc = subprocess.Popen([orlith, "repl"], stdin=slave, stdout=slave, stderr=slave, close_fds=True)
        os.close(slave)
        self.seen = b""

    def expect(self, text):
        """Reads until `text` (bytes) shows up; returns what came up to and including it."""
        deadline = time.monotonic() + TIMEOUT
        while text not in self.seen:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"timed out waiting for {text!r}; the terminal shows:\n{self.seen!r}")
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.master, 4096)
                except OSError:
                    chunk = b""
                if not chunk:
                    raise AssertionError(f"output ended waiting for {text!r}; the terminal shows:\n{self.seen!r}")
                self.seen += chunk
        upto = self.seen.index(text) + len(text)
        got, self.seen = self.seen[:upto], self.seen[upto:]
        return got

    def type(self, line, then):
        os.write(self.master, line.encode() + b"\r")
        return self.expect(then.encode() if isinstance(then, str) else then)

    def finish(self):
        try:
            return self.proc.wait(timeout=TIMEOUT)
        finally:
            os.close(self.master)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--orlith", required=True)
    args = ap.parse_args()
    s = Session(args.orlith)
    s.expect(b"Type ':help' for commands, ':exit' or Ctrl+C to quit.\r\n\r\norlith> ")

    # A function over several lines under "... ", closed by an empty line.
    s.type("fn add(a: Int, b: Int) -> Int:", "... ")
    s.type("    return a + b", "... ")
    assert s.type("", "orlith> ").endswith(b"Defined function 'add'\r\norlith> ")
    assert s.type("add(2, 3)", "orlith> ").endswith(b"5\r\norlith> ")

    # let and assignment echo the variable.
    assert s.type("let x = 1", "orlith> ").endswith(b"x = 1\r\norlith> ")
    assert s.type("x = x + 41", "orlith> ").endswith(b"x = 42\r\norlith> ")

    # A chunk that reads input takes the next typed line.
    s.type('let name = input("name? ")', "name? ")
    assert s.type("Ada", "orlith> ").endswith(b"name = Ada\r\norlith> ")

    got = s.type(":globals", "orlith> ")
    assert got.endswith(b"Active Session Bindings:\r\n  fn add(a, b)\r\n  name = Ada\r\n  x = 42\r\norlith> "), got

    # :clear writes exactly the ten bytes that clear the screen.
    assert s.type(":clear", "orlith> ").endswith(b"\x1b[2J\x1b[1;1Horlith> ")

    # A syntax error keeps the bindings.
    assert b"Parse error at 1:" in s.type("let y = (1 +", "orlith> ")
    assert s.type("x", "orlith> ").endswith(b"42\r\norlith> ")

    assert s.type(":reset", "orlith> ").endswith(b"Environment reset.\r\norlith> ")
    assert s.type(":globals", "orlith> ").endswith(
        b"No user-defined variables or functions in active session.\r\norlith> ")

    # Ctrl+D at the prompt ends the input.
    os.write(s.master, b"\x04")
    s.expect(b"Goodbye!")
    status = s.finish()
    assert status == 0, f"status {status}"
    return 0


if __name__ == "__main__":
    sys.exit(main())
