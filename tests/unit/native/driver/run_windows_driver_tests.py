#!/usr/bin/env python3
"""The native build driver of the Windows build, through the real orlith.exe
under wine: a fake gcc.exe (a copy of the test child program, see
tests/tools/test_child.cpp) first on wine's search path logs its arguments and
answers with a chosen status and error text; with a prepared program copied
to its -o path, `run -n` starts that program and returns its low byte.

Usage: run_windows_driver_tests.py ORLITH_EXE TEST_CHILD_EXE WORK_DIR
"""
import os
import re
import shutil
import subprocess
import sys

ORLITH, CHILD, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
FAILURES = []
PROGRAM = "fn main() -> Int:\n    print(\"hi\")\n    return 0\n"
# gcc writes into a fresh hidden file beside the artefact, which then replaces
# the artefact whole: ".NAME.build-<16 letters or digits>.exe".
BUILD_FILE_RE = re.compile(r"(^|[\\/])\.([^\\/]+)\.build-[a-z0-9]{16}(?:\.exe)?$")


def check(label, cond, detail=""):
    if not cond:
        FAILURES.append(f"{label}: {detail!r}"[:2000])


def windows_path(path):
    """The Windows spelling of a Linux path under wine (drive Z: is /)."""
    return "Z:" + path.replace("/", "\\")


def fresh(name):
    d = os.path.join(WORK, name)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    return d


def fake_gcc(folder):
    b = os.path.join(folder, "fakebin")
    os.makedirs(b, exist_ok=True)
    shutil.copy(CHILD, os.path.join(b, "gcc.exe"))
    return b


def run(args, cwd, fake_bin=None, env_extra=None):
    env = dict(os.environ)
    env.pop("WINEPATH", None)
    if fake_bin:
        # wine puts WINEPATH in front of the Windows search path.
        env["WINEPATH"] = windows_path(fake_bin)
    env.update(env_extra or {})
    p = subprocess.run(["wine", ORLITH] + args, cwd=cwd, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                       timeout=300)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def logged_calls(folder):
    """Each gcc call's arguments, as the fake compiler logged them."""
    p = os.path.join(folder, "log")
    if not os.path.exists(p):
        return []
    with open(p, encoding="utf-8") as f:
        text = f.read()
    return [[BUILD_FILE_RE.sub(r"\1\2", arg) for arg in call.split("\n")[:-1]] if call else []
            for call in text.split("--\n")[:-1]]


def test_windows_argument_list_with_spaces():
    d = fresh("args")
    work = os.path.join(d, "my games")
    os.makedirs(os.path.join(work, "out dir"))
    with open(os.path.join(work, "space game.ol"), "w") as f:
        f.write(PROGRAM)
    b = fake_gcc(d)
    log = os.path.join(d, "log")
    status, o, e = run(["compile", "space game.ol", "--target", "windows", "-o", "out dir\\the game.exe"], work, b,
                       {"FAKE_LOG": windows_path(log), "FAKE_OUTPUT_FROM": windows_path(CHILD)})
    check("windows build", (status, o, e) ==
          (0, "AOT compiled (windows) 'space game.ol' -> 'out dir\\the game.exe'\n", ""), (status, o, e))
    check("gcc arguments", logged_calls(d) ==
          [["-O2", "-D_WIN32_WINNT=0x0600", "-DSTBTT_STATIC", "space game.c", "-o", "out dir\\the game.exe", "-lm", "-luser32",
            "-lgdi32", "-lkernel32", "-lwinmm", "-lws2_32", "-lshell32", "-static"]], logged_calls(d))
    check("built program in place", os.path.isfile(os.path.join(work, "out dir", "the game.exe")))


def test_failing_gcc():
    d = fresh("fail")
    with open(os.path.join(d, "game.ol"), "w") as f:
        f.write(PROGRAM)
    b = fake_gcc(d)
    junk = os.path.join(d, "junk")
    with open(junk, "wb") as f:
        f.write(b"bad \xff\xfe byte\n" + b"x" * (3 * 1024 * 1024))
    env = {"FAKE_LOG": windows_path(os.path.join(d, "log"))}
    # A compiler that crashed: its exception status in hexadecimal.
    status, o, e = run(["compile", "game.ol", "--target", "windows"], d, b, dict(env, FAKE_STATUS="3221225477"))
    check("crashed gcc", status == 1 and o == "" and
          e == "AOT Native compilation error: C compilation with gcc failed with exit status: "
               "exit code: 0xC0000005\n\n", (status, o, e[:300]))
    # Megabytes of error text come through whole, invalid bytes replaced.
    status, o, e = run(["compile", "game.ol", "--target", "windows"], d, b,
                       dict(env, FAKE_STATUS="1", FAKE_STDERR_FILE=windows_path(junk)))
    check("gcc status 1", status == 1 and o == "" and
          e.startswith("AOT Native compilation error: C compilation with gcc failed with exit status: "
                       "exit code: 1\nbad \ufffd\ufffd byte\nxxx"), (status, o, e[:300]))
    check("whole error text", len(e) > 3 * 1024 * 1024, len(e))
    # No gcc on the search path at all.
    status, o, e = run(["compile", "game.ol", "--target", "windows"], d)
    check("missing gcc", (status, o, e) ==
          (1, "", "AOT Native compilation error: Failed to invoke 'gcc'. Ensure gcc or clang is installed in PATH: "
                  "File not found\n"), (status, o, e))


def test_run_native_low_byte():
    d = fresh("route")
    with open(os.path.join(d, "g.ol"), "w") as f:
        f.write("fn main() -> Int:\n    print(1.0)\n    return 3\n")
    b = fake_gcc(d)
    env = {"FAKE_LOG": windows_path(os.path.join(d, "log")), "FAKE_OUTPUT_FROM": windows_path(CHILD),
           "TEST_CHILD_STATUS": "300"}
    # The prepared program stands in for the built one: its status 300 comes
    # back as its low byte, 44.
    status, o, e = run(["run", "-n", "g.ol"], d, b, env)
    check("run -n", (status, o, e) == (44, "prepared program\n", ""), (status, o, e))
    check("run -n built g.exe", logged_calls(d) and logged_calls(d)[0][3:6] == ["g.c", "-o", "g.exe"],
          logged_calls(d))
    # Without gcc the machine runs the program, silently.
    status, o, e = run(["run", "g.ol"], d)
    check("no gcc, vm", (status, o, e) == (3, "1\n", ""), (status, o, e))
    status, o, e = run(["run", "-n", "g.ol"], d)
    check("no gcc, -n", status == 1 and e.startswith("Native compile error: Failed to invoke 'gcc'"), (status, o, e))


for test in (test_windows_argument_list_with_spaces, test_failing_gcc, test_run_native_low_byte):
    test()
for f in FAILURES:
    print("FAIL", f)
sys.exit(1 if FAILURES else 0)
