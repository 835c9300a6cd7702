"""A scripted language-server client: spawns `orlith lsp` on pipes, writes raw
byte frames and reads the server's frames with a timeout."""
import json
import queue
import resource
import subprocess
import threading
import time

TIMEOUT = 20.0


def frame(body):
    """A frame around a body given as bytes, text or a JSON-able value."""
    if not isinstance(body, (bytes, str)):
        body = json.dumps(body, ensure_ascii=False)
    if isinstance(body, str):
        body = body.encode("utf-8")
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


class Server:
    def __init__(self, orlith, cwd=None, read_output=True, memory_mb=None):
        """With read_output False the caller owns proc.stdout (a thread
        blocked reading it would keep it from being closed). memory_mb
        limits the server's address space."""
        def limit():
            if memory_mb:
                size = memory_mb << 20
                resource.setrlimit(resource.RLIMIT_AS, (size, size))
        self.proc = subprocess.Popen([orlith, "lsp"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, cwd=cwd, preexec_fn=limit if memory_mb else None)
        self.frames = queue.Queue()
        self.raw = bytearray()
        self.stderr = b""
        if read_output:
            threading.Thread(target=self._read_frames, daemon=True).start()
        self.stderr_reader = threading.Thread(target=self._read_stderr, daemon=True)
        self.stderr_reader.start()

    def _read_frames(self):
        out = self.proc.stdout
        while True:
            header = b""
            while not header.endswith(b"\r\n\r\n"):
                byte = out.read(1)
                if not byte:
                    self.frames.put(None)
                    return
                header += byte
            self.raw += header
            length = None
            for line in header.split(b"\r\n"):
                if line.startswith(b"Content-Length: "):
                    length = int(line[len(b"Content-Length: "):])
            body = out.read(length)
            self.raw += body
            self.frames.put(body)

    def _read_stderr(self):
        self.stderr = self.proc.stderr.read()

    def send_raw(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def send(self, message):
        self.send_raw(frame(message))

    def request(self, id_, method, params=None):
        message = {"jsonrpc": "2.0", "id": id_, "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)

    def notify(self, method, params=None):
        message = {"jsonrpc": "2.0", "method": method}
        if params is not None:
            message["params"] = params
        self.send(message)

    def next_body(self, timeout=TIMEOUT):
        body = self.frames.get(timeout=timeout)
        if body is None:
            raise AssertionError("the server closed its output")
        return body

    def next(self, timeout=TIMEOUT):
        return json.loads(self.next_body(timeout).decode("utf-8"))

    def no_more_output(self, wait=0.3):
        """True when nothing arrives within `wait` seconds."""
        try:
            body = self.frames.get(timeout=wait)
        except queue.Empty:
            return True
        return body is None

    def close_input(self):
        self.proc.stdin.close()

    def wait(self, timeout=TIMEOUT):
        """The exit status; the server must end within the timeout."""
        try:
            code = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise AssertionError("the server did not end")
        self.stderr_reader.join(timeout)
        return code

    def stderr_text(self):
        """Standard error, complete once wait() returned."""
        return self.stderr.decode("utf-8", "replace")

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
