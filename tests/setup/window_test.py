#!/usr/bin/env python3
"""The installer's real window under wine: run inside xvfb-run.

Starts orlith_setup.exe, checks the Welcome frame's pixels in a screenshot,
clicks "Install Now" with xdotool, waits for the Completed screen, checks the
installed orlith.exe (byte-identical to the build's, answers --version from
its folder) and the registry (read back with `wine reg query`), then presses
Escape and expects status 0. The screenshots stay in the work folder.

Usage: window_test.py SETUP_EXE ORLITH_EXE WORK_DIR   (WINEPREFIX set by the caller)
"""
import os
import shutil
import subprocess
import sys
import time

SETUP, ORLITH, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
HEADER = (0x16, 0x1B, 0x2E)
CHECKED = (0x63, 0x66, 0xF1)
SUCCESS = (0x10, 0xB9, 0x81)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def run(argv, **kw):
    return subprocess.run(argv, capture_output=True, timeout=60, **kw)


def wine_env():
    env = dict(os.environ)
    env.setdefault("WINEDEBUG", "-all")
    env.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
    return env


def wine(*args):
    return run(["wine", *args], env=wine_env())


def screenshot(name):
    """The screen as (width, height, rgb bytes); kept as WORK/name.png."""
    xwd = os.path.join(WORK, name + ".xwd")
    with open(xwd, "wb") as f:
        subprocess.run(["xwd", "-root", "-silent"], stdout=f, check=True, timeout=30)
    run(["convert", xwd, os.path.join(WORK, name + ".png")])
    dims = run(["convert", xwd, "-format", "%w %h", "info:"]).stdout.split()
    w, h = int(dims[0]), int(dims[1])
    rgb = run(["convert", xwd, "-depth", "8", "rgb:-"]).stdout
    os.remove(xwd)
    return w, h, rgb


def pixel(shot, x, y):
    w, _, rgb = shot
    i = (y * w + x) * 3
    return tuple(rgb[i:i + 3])


def client_origin(shot):
    """The client area's top-left corner: the first run of 620 header pixels."""
    w, h, _ = shot
    for y in range(h):
        for x in range(w - 620):
            if pixel(shot, x, y) == HEADER and pixel(shot, x + 619, y) == HEADER and pixel(shot, x + 5, y + 90) == HEADER:
                return x, y
    return None


def reg_query(key, value=None):
    args = ["reg", "query", key] + (["/v", value] if value else ["/ve"])
    return wine(*args).stdout.decode("utf-8", "replace")


def main():
    os.makedirs(WORK, exist_ok=True)
    local = wine("cmd", "/c", "echo %LOCALAPPDATA%").stdout.decode().strip()
    folder = local + "\\Programs\\Orlith\\bin"
    unix_folder = run(["winepath", "-u", folder], env=wine_env()).stdout.decode().strip()
    shutil.rmtree(unix_folder, ignore_errors=True)
    wine("reg", "add", "HKCU\\Environment", "/v", "Path", "/t", "REG_EXPAND_SZ", "/d", "C:\\Existing;", "/f")

    proc = subprocess.Popen(["wine", SETUP], env=wine_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        origin = None
        for _ in range(60):
            time.sleep(1)
            shot = screenshot("welcome")
            origin = client_origin(shot)
            if origin:
                break
        if not origin:
            fail("the window did not appear")
        ox, oy = origin
        for (x, y, colour, what) in [(5, 5, HEADER, "header"), (45, 227, CHECKED, "Path box checked"),
                                     (45, 287, CHECKED, "association box checked")]:
            if pixel(shot, ox + x, oy + y) != colour:
                fail(f"{what}: pixel ({x}, {y}) is {pixel(shot, ox + x, oy + y)}")

        run(["xdotool", "mousemove", str(ox + 500), str(oy + 440), "click", "1"])
        done = False
        for _ in range(120):
            time.sleep(0.5)
            shot = screenshot("completed")
            if pixel(shot, ox + 66, oy + 140) == SUCCESS:
                done = True
                break
        if not done:
            fail("the Completed screen did not appear")

        installed = os.path.join(unix_folder, "orlith.exe")
        with open(installed, "rb") as a, open(ORLITH, "rb") as b:
            if a.read() != b.read():
                fail("the installed orlith.exe differs from the build's")
        version = run(["wine", "orlith.exe", "--version"], cwd=unix_folder, env=wine_env())
        if version.stdout.decode().strip() != "Orlith 1.0.0 (Marnstead)":
            fail(f"--version printed {version.stdout!r}")

        path = reg_query("HKCU\\Environment", "Path")
        if "REG_EXPAND_SZ" not in path or "C:\\Existing;" + folder not in path:
            fail("Path value: " + path)
        exe = folder + "\\orlith.exe"
        expectations = [
            ("HKCU\\Software\\Classes\\.ol", None, "OrlithSource"),
            ("HKCU\\Software\\Classes\\OrlithSource\\shell\\open\\command", None, f'"{exe}" run "%1"'),
            ("HKCU\\Software\\Classes\\OrlithSource\\DefaultIcon", None, f'"{exe}",0'),
            ("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orlith", "DisplayIcon", exe),
            ("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orlith", "UninstallString",
             "cmd.exe /c echo Orlith can be removed by deleting folder"),
        ]
        for key, value, data in expectations:
            got = reg_query(key, value)
            if "REG_SZ" not in got or data not in got:
                fail(f"{key} {value or '(default)'}: {got!r}")

        # No window manager runs: the key goes to the window under the pointer.
        run(["xdotool", "key", "Escape"])
        try:
            status = proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            fail("Escape did not end the installer")
        if status != 0:
            fail(f"status {status}")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    print("ok: Welcome, Install Now, Completed, registry, Escape")


if __name__ == "__main__":
    main()
