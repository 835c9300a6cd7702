#!/usr/bin/env python3
"""A package registry for tests, serving archives from a folder on loopback.

Layout of the folder: <name>/<version>.olpkg, with an optional
<name>/<version>.json holding "description", "authors" and "license".

Endpoints (every answer carries Content-Length and closes the connection):
  POST /api/v1/packages/publish            store the body (needs the token)
  GET  /api/v1/packages/search?q=TEXT      JSON array of packages
  GET  /api/v1/packages/NAME               JSON object of the newest version
  GET  /api/v1/packages/NAME/VER/download  the archive bytes
  GET  /api/v1/packages/NAME/latest/download
  GET  /__mode/MODE                        switch the behaviour (see --mode)

Modes: normal; 404 (every request fails with "no such package"); html (an
HTML page with status 200); empty (status 200, empty body); bad-checksum
(package objects announce a wrong checksum); endless (status 200, a body
announced as 1 TiB that never ends); slow (status 200, one body byte every
0.2 s until the client leaves); cut (downloads announce the whole archive
but the connection closes after half of it; other requests as normal).

With --log, every request is appended as one JSON line: method, path, the
request head exactly as received (latin-1 text) and the body's length and
SHA-256.
"""
import argparse
import hashlib
import http.server
import json
import os
import re
import sys
import threading
import time

NAME = re.compile(r"^[A-Za-z0-9_.-]+$")


def version_key(text):
    core = text.split("+", 1)[0]
    core, _, pre = core.partition("-")
    numbers = [int(p) if p.isdigit() else 0 for p in core.split(".")]
    return (numbers, pre == "", pre)


class RecordingReader:
    """Wraps the request stream and keeps every byte read through it."""

    def __init__(self, inner):
        self.inner = inner
        self.seen = bytearray()

    def readline(self, *args):
        line = self.inner.readline(*args)
        self.seen += line
        return line

    def read(self, *args):
        data = self.inner.read(*args)
        self.seen += data
        return data

    def __getattr__(self, name):
        return getattr(self.inner, name)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "TestRegistry/1"

    def setup(self):
        super().setup()
        self.rfile = RecordingReader(self.rfile)

    def log_message(self, *args):
        pass

    # -- answers -------------------------------------------------------
    def answer(self, status, body, content_type="application/json"):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    def record(self, body):
        log = self.server.options.log
        if not log:
            return
        head = bytes(self.rfile.seen[: len(self.rfile.seen) - len(body)])
        entry = {
            "method": self.command,
            "path": self.path,
            "head": head.decode("latin-1"),
            "body_length": len(body),
            "body_sha256": hashlib.sha256(body).hexdigest(),
        }
        with self.server.log_lock, open(log, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")

    # -- package data --------------------------------------------------
    def base(self):
        host, port = self.server.server_address[:2]
        return "http://%s:%d" % (host, port)

    def versions(self, name):
        folder = os.path.join(self.server.options.root, name)
        if not NAME.match(name) or not os.path.isdir(folder):
            return []
        found = [f[: -len(".olpkg")] for f in os.listdir(folder) if f.endswith(".olpkg")]
        return sorted(found, key=version_key)

    def package(self, name, version):
        folder = os.path.join(self.server.options.root, name)
        with open(os.path.join(folder, version + ".olpkg"), "rb") as f:
            checksum = hashlib.sha256(f.read()).hexdigest()
        if self.server.mode == "bad-checksum":
            checksum = "0" * 64
        meta = {}
        meta_path = os.path.join(folder, version + ".json")
        if os.path.exists(meta_path):
            with open(meta_path, encoding="utf-8") as f:
                meta = json.load(f)
        return {
            "name": name,
            "version": version,
            "description": meta.get("description", ""),
            "authors": meta.get("authors", []),
            "license": meta.get("license", ""),
            "checksum": checksum,
            "download_url": "%s/api/v1/packages/%s/%s/download" % (self.base(), name, version),
        }

    def all_packages(self):
        root = self.server.options.root
        out = []
        for name in sorted(os.listdir(root)):
            versions = self.versions(name)
            if versions:
                out.append(self.package(name, versions[-1]))
        return out

    def stream(self, slow):
        """A body that goes on until the client hangs up."""
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if not slow:
            self.send_header("Content-Length", str(1 << 40))
        self.send_header("Connection", "close")
        self.end_headers()
        chunk = b"x" if slow else b"x" * 65536
        try:
            while True:
                self.wfile.write(chunk)
                self.wfile.flush()
                if slow:
                    time.sleep(0.2)
        except OSError:
            pass
        self.close_connection = True

    def cut(self, data):
        """The whole length announced, half the bytes sent, then the connection closed."""
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data[: len(data) // 2])
        self.wfile.flush()
        self.close_connection = True

    # -- requests ------------------------------------------------------
    def switched(self):
        mode = self.server.mode
        if mode == "404":
            self.answer(404, "no such package", "text/plain")
        elif mode == "html":
            self.answer(200, "<!DOCTYPE html><html><body>Not here</body></html>", "text/html")
        elif mode == "empty":
            self.answer(200, b"", "application/octet-stream")
        elif mode in ("endless", "slow"):
            self.stream(mode == "slow")
        else:
            return False
        return True

    def do_GET(self):
        self.record(b"")
        path = self.path
        if path.startswith("/__mode/"):
            self.server.mode = path[len("/__mode/"):]
            self.answer(200, "mode " + self.server.mode, "text/plain")
            return
        if self.switched():
            return
        prefix = "/api/v1/packages/"
        if path.startswith(prefix + "search?q="):
            query = path[len(prefix + "search?q="):]
            packages = [p for p in self.all_packages() if query.lower() in p["name"].lower()]
            self.answer(200, json.dumps(packages))
            return
        if not path.startswith(prefix):
            self.answer(404, "unknown endpoint", "text/plain")
            return
        parts = path[len(prefix):].split("/")
        name = parts[0]
        versions = self.versions(name)
        if not versions:
            self.answer(404, "no such package", "text/plain")
            return
        if len(parts) == 1:
            self.answer(200, json.dumps(self.package(name, versions[-1])))
            return
        if len(parts) == 3 and parts[2] == "download":
            version = versions[-1] if parts[1] == "latest" else parts[1]
            if version not in versions:
                self.answer(404, "no such version", "text/plain")
                return
            with open(os.path.join(self.server.options.root, name, version + ".olpkg"), "rb") as f:
                data = f.read()
            if self.server.mode == "cut":
                self.cut(data)
            else:
                self.answer(200, data, "application/octet-stream")
            return
        self.answer(404, "unknown endpoint", "text/plain")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        self.record(body)
        if self.switched():
            return
        if self.path != "/api/v1/packages/publish":
            self.answer(404, "unknown endpoint", "text/plain")
            return
        token = self.server.options.token
        if token is not None and self.headers.get("Authorization") != "Bearer " + token:
            self.answer(401, "invalid token", "text/plain")
            return
        name = self.headers.get("X-Package-Name", "")
        version = self.headers.get("X-Package-Version", "")
        if not NAME.match(name) or not NAME.match(version) or version.startswith("."):
            self.answer(400, "bad package name or version", "text/plain")
            return
        if self.headers.get("X-Package-Checksum") != hashlib.sha256(body).hexdigest():
            self.answer(400, "checksum mismatch", "text/plain")
            return
        folder = os.path.join(self.server.options.root, name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, version + ".olpkg"), "wb") as f:
            f.write(body)
        self.answer(200, "Published %s %s" % (name, version), "text/plain")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--port-file", help="where to write the port bound (with --port 0: one the system chose)")
    parser.add_argument("--root", required=True)
    parser.add_argument("--token")
    parser.add_argument("--log")
    parser.add_argument("--mode", default="normal")
    options = parser.parse_args()
    if not (options.host.startswith("127.") or options.host == "localhost"):
        sys.exit("loopback addresses only")
    server = http.server.ThreadingHTTPServer((options.host, options.port), Handler)
    server.options = options
    server.mode = options.mode
    server.log_lock = threading.Lock()
    if options.port_file:
        # Written under another name and renamed, so a reader never sees half a number.
        partial = options.port_file + ".partial"
        with open(partial, "w") as f:
            f.write("%d\n" % server.server_address[1])
        os.replace(partial, options.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
