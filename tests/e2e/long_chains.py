#!/usr/bin/env python3
"""Long flat chains through every command that reads a program: a
1,000,000-term sum (1 + 1 + ... + 1), a 200,000-step method chain
(" a ".trim().trim()...) and 100,000-step chains of user methods, indexing,
`and`/`or` and `-`. Each command gives its result or a clean error, never a signal,
and the language server goes on answering after such a document.

Usage: long_chains.py --orlith ORLITH --interp INTERP_RUN --part PART
       [--launcher PROGRAM]
PART is one of the names in PARTS (one CTest test each, so that they run
side by side)."""
import argparse
import json
import os
import subprocess
import sys
import tempfile

TIMEOUT = 600
# The full lengths are far deeper than any recursion over the chain could go
# on the 64 MiB stack the front end runs on, so the plain builds prove the
# chains are walked without it. A sanitized build looks for memory errors on
# the same paths, which a quarter of the length shows as well at a quarter of
# its (several times slower) time.
SCALE = 4 if os.environ.get("ORLITH_SANITIZED") else 1
SUM_TERMS = 1_000_000 // SCALE
METHOD_STEPS = 200_000 // SCALE
OTHER_STEPS = 100_000 // SCALE
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL: " + what, file=sys.stderr)


def sum_source():
    return "let x = " + " + ".join(["1"] * SUM_TERMS) + "\n\nprint(x)\n"


def method_source():
    return 'let s = " a "' + ".trim()" * METHOD_STEPS + "\n\nprint(s)\n"


def mixed_source():
    """Chains of user methods, string indexing, `and`/`or` and `-`, each long."""
    return (
        "struct C:\n"
        "    n: Int\n"
        "\n"
        "fn C_next(c: C) -> C:\n"
        "    return C(c.n + 1)\n"
        "\n"
        "print(C(0)" + ".next()" * OTHER_STEPS + ".n)\n"
        "\n"
        'print("ab"[1]' + "[0]" * OTHER_STEPS + ")\n"
        "\n"
        "print(true" + " and true" * OTHER_STEPS + " or false" * OTHER_STEPS + ")\n"
        "\n"
        "print(0" + " - 1" * OTHER_STEPS + ")\n"
    )


# Sources with their output on `run`; the test bodies wrap the same lines.
PROGRAMS = {
    "sum": (sum_source, "%d\n" % SUM_TERMS),
    "method": (method_source, "a\n"),
    "mixed": (mixed_source, "%d\nb\ntrue\n%d\n" % (OTHER_STEPS, -OTHER_STEPS)),
}


class Runner:
    def __init__(self, args, root):
        self.orlith = os.path.abspath(args.orlith)
        self.interp = os.path.abspath(args.interp)
        self.launcher = [args.launcher] if args.launcher else []
        self.root = root

    def run(self, program, words, what, stdin=None):
        result = subprocess.run(self.launcher + [program] + words, cwd=self.root, input=stdin,
                                capture_output=True, timeout=TIMEOUT)
        # A signal shows as a negative status on POSIX; under the emulator a
        # crash is an exit status of its own, caught by the expected output.
        check(result.returncode >= 0, "%s: ended by signal %d" % (what, -result.returncode))
        return result

    def expect(self, program, words, what, status, stdout=None, stdin=None):
        result = self.run(program, words, what, stdin)
        out = result.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
        err = result.stderr.decode("utf-8", "replace")
        check(result.returncode == status,
              "%s: exit %d, expected %d; stderr: %s" % (what, result.returncode, status, err[:500]))
        if stdout is not None:
            check(out == stdout, "%s: stdout %r, expected %r" % (what, out[:300], stdout))
        return out

    def write(self, name, text):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        return path


def part_commands(r, name):
    """check, run, the interpreter stand-in, compile --emit-c and fmt --check."""
    make, output = PROGRAMS[name]
    r.write(name + ".ol", make())
    r.expect(r.orlith, ["check", name + ".ol"], name + ": check", 0)
    r.expect(r.orlith, ["run", name + ".ol"], name + ": run", 0, output)
    r.expect(r.interp, ["run", name + ".ol"], name + ": interpreter", 0, output)
    r.expect(r.orlith, ["compile", "--emit-c", name + ".ol", "-o", name + ".c"], name + ": compile --emit-c", 0)
    check(os.path.getsize(os.path.join(r.root, name + ".c")) > 0, name + ": no C written")
    # The sources are written as the formatter writes them.
    r.expect(r.orlith, ["fmt", "--check", name + ".ol"], name + ": fmt --check", 0)


def part_test_and_repl(r, name):
    """`orlith test` on both engines, and the REPL reading the program piped."""
    make, output = PROGRAMS[name]
    # Declarations stay at the top level; the statements make the test's body.
    items = make().split("\n\n")
    declarations = [item for item in items if item.startswith(("struct ", "fn "))]
    body = "".join("    " + line + "\n" for item in items if item not in declarations
                   for line in item.splitlines())
    r.write(os.path.join("suite_" + name, "chain_test.ol"),
            "".join(d.rstrip("\n") + "\n\n" for d in declarations) + "fn test_chain():\n" + body)
    for flags in ([], ["--interp"]):
        out = r.expect(r.orlith, ["test"] + flags + ["suite_" + name], name + ": test " + " ".join(flags), 0)
        check("1 passed" in out, name + ": test %s did not pass: %r" % (flags, out[-300:]))
    out = r.expect(r.orlith, ["repl"], name + ": repl", 0, stdin=make().encode("utf-8"))
    for line in output.splitlines():
        check(line in out, name + ": repl output %r lacks %r" % (out[-300:], line))


def lsp_message(payload):
    body = json.dumps(payload).encode("utf-8")
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def lsp_responses(data):
    messages = []
    while data:
        head, _, rest = data.partition(b"\r\n\r\n")
        length = int([l for l in head.split(b"\r\n") if l.lower().startswith(b"content-length:")][0].split(b":")[1])
        messages.append(json.loads(rest[:length]))
        data = rest[length:]
    return messages


def part_lsp(r, _name=None):
    """didOpen of each long document, a request on it, and answers after it."""
    session = [lsp_message({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {}})]
    uris = []
    for index, name in enumerate(PROGRAMS):
        uri = "file:///long/%s.ol" % name
        uris.append(uri)
        session.append(lsp_message({"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {
            "textDocument": {"uri": uri, "languageId": "orlith", "version": 1, "text": PROGRAMS[name][0]()}}}))
        session.append(lsp_message({"jsonrpc": "2.0", "id": 10 + index, "method": "textDocument/documentSymbol",
                                    "params": {"textDocument": {"uri": uri}}}))
    session.append(lsp_message({"jsonrpc": "2.0", "id": 2, "method": "textDocument/hover", "params": {
        "textDocument": {"uri": uris[0]}, "position": {"line": 2, "character": 1}}}))
    session.append(lsp_message({"jsonrpc": "2.0", "id": 3, "method": "shutdown"}))
    session.append(lsp_message({"jsonrpc": "2.0", "method": "exit"}))
    result = r.run(r.orlith, ["lsp"], "lsp", b"".join(session))
    check(result.returncode == 0, "lsp: exit %d; stderr: %s" % (result.returncode, result.stderr[:500]))
    messages = lsp_responses(result.stdout)
    answered = {m.get("id") for m in messages if "id" in m}
    for wanted in [1, 2, 3] + [10 + i for i in range(len(PROGRAMS))]:
        check(wanted in answered, "lsp: no answer to request %d (answered: %s)" % (wanted, sorted(answered)))
    published = [m["params"] for m in messages if m.get("method") == "textDocument/publishDiagnostics"]
    check(len(published) == len(PROGRAMS), "lsp: %d diagnostics notifications" % len(published))
    for p in published:
        check(p["diagnostics"] == [], "lsp: %s has diagnostics %s" % (p["uri"], p["diagnostics"]))


PARTS = {
    "sum": lambda r: part_commands(r, "sum"),
    "method": lambda r: part_commands(r, "method"),
    "mixed": lambda r: part_commands(r, "mixed"),
    "sum-test-repl": lambda r: part_test_and_repl(r, "sum"),
    "method-test-repl": lambda r: part_test_and_repl(r, "method"),
    "mixed-test-repl": lambda r: part_test_and_repl(r, "mixed"),
    "lsp": part_lsp,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orlith", required=True)
    parser.add_argument("--interp", required=True)
    parser.add_argument("--launcher")
    parser.add_argument("--part", required=True, choices=sorted(PARTS))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as root:
        PARTS[args.part](Runner(args, root))
    if FAILURES:
        print("%d failure(s)" % len(FAILURES), file=sys.stderr)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
