"""A loopback HTTP peer for the audit cases: every GET is answered by path.

  /chunked-ext    a chunk size line with an extension (";x=1"): unreadable
  /chunked-upper  "TRANSFER-ENCODING: CHUNKED" in capitals: decoded
  anything else   the request head with its line ends shown as "|"
"""
import socketserver
import sys


def read_head(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(4096)
        if not chunk:
            return None
        data += chunk
    return data.partition(b"\r\n\r\n")[0]


def respond(head):
    path = head.split(b" ")[1] if head.count(b" ") >= 2 else b""
    if path == b"/chunked-ext":
        return b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;x=1\r\nabcd\r\n0\r\n\r\n"
    if path == b"/chunked-upper":
        return b"HTTP/1.1 200 OK\r\nTRANSFER-ENCODING: CHUNKED\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n"
    body = head.replace(b"\r\n", b"|")
    return b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(body) + body


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        head = read_head(self.request)
        if head is not None:  # None: a probe that only checked the port
            self.request.sendall(respond(head))


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True


if __name__ == "__main__":
    with Server(("127.0.0.1", int(sys.argv[1])), Handler) as server:
        server.serve_forever()
