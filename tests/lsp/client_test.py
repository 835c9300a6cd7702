#!/usr/bin/env python3
"""Drives `orlith lsp` as a scripted JSON-RPC client over pipes: the protocol
exchange, malformed frames, the framing bounds, deep nesting and a closed
standard output."""
import argparse
import json
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lsp_peer import Server, frame  # noqa: E402

ORLITH = None
EMOJI = "\U0001F600"

INITIALIZE_RESULT = (
    b'{"jsonrpc":"2.0","id":1,"result":{"capabilities":{"textDocumentSync":1,'
    b'"completionProvider":{"resolveProvider":false,"triggerCharacters":[".",":","("]},'
    b'"hoverProvider":true,"definitionProvider":true,"documentSymbolProvider":true},'
    b'"serverInfo":{"name":"orlith-lsp","version":"1.0.0"}}}')


def utf16_column(line, needle):
    """The protocol's character position of `needle` in `line`."""
    return len(line[:line.index(needle)].encode("utf-16-le")) // 2


def file_uri(path):
    return "file://" + path.replace("%", "%25").replace(" ", "%20")


class LspClient(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="orlith lsp+client ")
        self.server = Server(ORLITH, cwd=self.root)

    def tearDown(self):
        self.server.kill()
        shutil.rmtree(self.root, ignore_errors=True)

    def write(self, name, text):
        with open(os.path.join(self.root, name), "w", encoding="utf-8") as f:
            f.write(text)

    def open(self, name, text):
        uri = file_uri(os.path.join(self.root, name))
        self.server.notify("textDocument/didOpen",
                           {"textDocument": {"uri": uri, "languageId": "orlith", "version": 1, "text": text}})
        return uri

    def diagnostics(self, uri):
        note = self.server.next()
        self.assertEqual(note["method"], "textDocument/publishDiagnostics")
        self.assertEqual(note["params"]["uri"], uri)
        return note["params"]["diagnostics"]

    def shutdown(self, id_=99):
        self.server.request(id_, "shutdown")
        self.assertEqual(self.server.next(), {"jsonrpc": "2.0", "id": id_, "result": None})
        self.assertEqual(self.server.wait(), 0)

    def test_session(self):
        s = self.server
        s.request(1, "initialize", {"processId": None, "rootUri": None, "capabilities": {}})
        self.assertEqual(s.next_body(), INITIALIZE_RESULT)
        s.notify("initialized", {})

        self.write("lib.ol", "fn twice(n: Int) -> Int:\n    return n * 2\n")
        last = 'let n = len("' + EMOJI + '") + area(Point(1, 2)) + twice("no")'
        text = ('include "lib.ol"\nstruct Point:\n    x: Int\n    y: Int\n'
                'fn area(p: Point) -> Int:\n    return p.x * p.y\n' + last + '\n')
        uri = self.open("main.ol", text)
        # "no" is at character 45 counted in scalars, 46 in UTF-16 code units (the emoji takes two).
        self.assertEqual(utf16_column(last, '"no"'), 46)
        self.assertEqual(self.diagnostics(uri), [{
            "range": {"start": {"line": 6, "character": 46}, "end": {"line": 6, "character": 49}},
            "severity": 1, "source": "orlith",
            "message": "Type mismatch in argument 1: expected Int, found String"}])

        def at(word, offset=1):
            return {"textDocument": {"uri": uri}, "position": {"line": 6, "character": utf16_column(last, word) + offset}}

        s.request(2, "textDocument/hover", at("area"))
        self.assertEqual(s.next()["result"]["contents"]["value"],
                         "```orlith\nfn area(p: Point) -> Int\n```\n*User-defined function in this file*")
        s.request(3, "textDocument/hover", at("twice", 4))
        self.assertEqual(s.next()["result"]["contents"]["value"],
                         "```orlith\nfn twice(n: Int) -> Int\n```\n*User-defined function in this file*")
        s.request(30, "textDocument/hover", at("twice", 5))  # "(" right after the word
        self.assertIsNone(s.next()["result"])

        s.request("c", "textDocument/completion", {"textDocument": {"uri": uri}, "position": {"line": 0, "character": 0}})
        answer = s.next()
        self.assertEqual(answer["id"], "c")
        labels = [item["label"] for item in answer["result"]]
        self.assertEqual(len(labels), 59)
        self.assertEqual(labels[56:], ["twice", "Point", "area"])

        s.request(4, "textDocument/definition", at("Point"))
        self.assertEqual(s.next()["result"], {"uri": uri, "range": {"start": {"line": 1, "character": 0},
                                                                     "end": {"line": 4, "character": 0}}})
        s.request(5, "textDocument/documentSymbol", {"textDocument": {"uri": uri}})
        self.assertEqual([(d["name"], d["kind"], d["detail"]) for d in s.next()["result"]],
                         [("Point", 23, "struct"), ("area", 12, "(p: Point) -> Int")])

        s.notify("textDocument/didChange", {"textDocument": {"uri": uri, "version": 2},
                                            "contentChanges": [{"text": text.replace('"no"', "3")}]})
        self.assertEqual(self.diagnostics(uri), [])
        s.notify("textDocument/didClose", {"textDocument": {"uri": uri}})
        self.assertEqual(self.diagnostics(uri), [])
        s.request(6, "textDocument/hover", at("area"))
        self.assertEqual(s.next(), {"jsonrpc": "2.0", "id": 6, "result": None})

        s.request(7, "textDocument/rename", {})
        self.assertEqual(s.next_body(),
                         b'{"jsonrpc":"2.0","id":7,"error":{"code":-32601,"message":"Method not found: textDocument/rename"}}')
        self.shutdown()
        self.assertEqual(s.stderr_text(), "")

    def test_malformed_frames(self):
        s = self.server
        s.send_raw(b"content-length: 2\r\n\r\n")  # no header the server reads
        s.send_raw(frame(b'{"id":1,'))
        s.send_raw(frame(b"[1]"))
        s.send_raw(frame(b'{"method":"\xff"}'))
        s.send_raw(b"Content-Length: 12\r\nContent-Length: 1x\r\n\r\n")
        s.send_raw(b"X-Long: " + b"a" * 10000 + b"\r\n\r\n")
        s.send_raw(b"Content-Length: 0\r\n\r\n")
        self.assertEqual(s.next(), {"jsonrpc": "2.0", "id": None, "error": {
            "code": -32700, "message": "Failed to parse JSON in LSP message: Unterminated object"}})
        self.assertEqual(s.next()["error"], {
            "code": -32600, "message": "Invalid LSP structure: LSP Message has neither method nor id"})
        self.assertEqual(s.next()["error"]["code"], -32700)
        self.assertEqual(s.next()["error"], {
            "code": -32700, "message": "Failed to parse JSON in LSP message: Unexpected end of JSON input"})
        # A frame split across writes, with an id that is a string and one that is null.
        message = frame({"jsonrpc": "2.0", "id": "x", "method": "textDocument/documentSymbol"})
        for i in range(0, len(message), 7):
            s.send_raw(message[i:i + 7])
            time.sleep(0.01)
        self.assertEqual(s.next_body(), b'{"jsonrpc":"2.0","id":"x","result":[]}')
        s.request(None, "textDocument/hover")
        self.assertEqual(s.next_body(), b'{"jsonrpc":"2.0","id":null,"result":null}')
        # An id beyond the range of a double has no JSON text of its own: null.
        s.send_raw(frame(b'{"jsonrpc":"2.0","id":-1e400,"method":"textDocument/hover"}'))
        self.assertEqual(s.next_body(), b'{"jsonrpc":"2.0","id":null,"result":null}')
        # Both in one write, before the server can end: the second is never read.
        s.send_raw(frame({"jsonrpc": "2.0", "id": 2, "method": "shutdown"}) +
                   frame({"jsonrpc": "2.0", "id": 3, "method": "shutdown"}))
        self.assertEqual(s.next(), {"jsonrpc": "2.0", "id": 2, "result": None})
        self.assertEqual(s.wait(), 0)
        self.assertTrue(s.no_more_output())
        prefix = "[Orlith LSP] Read error: "
        self.assertEqual(s.stderr_text().splitlines(), [
            prefix + "Missing Content-Length in LSP message header",
            prefix + "Failed to parse JSON in LSP message: Unterminated object",
            prefix + "Invalid LSP structure: LSP Message has neither method nor id",
            prefix + "Invalid UTF-8 in LSP message: invalid byte sequence at offset 11",
            prefix + "Missing Content-Length in LSP message header",
            prefix + "LSP header line longer than 8192 bytes",
            prefix + "Missing Content-Length in LSP message header",
            prefix + "Failed to parse JSON in LSP message: Unexpected end of JSON input",
        ])

    def send_oversized(self, prefix, suffix):
        """A frame whose body is `prefix`, 65 MiB of "x" and `suffix`, written
        in pieces of 1 MiB; the body's length."""
        piece = b"x" * (1 << 20)
        length = len(prefix) + 65 * len(piece) + len(suffix)
        self.server.send_raw(b"Content-Length: %d\r\n\r\n" % length + prefix)
        for _ in range(65):
            self.server.send_raw(piece)
        self.server.send_raw(suffix)
        return length

    def test_oversized_messages_are_passed_over(self):
        # Bodies over the 64 MiB bound are read past without being kept: a
        # request among them is answered with its id, a document that could
        # not be opened or changed is named in a warning, and every later
        # message is served from its start.
        s = self.server
        huge = file_uri(os.path.join(self.root, "huge.ol"))
        opened = self.send_oversized(
            b'{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"' +
            huge.encode() + b'","languageId":"orlith","version":1,"text":"', b'"}}}')
        self.assertEqual(s.next(), {"jsonrpc": "2.0", "method": "window/showMessage", "params": {
            "type": 2, "message": "'%s' was not opened: the message is larger than the language server's limit "
                                  "of 64 MiB, so the document gets no diagnostics or answers." % huge}})
        # The id after the large member.
        asked = self.send_oversized(b'{"jsonrpc":"2.0","method":"textDocument/hover","params":{"pad":"',
                                    b'"},"id":41}')
        limit = " exceeds the limit of 67108864 bytes"
        self.assertEqual(s.next(), {"jsonrpc": "2.0", "id": 41, "error": {
            "code": -32600, "message": "Content-Length %d%s" % (asked, limit)}})
        s.request(2, "textDocument/hover", {"textDocument": {"uri": huge}, "position": {"line": 0, "character": 0}})
        self.assertEqual(s.next(), {"jsonrpc": "2.0", "id": 2, "result": None})
        small = self.open("small.ol", 'fn twice(n: Int) -> Int:\n    return n * 2\nlet x: Int = "no"\n')
        diagnostics = self.diagnostics(small)
        self.assertEqual([(d["range"]["start"]["line"], d["message"]) for d in diagnostics],
                         [(2, "Type mismatch: variable 'x' declared as Int, but initialized with String")])
        # A change too large to read: the server says so and keeps the text it had.
        changed = self.send_oversized(
            b'{"jsonrpc":"2.0","method":"textDocument/didChange","params":{"contentChanges":[{"text":"',
            b'"}],"textDocument":{"version":2,"uri":"' + small.encode() + b'"}}}')
        self.assertEqual(s.next(), {"jsonrpc": "2.0", "method": "window/showMessage", "params": {
            "type": 2, "message": "The change to '%s' was not applied: the message is larger than the language "
                                  "server's limit of 64 MiB, so its diagnostics and answers stay those of the "
                                  "text before it." % small}})
        s.request(3, "textDocument/documentSymbol", {"textDocument": {"uri": small}})
        self.assertEqual([d["name"] for d in s.next()["result"]], ["twice"])
        self.shutdown()
        prefix = "[Orlith LSP] Read error: Content-Length "
        self.assertEqual(s.stderr_text().splitlines(), [prefix + str(opened) + limit, prefix + str(asked) + limit,
                                                        prefix + str(changed) + limit])

    def test_deep_nesting_gets_a_diagnostic(self):
        depth = 1000000
        uri = self.open("deep.ol", "let x = " + "(" * depth + "1" + ")" * depth + "\n")
        diagnostics = self.diagnostics(uri)
        self.assertEqual(len(diagnostics), 1)
        self.assertIn("nested too deeply", diagnostics[0]["message"])
        # A deeply nested message body is refused by the JSON reader, and the server reads on.
        self.server.send(b'{"id":1,"method":"x","params":' + b"[" * depth + b"]" * depth + b"}")
        self.assertEqual(self.server.next()["error"]["code"], -32700)
        self.shutdown()

    # A sanitizer reserves far more address space than the limit, so the
    # limited server could not even start.
    @unittest.skipIf(os.environ.get("ORLITH_SANITIZED"), "built with a sanitizer")
    def test_out_of_memory_costs_one_message(self):
        # A source of a few megabytes outgrows the limit in the lexer: that
        # message is lost (a request gets an error answer), the next served.
        self.server.kill()
        self.server = Server(ORLITH, cwd=self.root, memory_mb=128)
        huge = self.open("huge.ol", "fn main() -> Int:\n" + "    let a = 1 + 2 * 3\n" * 300000)
        self.server.request(2, "textDocument/documentSymbol", {"textDocument": {"uri": huge}})
        answer = self.server.next()
        self.assertEqual(answer["id"], 2)
        self.assertEqual(answer["error"], {"code": -32603, "message": "out of memory"})
        small = self.open("small.ol", "fn main() -> Int:\n    return 0\n")
        self.assertEqual(self.diagnostics(small), [])
        self.shutdown()
        self.assertIn("[Orlith LSP] Error: out of memory\n", self.server.stderr_text())

    def test_an_include_of_its_own_input_is_not_read(self):
        # /dev/stdin is the server's protocol pipe: reading it would swallow every later request.
        uri = self.open("main.ol", 'include "/dev/stdin"\n')
        diagnostics = self.diagnostics(uri)
        self.assertEqual(len(diagnostics), 1)
        self.assertIn("Included file '/dev/stdin' is not a regular file", diagnostics[0]["message"])
        self.shutdown()

    def test_exit_and_end_of_input(self):
        self.server.notify("exit")
        self.assertEqual(self.server.wait(), 0)
        other = Server(ORLITH, cwd=self.root)
        try:
            other.send_raw(b"Content-Length: 10\r\n")
            other.close_input()
            self.assertEqual(other.wait(), 0)
            self.assertEqual(other.stderr_text(), "")
        finally:
            other.kill()

    def test_closed_standard_output(self):
        self.server.kill()
        self.server = Server(ORLITH, cwd=self.root, read_output=False)
        # Closing our end of the pipe makes every write of the server fail.
        self.server.proc.stdout.close()
        self.server.request(1, "initialize", {})
        self.assertEqual(self.server.wait(), 1)
        self.assertRegex(self.server.stderr_text(),
                         r"^\[Orlith LSP Error\] Server terminated with error: .+\n$")


def main():
    global ORLITH
    parser = argparse.ArgumentParser()
    parser.add_argument("--orlith", required=True)
    args, rest = parser.parse_known_args()
    ORLITH = os.path.abspath(args.orlith)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
