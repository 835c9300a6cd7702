#!/usr/bin/env python3
"""Diagnostics of the language server against `orlith check` on the same
10,000-line program.

`orlith check` is timed as a whole process (start, read, lex, parse, include
expansion, type check). The server is started once; each round writes a
didChange carrying the whole program and times until its diagnostics arrive,
so the round runs the same stages without a process start. Prints the median
of each and their ratio (server / check)."""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "lsp"))
from lsp_peer import Server  # noqa: E402


def generate(lines):
    """A program of exactly `lines` lines that type-checks cleanly."""
    out = ['include "std:math"', ""]
    n = 0
    while True:
        block = [
            "struct Item%d:" % n,
            "    id: Int",
            "    name: String",
            "    weights: List[Float]",
            "",
            "fn score%d(item: Item%d, limit: Int) -> Int:" % (n, n),
            "    let total: Int = 0",
            "    let i = 0",
            "    while i < limit:",
            "        if i % 3 == 0:",
            "            total = total + item.id * i",
            "        elif i % 3 == 1:",
            "            total = total - len(item.name)",
            "        else:",
            "            total = total + abs_int(i - limit)",
            "        i = i + 1",
            "    for w in item.weights:",
            "        if w > 1.5:",
            "            total = total + 1",
            "    return total",
            "",
            "fn label%d(count: Int) -> String:" % n,
            '    let parts: List[String] = ["a", "b", "c"]',
            '    let text = "item-" + parts[count % 3]',
            "    let table: Map[String, Int] = {\"x\": 1, \"y\": count}",
            "    if table[\"x\"] > 0 and count >= 0:",
            '        return text + "+"',
            "    return text",
            "",
            "let it%d = Item%d(%d, label%d(%d), [0.5, 2.5, 1.0])" % (n, n, n, n, n),
            "let s%d: Int = score%d(it%d, 10)" % (n, n, n),
            "",
        ]
        if len(out) + len(block) + 2 > lines:
            break
        out += block
        n += 1
    while len(out) < lines - 2:
        out.append("# padding")
    out += ["fn main() -> Int:", "    return 0"]
    return "\n".join(out) + "\n"


def median_ms(samples):
    return statistics.median(samples) * 1000.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orlith", required=True)
    parser.add_argument("--lines", type=int, default=10000)
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    orlith = os.path.abspath(args.orlith)

    with tempfile.TemporaryDirectory(prefix="orlith-lsp-bench-") as root:
        text = generate(args.lines)
        path = os.path.join(root, "big.ol")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        line_count = text.count("\n")

        check = subprocess.run([orlith, "check", path], capture_output=True, text=True)
        if check.returncode != 0:
            print("the generated program does not check:", check.stderr, file=sys.stderr)
            return 1
        check_times = []
        for _ in range(args.runs):
            start = time.perf_counter()
            subprocess.run([orlith, "check", path], stdout=subprocess.DEVNULL, check=True)
            check_times.append(time.perf_counter() - start)

        server = Server(orlith, cwd=root)
        try:
            uri = "file://" + path
            server.request(1, "initialize", {})
            server.next()
            server.notify("textDocument/didOpen",
                          {"textDocument": {"uri": uri, "languageId": "orlith", "version": 1, "text": text}})
            server.next()
            lsp_times = []
            for version in range(2, args.runs + 2):
                message = {"jsonrpc": "2.0", "method": "textDocument/didChange",
                           "params": {"textDocument": {"uri": uri, "version": version},
                                      "contentChanges": [{"text": text}]}}
                body = json.dumps(message).encode("utf-8")
                frame = b"Content-Length: %d\r\n\r\n" % len(body) + body
                start = time.perf_counter()
                server.send_raw(frame)
                note = server.next()
                lsp_times.append(time.perf_counter() - start)
                if note["params"]["diagnostics"]:
                    print("unexpected diagnostics:", note["params"]["diagnostics"], file=sys.stderr)
                    return 1
            server.request(2, "shutdown")
            server.next()
            server.wait()
        finally:
            server.kill()

    check_ms = median_ms(check_times)
    lsp_ms = median_ms(lsp_times)
    print("program: %d lines, %d bytes; median of %d runs" % (line_count, len(text.encode()), args.runs))
    print("| measurement | median |")
    print("|---|---:|")
    print("| `orlith check` (process start included) | %.1f ms |" % check_ms)
    print("| `orlith lsp`: didChange written to diagnostics read | %.1f ms |" % lsp_ms)
    print("| ratio (lsp / check) | %.2fx |" % (lsp_ms / check_ms))
    return 0


if __name__ == "__main__":
    sys.exit(main())
