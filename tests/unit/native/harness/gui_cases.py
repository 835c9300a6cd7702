"""The GUI harness: builds gui_harness.c, runs it with the default font where
the runtime's search looks first, and compares the frame it draws with the
picture kept beside it (gui_frame.png)."""
import os
import shutil
import struct
import subprocess
import sys
import zlib

PICTURE = "gui_frame.png"


def read_ppm(path):
    data = open(path, "rb").read()
    parts = data.split(b"\n", 3)
    width, height = map(int, parts[1].split())
    return width, height, parts[3]


def write_png(path, width, height, rgb):
    rows = b"".join(b"\x00" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    open(path, "wb").write(png)


def read_png(path):
    """Reads the 8-bit RGB, unfiltered PNG files write_png makes."""
    data = open(path, "rb").read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3 + 1
    return width, height, b"".join(raw[y * stride + 1:(y + 1) * stride] for y in range(height))


def prepare(h):
    h.dump_texts(h.WORK)
    fonts = os.path.join(h.WORK, "assets", "fonts")
    os.makedirs(fonts, exist_ok=True)
    shutil.copy(os.path.join(h.WORK, "default_font.ttf"), os.path.join(fonts, "inter.ttf"))


def check_frame(h, frame):
    width, height, rgb = read_ppm(frame)
    write_png(os.path.join(h.WORK, "gui_frame.png"), width, height, rgb)
    reference = os.path.join(h.HARNESS, PICTURE)
    if os.environ.get("ORLITH_UPDATE_PICTURES"):
        shutil.copy(os.path.join(h.WORK, "gui_frame.png"), reference)
        return
    if read_png(reference) != (width, height, rgb):
        h.fail("the drawn frame ({}) differs from {}".format(os.path.join(h.WORK, "gui_frame.png"), reference))


def run_harness(h, command, env=None, picture=True):
    result = subprocess.run(command + ["frame.ppm"], capture_output=True, cwd=h.WORK, env=env, timeout=300)
    sys.stderr.write(result.stderr.decode(errors="replace"))
    if result.returncode != 0:
        h.fail("gui harness exited with {}".format(result.returncode))
    if picture:
        check_frame(h, os.path.join(h.WORK, "frame.ppm"))


def run_linux(h):
    prepare(h)
    exe = os.path.join(h.WORK, "gui_harness")
    h.compile_c("gcc", os.path.join(h.HARNESS, "gui_harness.c"), exe, libs=h.LINUX_LIBS)
    run_harness(h, [exe])
    h.compile_c("gcc", os.path.join(h.HARNESS, "gui_harness.c"), exe + "_sanitized", extra=h.SANITIZE,
                libs=h.LINUX_LIBS)
    run_harness(h, [exe + "_sanitized"], env=h.SANITIZER_ENV, picture=False)


def run_windows(h):
    prepare(h)
    exe = os.path.join(h.WORK, "gui_harness.exe")
    h.compile_c(h.MINGW, os.path.join(h.HARNESS, "gui_harness.c"), exe, extra=["-D_WIN32_WINNT=0x0600"],
                libs=h.WINDOWS_LIBS)
    h.place_mingw_dlls(h.WORK)
    run_harness(h, ["xvfb-run", "-a", "wine", exe], env=h.wine_env())
