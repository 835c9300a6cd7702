"""Snapshot cases of the end-to-end runner: a program's last frame checked by
size and checksum.

  # snapshot: WxH CHECKSUM  the last frame's size and FNV-1a 64 checksum (of the
                            bytes A, R, G, B of each pixel), as orlith_snapshot prints it;
                            a picture that follows the clock lists every checksum it may
                            have ("WxH C1 C2 ...") and matches any one of them
  # mouse: ARGS             orlith_snapshot's mouse options for the run, e.g.
                            "--mouse 30 40 --buttons 1 --click"

The program runs through the snapshot tool (as `orlith run` runs it, with the
mouse preset; on the interp engine with the tool's --interp, so both engines
must draw the same frame); its other output is checked as usual. The PNG the tool writes is
read back with Python's zlib and must give the same checksum. On a mismatch the
new picture is kept as snapshots/<case>.png (<case>.interp.png) in the folder the runner was started
from (the build tree), to be looked at before a checksum is recorded; the
pictures looked at for the recorded checksums are kept beside the cases
(tests/e2e/gui/expected).
"""
import os
import shlex
import shutil
import struct
import subprocess
import zlib

LINE_PREFIX = "snapshot: "


def fnv1a64(data):
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


def png_checksum(path):
    """Size and checksum of an 8-bit RGBA PNG without filters, read with zlib."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, width, height, idat = 8, 0, 0, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if zlib.crc32(data[pos + 4:pos + 8 + length]) != struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]:
            raise ValueError(f"bad CRC in {kind!r}")
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    argb = bytearray()
    stride = 1 + 4 * width
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        if row[0] != 0:
            raise ValueError("unexpected filter")
        for x in range(width):
            r, g, b, a = row[1 + 4 * x:5 + 4 * x]
            argb += bytes((a, r, g, b))
    return f"{width}x{height} {fnv1a64(argb):016x}"


def parse_directive(line, case):
    if line.startswith("# snapshot:"):
        case["snapshot"] = line.split(":", 1)[1].strip()
        return True
    if line.startswith("# mouse:"):
        case["mouse"] = shlex.split(line.split(":", 1)[1])
        return True
    return False


def run_case(tool, case, root, name, case_path, engine="vm", launcher=()):
    if not tool:
        return "", "", ["snapshot case but no --snapshot-tool given"]
    png = os.path.join(root, "__snapshot__.png")
    engine_flag = ["--interp"] if engine == "interp" else []
    proc = subprocess.run([*launcher, tool, *engine_flag, *case.get("mouse", []), "--png", png, name], cwd=root,
                          input="".join(l + "\n" for l in case["stdin"]).encode(), capture_output=True, timeout=120)
    out = proc.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
    err = proc.stderr.decode("utf-8", "replace").replace("\r\n", "\n")
    lines = out.splitlines(keepends=True)
    problems = []
    expected_status = case["exit"][-1]
    if proc.returncode != expected_status:
        problems.append(f"exit status {proc.returncode}, expected {expected_status}")
    if not lines or not lines[-1].startswith(LINE_PREFIX):
        return out, err, problems + ["the snapshot tool printed no snapshot line"]
    got = lines[-1][len(LINE_PREFIX):].strip()
    out = "".join(lines[:-1])
    try:
        decoded = png_checksum(png)
        if decoded != got:
            problems.append(f"PNG read back gives {decoded}, the frame {got}")
    except (OSError, ValueError, zlib.error) as e:
        problems.append(f"PNG unreadable: {e}")
    expected_size, *expected_sums = case["snapshot"].split()
    got_size, _, got_sum = got.partition(" ")
    if got_size != expected_size or got_sum not in expected_sums:
        suffix = ".interp.png" if engine == "interp" else ".png"
        keep = os.path.join(os.getcwd(), "snapshots", os.path.splitext(os.path.basename(case_path))[0] + suffix)
        os.makedirs(os.path.dirname(keep), exist_ok=True)
        if os.path.exists(png):
            shutil.copyfile(png, keep)
        problems.append(f"snapshot {got}, expected {case['snapshot']}; the new picture is {keep}")
    return out, err, problems
