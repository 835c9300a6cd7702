#!/usr/bin/env python3
"""Loopback peers for the network cases, started by "# server:" lines.

  peers.py http PORT      a scripted HTTP/1.1 server (routes below)
  peers.py tcp-echo PORT  sends every byte of each connection back
  peers.py udp-echo PORT  sends every datagram back to its sender, prefixed "echo:"
  peers.py slow-accept PORT SLOW_PORT
                          a listener on SLOW_PORT whose backlog is full (new
                          connections wait in the client's SYN retries); a
                          client that sends "go" to PORT gets "ok", and half a
                          second later SLOW_PORT accepts every connection (a
                          connection tried in between is made by the SYN
                          retry, a second after the first SYN)

Everything listens on 127.0.0.1 only and runs until it is terminated.

HTTP routes (each answer closes the connection):
  POST /echo          "POST /echo type=<Content-Type> length=<Content-Length> body=<body>"
  POST /echo-chunked  the body sent back chunked, cut after its first byte
  GET  /head          the request head, its line ends written as "|"
  GET  /chunked       chunked "hello" and " world"
  GET  /chunked-utf8  chunked, a two-byte character split across two chunks
  GET  /chunked-nospace  "Transfer-Encoding:chunked" (no blank), so not decoded
  GET  /chunked-ext   chunked "hello" and " world", each size line with chunk
                      extensions (blanks before the ";", a quoted ";" in a value)
  GET  /lf            head and body separated by bare line feeds
  GET  /nohead        no blank line at all
  GET  /missing       status 404 with the body "gone"
  GET  /close         closes the connection without answering
  GET  /endless       a head, then a body that never ends (until the client hangs up)
  GET  /nul           the body "abc", a NUL byte, "def" and a line feed
  GET  /long/...      "path of N bytes", N the length of the request's path
"""
import socket
import socketserver
import sys
import threading


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(4096)
        if not chunk:
            return None, None, b""
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    length = int(headers.get("content-length", "0"))
    while len(body) < length:
        chunk = conn.recv(4096)
        if not chunk:
            break
        body += chunk
    return lines, headers, head + b"\r\n\r\n" + body


def plain(status, body):
    return (f"HTTP/1.1 {status}\r\nContent-Length: {len(body)}\r\nConnection: close\r\n\r\n").encode() + body


def chunked(header, chunks):
    out = f"HTTP/1.1 200 OK\r\n{header}\r\nConnection: close\r\n\r\n".encode()
    for c in chunks:
        out += f"{len(c):x}\r\n".encode() + c + b"\r\n"
    return out + b"0\r\n\r\n"


def answer(lines, headers, raw):
    method, target, _ = (lines[0].split(" ") + ["", "", ""])[:3]
    path = target.partition("?")[0]
    if method == "POST" and path == "/echo":
        body = raw.partition(b"\r\n\r\n")[2]
        text = (f"POST /echo type={headers.get('content-type', '')} "
                f"length={headers.get('content-length', '')} body=").encode() + body
        return plain("200 OK", text)
    if method == "POST" and path == "/echo-chunked":
        body = raw.partition(b"\r\n\r\n")[2]
        return chunked("Transfer-Encoding: chunked", [body[:1], body[1:]] if len(body) > 1 else [body])
    if path == "/head":
        return plain("200 OK", raw.partition(b"\r\n\r\n")[0].replace(b"\r\n", b"|"))
    if path == "/chunked":
        return chunked("Transfer-Encoding: chunked", [b"hello", b" world"])
    if path == "/chunked-utf8":
        return chunked("transfer-encoding: CHUNKED", [b"caf\xc3", b"\xa9!"])
    if path == "/chunked-ext":
        return (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                b"5;name=val\r\nhello\r\n6 \t;a;b=\"x;y\"\r\n world\r\n0;last\r\n\r\n")
    if path == "/chunked-nospace":
        return chunked("Transfer-Encoding:chunked", [b"hello"])
    if path == "/lf":
        return b"HTTP/1.1 200 OK\nConnection: close\n\nbody after bare line feeds"
    if path == "/nohead":
        return b"no blank line at all"
    if path == "/missing":
        return plain("404 Not Found", b"gone")
    if path == "/endless":
        return endless()
    if path == "/nul":
        return plain("200 OK", b"abc\0def\n")
    if path.startswith("/long/"):
        return plain("200 OK", f"path of {len(target)} bytes".encode())
    return None


def endless():
    yield b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"
    filler = b"x" * (1 << 20)
    while True:
        yield filler


class HttpHandler(socketserver.BaseRequestHandler):
    def handle(self):
        lines, headers, raw = read_request(self.request)
        if lines is None:
            return  # a probe that only checked the port
        response = answer(lines, headers, raw)
        if isinstance(response, bytes):
            self.request.sendall(response)
        elif response is not None:
            try:
                for piece in response:
                    self.request.sendall(piece)
            except OSError:
                pass  # the client hung up


class TcpEchoHandler(socketserver.BaseRequestHandler):
    def handle(self):
        while True:
            data = self.request.recv(65536)
            if not data:
                return
            self.request.sendall(data)


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True


def udp_echo(s):
    while True:
        data, sender = s.recvfrom(65536)
        s.sendto(b"echo:" + data, sender)


def slow_accept(port, slow_port):
    slow = socket.socket()
    slow.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    slow.bind(("127.0.0.1", slow_port))
    slow.listen(0)
    # With a backlog of 0 one connection fills the queue, and the SYN of
    # every later one is dropped until the queue has room again.
    filler = socket.create_connection(("127.0.0.1", slow_port))
    held = [filler]

    def drain():
        while True:
            conn, _ = slow.accept()
            held.append(conn)

    def control(conn):
        with conn:
            if conn.recv(16) != b"go":
                return  # the runner's probe
            conn.sendall(b"ok")
            threading.Timer(0.5, drain).start()

    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", port))
    server.listen(16)
    while True:
        conn, _ = server.accept()
        threading.Thread(target=control, args=(conn,), daemon=True).start()


def main():
    mode, port = sys.argv[1], int(sys.argv[2])
    if mode == "slow-accept":
        slow_accept(port, int(sys.argv[3]))
        return
    if mode == "udp-echo":
        # The runner waits for a TCP port; a TCP listener on the same number,
        # opened after the UDP socket is bound, tells it the UDP side is ready.
        udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        udp.bind(("127.0.0.1", port))
        threading.Thread(target=udp_echo, args=(udp,), daemon=True).start()
        mode = "ready"
    handler = {"http": HttpHandler, "tcp-echo": TcpEchoHandler, "ready": socketserver.BaseRequestHandler}[mode]
    with Server(("127.0.0.1", port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
