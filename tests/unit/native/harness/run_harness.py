#!/usr/bin/env python3
"""Builds a C runtime harness with a real compiler and runs it against real peers.

usage: run_harness.py <case> <dump tool> <harness dir> <work dir>

The dump tool writes the runtime texts as `orlith` embeds them; the harness
C files include them unchanged. Cases:
  hosted        gcc on this host, peers on 127.0.0.1
  windows       the hosted harness built by mingw-w64, run under wine
  freestanding  the bare-metal header: compiled alone (no undefined symbol),
                its portable parts run in a hosted harness, and its serial
                parts against an emulated COM1 (x86-64 Linux)
  syntax        the Android and web branches through gcc -fsyntax-only
  gui           the GUI runtime on this host (off-screen frame buffer)
  gui_windows   the GUI runtime with a real window under wine and xvfb
"""
import http.server
import os
import shutil
import socket
import socketserver
import subprocess
import sys
import tempfile
import threading

CASE, DUMP, HARNESS, WORK = sys.argv[1:5]
WARNINGS = ["-std=gnu11", "-Wall", "-Wextra", "-Werror"]
LINUX_LIBS = ["-l:libgc.a", "-lm", "-ldl", "-lpthread", "-lrt"]
WINDOWS_LIBS = ["-lm", "-luser32", "-lgdi32", "-lkernel32", "-lwinmm", "-lws2_32", "-lshell32"]
MINGW = "x86_64-w64-mingw32-gcc-posix"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def run(cmd, **kwargs):
    result = subprocess.run(cmd, capture_output=True, **kwargs)
    if result.returncode != 0:
        fail("{} exited with {}\n{}{}".format(" ".join(cmd), result.returncode,
                                               result.stdout.decode(errors="replace"),
                                               result.stderr.decode(errors="replace")))
    return result


# The runtime must hold no undefined behaviour whatever a program passes.
# The address sanitizer checks only memory the C allocator hands out (it
# guards each block), and the collector's memory comes from pages of its own:
# the sanitized build runs on the C allocator, so that each block of the
# runtime is checked.
SANITIZE = ["-fsanitize=address,undefined", "-fno-sanitize-recover=all", "-fno-omit-frame-pointer", "-DOL_NO_GC"]
SANITIZER_ENV = dict(os.environ, ASAN_OPTIONS="allocator_may_return_null=1:detect_leaks=0")


def dump_texts(folder):
    run([DUMP, folder])


def compile_c(compiler, source, output, extra=(), libs=()):
    run([compiler, "-O2", *WARNINGS, "-I", WORK, "-I", HARNESS, *extra, source, "-o", output, *libs])


# --- Peers -----------------------------------------------------------------

class Peers:
    """TCP and UDP echoes, a file server and a request recorder on 127.0.0.1."""

    def __init__(self, root):
        self.threads = []
        self.tcp = self._serve_tcp(self._echo)
        self.recorder = self._serve_tcp(self._record)
        self.udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.udp.bind(("127.0.0.1", 0))
        self._start(self._udp_echo)
        handler = lambda *a, **k: http.server.SimpleHTTPRequestHandler(*a, directory=root, **k)
        self.http = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
        self.http.daemon_threads = True
        self._start(self.http.serve_forever)
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        self.free_port = probe.getsockname()[1]
        probe.close()

    def ports(self):
        return [self.tcp.getsockname()[1], self.udp.getsockname()[1], self.http.server_address[1],
                self.recorder.getsockname()[1], self.free_port]

    def _start(self, target, *args):
        t = threading.Thread(target=target, args=args, daemon=True)
        t.start()
        self.threads.append(t)

    def _serve_tcp(self, handler):
        server = socket.socket()
        server.bind(("127.0.0.1", 0))
        server.listen(16)
        def loop():
            while True:
                try:
                    conn, _ = server.accept()
                except OSError:
                    return
                self._start(handler, conn)
        self._start(loop)
        return server

    @staticmethod
    def _echo(conn):
        with conn:
            while True:
                data = conn.recv(65536)
                if not data:
                    return
                conn.sendall(data)

    @staticmethod
    def _record(conn):
        with conn:
            request = b""
            while b"\r\n\r\n" not in request:
                data = conn.recv(4096)
                if not data:
                    break
                request += data
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" + request)

    def _udp_echo(self):
        while True:
            try:
                data, sender = self.udp.recvfrom(65536)
            except OSError:
                return
            self.udp.sendto(data, sender)

    def close(self):
        self.http.shutdown()
        for s in (self.tcp, self.recorder, self.udp):
            s.close()


HOSTED_INPUT = (b"hello\r\n  42abc\n-17\n99999999999999999999\n\n" + b"x" * 2000 + b"\nM\xfcller \xff\nZ\xc3\xa9\xff\xe2\x82A\nlast")


def run_hosted(command, env=None, modes=True):
    files = os.path.join(WORK, "files")
    os.makedirs(files, exist_ok=True)
    served = os.path.join(WORK, "served")
    os.makedirs(served, exist_ok=True)
    with open(os.path.join(served, "hello.txt"), "w") as f:
        f.write("hello from the file server\n")
    with open(os.path.join(served, "big.txt"), "w") as f:
        f.write("b" * 50000)
    with open(os.path.join(served, "nul.bin"), "wb") as f:
        f.write(b"abc\0def\n")
    with open(os.path.join(served, "latin1.txt"), "wb") as f:
        f.write(b"M\xfcller \xe2\x82\xac\n")
    peers = Peers(served)
    try:
        result = subprocess.run(command + [files] + [str(p) for p in peers.ports()], input=HOSTED_INPUT,
                                capture_output=True, env=env, timeout=300, cwd=WORK)
    finally:
        peers.close()
    sys.stderr.write(result.stderr.decode(errors="replace"))
    if result.returncode != 0:
        fail("hosted harness exited with {}".format(result.returncode))
    expected = open(os.path.join(HARNESS, "hosted_harness.expected"), "rb").read()
    actual = result.stdout.replace(b"\r\n", b"\n")
    if actual != expected:
        fail("printed output differs:\n--- expected\n{}\n--- actual\n{}".format(expected.decode(), actual.decode()))
    if not modes:
        return
    cases = [("uncaught", 1, b"before", b"Uncaught Exception: Panic: nobody catches this\n"),
             ("uncaught_whole", 1, b"", b"Uncaught Exception: " + b"u" * 2000 + b"\0!\n"),
             ("thread_failure", 0, b"-1 0\n", b"Thread error in 'explode': Panic: x\0y\n"),
             ("oom", 1, b"Out of memory\n", b"Out of memory\n"),
             ("exit", 7, b"flushed", b"")]
    if command[0] != "wine":
        # An address-space limit (POSIX) leaves no room for a thread's stack.
        cases.append(("thread_refused", 0, b"1 -1 0\n",
                      b"Thread error in 'square': Cannot start thread: Resource temporarily unavailable\n"))
        # A thread refused memory fails alone; the collector says nothing
        # when too little is left for its first heap.
        cases.append(("thread_oom", 0, b"-1 9 11\n", b"Thread error in 'hog': Out of memory\n"))
        cases.append(("tiny_heap", 1, b"started\n", b"Out of memory\n"))
    for mode, status, out, err in cases:
        r = subprocess.run(command + [mode], capture_output=True, env=env, timeout=120, cwd=WORK)
        if (r.returncode, r.stdout.replace(b"\r\n", b"\n"), r.stderr.replace(b"\r\n", b"\n")) != (status, out, err):
            fail("{}: status {} out {!r} err {!r}".format(mode, r.returncode, r.stdout, r.stderr))
    # Arguments beyond ASCII come as they were given (on Windows, from the
    # UTF-16 command line).
    words = ["\u03c9-caf\u00e9 \u20ac", "\u00fc"]
    r = subprocess.run(command + ["args"] + words, capture_output=True, env=env, timeout=120, cwd=WORK)
    if (r.returncode, r.stdout.replace(b"\r\n", b"\n")) != (0, "|".join(words).encode() + b"\n"):
        fail("args: status {} out {!r} err {!r}".format(r.returncode, r.stdout, r.stderr))


def place_mingw_dlls(folder):
    """The runtime DLLs of the mingw-w64 compiler, beside the program as on a user's machine."""
    for dll in ("libwinpthread-1.dll", "libgcc_s_seh-1.dll"):
        found = run([MINGW, "-print-file-name=" + dll]).stdout.decode().strip()
        if os.path.isabs(found):
            shutil.copy(found, folder)


def wine_env():
    env = dict(os.environ)
    env["WINEPREFIX"] = os.path.join(WORK, "wineprefix")
    env["WINEDEBUG"] = "-all"
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    # Command lines and names beyond ASCII pass from here to wine as UTF-8.
    env["LC_ALL"] = "C.UTF-8"
    return env


def case_hosted():
    dump_texts(WORK)
    exe = os.path.join(WORK, "hosted_harness")
    compile_c("gcc", os.path.join(HARNESS, "hosted_harness.c"), exe, libs=LINUX_LIBS)
    run_hosted([exe])
    compile_c("gcc", os.path.join(HARNESS, "hosted_harness.c"), exe + "_sanitized", extra=SANITIZE, libs=LINUX_LIBS)
    shutil.rmtree(os.path.join(WORK, "files"))
    run_hosted([exe + "_sanitized"], env=SANITIZER_ENV, modes=False)


def case_windows():
    dump_texts(WORK)
    exe = os.path.join(WORK, "hosted_harness.exe")
    compile_c(MINGW, os.path.join(HARNESS, "hosted_harness.c"), exe, extra=["-D_WIN32_WINNT=0x0600"],
              libs=WINDOWS_LIBS)
    place_mingw_dlls(WORK)
    run_hosted(["wine", exe], env=wine_env())


def case_freestanding():
    dump_texts(WORK)
    kernel = os.path.join(HARNESS, "freestanding_kernel.c")
    obj = os.path.join(WORK, "kernel.o")
    run(["gcc", "-O2", *WARNINGS, "-I", WORK, "-ffreestanding", "-nostdlib", "-mno-red-zone", "-c", kernel,
         "-o", obj])
    undefined = run(["nm", "-u", obj]).stdout.decode().strip()
    if undefined:
        fail("the freestanding object needs symbols:\n" + undefined)
    for harness in ("freestanding_harness", "freestanding_uart_harness"):
        exe = os.path.join(WORK, harness)
        compile_c("gcc", os.path.join(HARNESS, harness + ".c"), exe)
        result = subprocess.run([exe], capture_output=True, timeout=60)
        sys.stderr.write(result.stderr.decode(errors="replace"))
        if result.returncode != 0:
            fail("{} exited with {}".format(harness, result.returncode))


def case_syntax():
    dump_texts(WORK)
    stubs = os.path.join(HARNESS, "stubs")
    for platform in ("__ANDROID__", "__EMSCRIPTEN__"):
        for source in ("syntax_hosted.c", "syntax_gui.c"):
            run(["gcc", "-fsyntax-only", *WARNINGS, "-D" + platform, "-I", WORK, "-I", stubs,
                 os.path.join(HARNESS, source)])


def case_gui():
    import gui_cases
    gui_cases.run_linux(sys.modules[__name__])


def case_gui_windows():
    import gui_cases
    gui_cases.run_windows(sys.modules[__name__])


if __name__ == "__main__":
    sys.path.insert(0, HARNESS)
    os.makedirs(WORK, exist_ok=True)
    for entry in os.listdir(WORK):  # a fresh folder, but the slow-to-make wine prefix stays
        if entry != "wineprefix":
            path = os.path.join(WORK, entry)
            shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    {"hosted": case_hosted, "windows": case_windows, "freestanding": case_freestanding, "syntax": case_syntax,
     "gui": case_gui, "gui_windows": case_gui_windows}[CASE]()
    print("ok: " + CASE)
