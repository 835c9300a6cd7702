#!/usr/bin/env python3
"""The native build driver, compile, package and the native route of run,
through the real orlith binary: fake gcc, emcc and ndk-build programs first on
PATH log their arguments and answer with a chosen status and error text; the
scaffold files are read by xmllint, Python's HTML parser and bash.

Usage: run_driver_tests.py ORLITH WORK_DIR [PART]
PART is one of the names in PARTS (one CTest test each, so that they run side
by side); without it every part runs.
"""
import html.parser
import os
import re
import shutil
import stat
import subprocess
import sys

ORLITH, WORK = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
FAILURES = []

FAKE = r"""#!/usr/bin/env python3
import os, sys
name = os.path.basename(sys.argv[0])
probe = [a for a in sys.argv[1:] if a.startswith("-print-file-name=")]
if probe:
    # As gcc answers: the library's path when it finds it, else its bare name.
    library = probe[0].split("=", 1)[1]
    print(library if os.environ.get("FAKE_NO_LIBRARY") else "/usr/lib/x86_64-linux-gnu/" + library)
    sys.exit(0)
with open(os.environ["FAKE_LOG"], "a") as log:
    log.write(name + " " + " ".join(sys.argv[1:]) + "\n")
status = int(os.environ.get("FAKE_STATUS", "0"))
err = os.environ.get("FAKE_STDERR_FILE")
if err:
    with open(err, "rb") as f:
        sys.stderr.buffer.write(f.read())
if status == 0 and "-o" in sys.argv:
    with open(sys.argv[sys.argv.index("-o") + 1], "w") as out:
        out.write("built by " + name + "\n")
sys.exit(status)
"""

PROGRAM = "fn main() -> Int:\n    print(\"hi\")\n    return 0\n"
MINGW = "x86_64-w64-mingw32-gcc"
# The compiler writes into a fresh hidden file beside the artefact, which then
# replaces the artefact whole: ".NAME.build-<16 letters or digits>[.exe]".
BUILD_FILE_RE = re.compile(r"\.([^ /]+)\.build-[a-z0-9]{16}(?:\.exe)?")


def check(label, cond, detail=""):
    if not cond:
        FAILURES.append(f"{label}: {detail}")


def fresh(name):
    d = os.path.join(WORK, name)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    return d


def fake_bin(folder, names):
    b = os.path.join(folder, "fakebin")
    os.makedirs(b, exist_ok=True)
    for n in names:
        p = os.path.join(b, n)
        with open(p, "w") as f:
            f.write(FAKE)
        os.chmod(p, 0o755)
    return b


def run(args, cwd, path_dirs=None, env_extra=None, stdin=b""):
    env = dict(os.environ)
    if path_dirs is not None:
        env["PATH"] = os.pathsep.join(path_dirs)
    env.update(env_extra or {})
    p = subprocess.run([ORLITH] + args, cwd=cwd, env=env, input=stdin, capture_output=True, timeout=300)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def log_lines(folder):
    p = os.path.join(folder, "log")
    if not os.path.exists(p):
        return []
    with open(p) as f:
        return [BUILD_FILE_RE.sub(r"\1", line) for line in f.read().splitlines()]


# Folders that hold python3 and coreutils but no gcc or emcc.
def bare_path(folder):
    b = os.path.join(folder, "barebin")
    os.makedirs(b, exist_ok=True)
    for tool in ("python3", "env", "bash", "sh"):
        # This interpreter itself: a version manager's shim on PATH works
        # only with that manager's folders on PATH too.
        src = sys.executable if tool == "python3" else shutil.which(tool)
        dst = os.path.join(b, tool)
        if src and not os.path.exists(dst):
            os.symlink(src, dst)
    return b


def test_gcc_argument_lists():
    cases = [
        # flags, expected gcc line, expected stdout, produced file
        (["--target", "linux"], "gcc -O2 -DSTBTT_STATIC game.c -o game -l:libgc.a -lm -ldl -lpthread -lrt",
         "AOT compiled (linux) 'game.ol' -> 'game'\n", "game"),
        (["--target", "windows"],
         MINGW + " -O2 -D_WIN32_WINNT=0x0600 -DSTBTT_STATIC game.c -o game.exe -lm -luser32 -lgdi32 -lkernel32 -lwinmm -lws2_32 -lshell32 -static",
         "AOT compiled (windows) 'game.ol' -> 'game.exe'\n", "game.exe"),
        (["--target", "linux", "--freestanding"], "gcc -O2 -ffreestanding -nostdlib -mno-red-zone -c game.c -o game.o",
         "AOT compiled freestanding kernel object 'game.ol' -> 'game.o'\n", "game.o"),
        (["--target", "win", "--freestanding", "-o", "k.bin"],
         "gcc -O2 -ffreestanding -nostdlib -mno-red-zone -c game.c -o k.bin",
         "AOT compiled freestanding kernel object 'game.ol' -> 'k.bin'\n", "k.bin"),
        (["--target", "linux", "-o", "out/app"], "gcc -O2 -DSTBTT_STATIC game.c -o out/app -l:libgc.a -lm -ldl -lpthread -lrt",
         "AOT compiled (linux) 'game.ol' -> 'out/app'\n", "out/app"),
        (["--emit-c", "-o", "gen.c", "--target", "web"], None, "Generated C source: 'gen.c'\n", "gen.c"),
        (["--emit-c"], None, "Generated C source: 'game.c'\n", "game.c"),
    ]
    for flags, gcc_line, out, produced in cases:
        d = fresh("args")
        os.makedirs(os.path.join(d, "out"))
        with open(os.path.join(d, "game.ol"), "w") as f:
            f.write(PROGRAM)
        b = fake_bin(d, ["gcc", MINGW])
        status, o, e = run(["compile", "game.ol"] + flags, d, [b, bare_path(d)], {"FAKE_LOG": os.path.join(d, "log")})
        label = f"compile {' '.join(flags)}"
        check(label, status == 0 and o == out and e == "", f"status {status} out {o!r} err {e!r}")
        check(label + " gcc", log_lines(d) == ([gcc_line] if gcc_line else []), log_lines(d))
        check(label + " output", os.path.exists(os.path.join(d, produced)), produced)
        check(label + " C beside the input", os.path.exists(os.path.join(d, "gen.c" if "gen.c" in flags else "game.c")))
        font = os.path.join(d, "assets", "fonts", "inter.ttf")
        # A Windows build, hosted or not, gets the font beside it.
        windows = "--emit-c" not in flags and ("windows" in flags or "win" in flags)
        check(label + " font asset", os.path.exists(font) == windows, font)
        check(label + " no build file left", not [n for n in os.listdir(d) if ".build-" in n], os.listdir(d))


def test_font_asset_written_once():
    d = fresh("font")
    with open(os.path.join(d, "game.ol"), "w") as f:
        f.write(PROGRAM)
    b = fake_bin(d, [MINGW])
    env = {"FAKE_LOG": os.path.join(d, "log")}
    run(["compile", "game.ol", "--target", "windows"], d, [b, bare_path(d)], env)
    font = os.path.join(d, "assets", "fonts", "inter.ttf")
    check("font size", os.path.getsize(font) > 100000, os.path.getsize(font))
    with open(font, "wb") as f:
        f.write(b"kept")
    run(["compile", "game.ol", "--target", "windows"], d, [b, bare_path(d)], env)
    with open(font, "rb") as f:
        check("font left alone", f.read() == b"kept")


def test_gcc_failures():
    d = fresh("fail")
    with open(os.path.join(d, "game.ol"), "w") as f:
        f.write(PROGRAM)
    b = fake_bin(d, ["gcc"])
    junk = os.path.join(d, "junk")
    with open(junk, "wb") as f:
        f.write(b"bad \xff\xfe byte\n" + b"x" * (3 * 1024 * 1024))
    status, o, e = run(["compile", "game.ol", "--target", "linux"], d, [b, bare_path(d)],
                       {"FAKE_LOG": os.path.join(d, "log"), "FAKE_STATUS": "1", "FAKE_STDERR_FILE": junk})
    check("gcc status 1", status == 1 and o == "", f"{status} {o!r}")
    check("gcc message", e.startswith("AOT Native compilation error: C compilation with gcc failed with exit status: "
                                      "exit code: 1\nbad \ufffd\ufffd byte\nxxx"), e[:200])
    check("gcc message whole", len(e) > 3 * 1024 * 1024, len(e))
    # No gcc at all.
    status, o, e = run(["compile", "game.ol", "--target", "linux"], d, [bare_path(d)], {"FAKE_LOG": os.path.join(d, "log")})
    check("missing gcc", status == 1 and e == "AOT Native compilation error: Failed to invoke 'gcc'. Ensure gcc or clang "
                                               "is installed in PATH: No such file or directory\n", e)


def test_web():
    d = fresh("web")
    with open(os.path.join(d, "game.ol"), "w") as f:
        f.write(PROGRAM)
    b = fake_bin(d, ["emcc"])
    env = {"FAKE_LOG": os.path.join(d, "log")}
    status, o, e = run(["compile", "game.ol", "--target", "web"], d, [b, bare_path(d)], env)
    check("emcc page", status == 0 and o == "AOT compiled (web) 'game.ol' -> 'game.html'\n", o + e)
    check("emcc args", log_lines(d) == ["emcc -O2 game.c -s WASM=1 -s ALLOW_MEMORY_GROWTH=1 -s "
                                        "EXPORTED_RUNTIME_METHODS=['ccall','cwrap'] -o game.html"], log_lines(d))
    # Failing or missing emcc: the web project instead, silently.
    for extra, path in (({"FAKE_STATUS": "2"}, [b, bare_path(d)]), ({}, [bare_path(d)])):
        shutil.rmtree(os.path.join(d, "game_web"), ignore_errors=True)
        status, o, e = run(["compile", "game.ol", "--target", "web"], d, path, dict(env, **extra))
        check("web fallback", status == 0 and o == "AOT compiled (web) 'game.ol' -> './game_web'\n", o + e)
        check("web fallback files", sorted(os.listdir(os.path.join(d, "game_web"))) ==
              ["build_web.bat", "build_web.sh", "index.html", "main.c"])


def test_files_named_like_flags():
    """A source named like a flag ("-x.ol", given after "--") gives C and
    output files named so too; gcc and emcc get them as "./-x.c", which they
    cannot take for options, for every target and output."""
    libs = " -l:libgc.a -lm -ldl -lpthread -lrt"
    cases = [
        ([], "gcc -O2 -DSTBTT_STATIC ./-x.c -o -x" + libs),
        (["--target", "windows"], MINGW + " -O2 -D_WIN32_WINNT=0x0600 -DSTBTT_STATIC ./-x.c -o -x.exe -lm -luser32 -lgdi32 -lkernel32 "
         "-lwinmm -lws2_32 -lshell32 -static"),
        (["--freestanding"], "gcc -O2 -ffreestanding -nostdlib -mno-red-zone -c ./-x.c -o -x.o"),
        (["-o", "-dir/app"], "gcc -O2 -DSTBTT_STATIC ./-x.c -o ./-dir/app" + libs),
        (["--target", "web"], "emcc -O2 ./-x.c -s WASM=1 -s ALLOW_MEMORY_GROWTH=1 -s "
         "EXPORTED_RUNTIME_METHODS=['ccall','cwrap'] -o ./-x.html"),
    ]
    for flags, line in cases:
        d = fresh("flag_named")
        os.makedirs(os.path.join(d, "-dir"))
        with open(os.path.join(d, "-x.ol"), "w") as f:
            f.write(PROGRAM)
        b = fake_bin(d, ["gcc", MINGW, "emcc"])
        status, o, e = run(["compile", "--target", "linux"] + flags + ["--", "-x.ol"], d, [b, bare_path(d)],
                           {"FAKE_LOG": os.path.join(d, "log")})
        label = "flag-named " + " ".join(flags)
        check(label, status == 0 and e == "", o + e)
        check(label + " argument line", log_lines(d) == [line], log_lines(d))
    # A bundle builds its executable the same way.
    d = fresh("flag_named_bundle")
    with open(os.path.join(d, "-x.ol"), "w") as f:
        f.write(PROGRAM)
    b = fake_bin(d, ["gcc"])
    status, o, e = run(["package", "--target", "linux", "--", "-x.ol"], d, [b, bare_path(d)],
                       {"FAKE_LOG": os.path.join(d, "log")})
    check("flag-named bundle", status == 0 and log_lines(d)[:1] and log_lines(d)[0].startswith("gcc -O2 -DSTBTT_STATIC ./-x.c -o "),
          (o + e, log_lines(d)))
    # Words after the file that the command cannot use are refused before anything is built.
    for args, word in ((["compile", "--", "-x.ol", "--emit-c"], "--emit-c"),
                       (["package", "--", "-x.ol", "--target", "linux"], "--target")):
        if os.path.exists(os.path.join(d, "log")):
            os.remove(os.path.join(d, "log"))
        status, o, e = run(args, d, [b, bare_path(d)], {"FAKE_LOG": os.path.join(d, "log")})
        check("surplus " + word, status == 1 and o == "" and
              e == f"Error: Unknown argument '{word}' for '{args[0]}'\n" and log_lines(d) == [], (status, o, e))


def test_refuses_to_overwrite_the_input():
    d = fresh("self")
    for name in ("game", "x.c"):
        with open(os.path.join(d, name), "w") as f:
            f.write(PROGRAM)
    b = fake_bin(d, ["gcc"])
    env = {"FAKE_LOG": os.path.join(d, "log")}
    cases = [
        (["compile", "game", "--target", "linux"], "The output file 'game' would overwrite the input file"),
        (["compile", "x.c", "--emit-c"], "The C file 'x.c' would overwrite the input file"),
        (["compile", "game", "--emit-c", "-o", "game"], "The C file 'game' would overwrite the input file"),
    ]
    for args, message in cases:
        status, o, e = run(args, d, [b, bare_path(d)], env)
        check("refuse " + " ".join(args), status == 1 and e == "AOT Native compilation error: " + message + "\n", e)
    with open(os.path.join(d, "x.c")) as f:
        check("input kept", f.read() == PROGRAM)
    # A type error writes no C file.
    with open(os.path.join(d, "bad.ol"), "w") as f:
        f.write("fn main() -> Int:\n    return \"x\"\n")
    status, o, e = run(["compile", "bad.ol", "--emit-c"], d, [b, bare_path(d)], env)
    check("type error", status == 1 and e.startswith("AOT Native compilation error: Type error at "), e)
    check("no C file", not os.path.exists(os.path.join(d, "bad.c")))


def test_run_route():
    d = fresh("route")
    b = fake_bin(d, ["gcc"])
    bare_path(d)
    env = {"FAKE_LOG": os.path.join(d, "log")}
    # On Linux the native program opens no window, so a source that mentions
    # "gui" or "game" (here only in comments) runs on the machine: no C
    # compiler is started and nothing is written beside it.
    for name, comment in (("g.ol", "# a game"), ("style.ol", "# see the style guide")):
        with open(os.path.join(d, name), "w") as f:
            f.write(comment + "\nfn main() -> Int:\n    print(1.0)\n    return 3\n")
        before = sorted(os.listdir(d))
        status, o, e = run(["run", name], d, [b, bare_path(d)], env)
        check("route " + name, (status, o, e) == (3, "1\n", ""), (status, o, e))
        check("route " + name + " no gcc", log_lines(d) == [], log_lines(d))
        check("route " + name + " nothing written", sorted(os.listdir(d)) == before, os.listdir(d))
    # -n with a failing build: reported, the machine not tried.
    status, o, e = run(["run", "-n", "g.ol"], d, [b, bare_path(d)], dict(env, FAKE_STATUS="1"))
    check("-n failing build", status == 1 and o == "" and
          e == "Native compile error: C compilation with gcc failed with exit status: exit code: 1\n\n", (status, o, e))
    check("-n builds", log_lines(d) == ["gcc -O2 -DSTBTT_STATIC g.c -o g -l:libgc.a -lm -ldl -lpthread -lrt"], log_lines(d))
    # A built program that cannot be started (the fake writes a text file).
    status, o, e = run(["run", "--native", "g.ol"], d, [b, bare_path(d)], env)
    check("unstartable, -n", status == 1 and e.startswith("Failed to run native binary: "), (status, o, e))
    # The real compiler: the program runs natively (1.0 prints as 1.0).
    status, o, e = run(["run", "-n", "g.ol"], d)
    check("native run", (status, o, e) == (3, "1.0\n", ""), (status, o, e))


def test_cross_compiler_missing():
    """Without the mingw-w64 cross compiler a Windows build fails at once,
    before anything is written; C alone and bare-metal objects need none."""
    d = fresh("nomingw")
    with open(os.path.join(d, "game.ol"), "w") as f:
        f.write(PROGRAM)
    b = fake_bin(d, ["gcc"])
    env = {"FAKE_LOG": os.path.join(d, "log")}
    message = ("Native compile error: the windows target needs a Windows host or the mingw-w64 cross compiler "
               "(x86_64-w64-mingw32-gcc)\n")
    for args, prefix in ((["compile", "game.ol", "--target", "windows"], "AOT Native compilation error: "),
                         (["package", "game.ol", "--target", "win64"], "Packaging error: ")):
        status, o, e = run(args, d, [b, bare_path(d)], env)
        check("no mingw " + args[0], (status, o, e) == (1, "", prefix + message), (status, o, e))
        check("no mingw " + args[0] + " writes nothing", sorted(os.listdir(d)) == ["barebin", "fakebin", "game.ol"],
              os.listdir(d))
    for flags, produced in ((["--emit-c"], "game.c"), (["--freestanding"], "game.o")):
        status, o, e = run(["compile", "game.ol", "--target", "windows"] + flags, d, [b, bare_path(d)], env)
        check("no mingw needed " + flags[0], status == 0 and os.path.exists(os.path.join(d, produced)), o + e)


def test_collector_missing():
    """Without the collector's static library (libgc-dev) a hosted Linux build
    fails at once with one line naming the package, before anything is
    written; C alone, bare-metal objects and Windows programs need none."""
    d = fresh("nolibgc")
    with open(os.path.join(d, "game.ol"), "w") as f:
        f.write(PROGRAM)
    b = fake_bin(d, ["gcc", MINGW])
    env = {"FAKE_LOG": os.path.join(d, "log"), "FAKE_NO_LIBRARY": "1"}
    message = "native programs need the garbage collector's library (libgc.a): install the Debian package libgc-dev\n"
    for args, prefix in ((["compile", "game.ol", "--target", "linux"], "AOT Native compilation error: "),
                         (["run", "-n", "game.ol"], "Native compile error: "),
                         (["package", "game.ol", "--target", "linux"], "Packaging error: ")):
        status, o, e = run(args, d, [b, bare_path(d)], env)
        check("no libgc " + " ".join(args), (status, o, e) == (1, "", prefix + message), (status, o, e))
        check("no libgc " + args[0] + " writes nothing",
              sorted(os.listdir(d)) == ["barebin", "fakebin", "game.ol"], os.listdir(d))
    for flags, produced in ((["--emit-c"], "game.c"), (["--freestanding"], "game.o"),
                            (["--target", "windows"], "game.exe")):
        status, o, e = run(["compile", "game.ol"] + flags, d, [b, bare_path(d)], env)
        check("no libgc needed " + flags[-1], status == 0 and os.path.exists(os.path.join(d, produced)), o + e)


def test_never_replaces_user_files():
    d = fresh("userfiles")
    b = fake_bin(d, ["gcc", "emcc"])
    env = {"FAKE_LOG": os.path.join(d, "log")}
    path = [b, bare_path(d)]
    with open(os.path.join(d, "main.ol"), "w") as f:
        f.write(PROGRAM)
    os.makedirs(os.path.join(d, "web"))
    with open(os.path.join(d, "web", "main.c"), "w") as f:
        f.write(PROGRAM)
    # A bundle file at the input's own name: refused before anything is written.
    cases = [
        (["package", "main.ol", "--target", "linux", "-o", ".", "--app-name", "main.ol"], "./main.ol"),
        (["package", "web/main.c", "--target", "web", "-o", "web"], "web/main.c"),
    ]
    for args, clash in cases:
        before = sorted(os.listdir(d))
        status, o, e = run(args, d, path, env)
        check("bundle over input " + " ".join(args), (status, o) == (1, "") and
              e == f"Packaging error: the bundle file '{clash}' would overwrite the input file\n", e)
        check("bundle over input, nothing written", sorted(os.listdir(d)) == before, os.listdir(d))
    for name, text in (("main.ol", PROGRAM), ("web/main.c", PROGRAM)):
        with open(os.path.join(d, name)) as f:
            check("input kept " + name, f.read() == text)
    # A C file a person wrote is never replaced; one the generator wrote is.
    hand = "#include <stdio.h>\nint main(void) { return 0; }\n"
    for target in ("linux", "web"):
        with open(os.path.join(d, "main.c"), "w") as f:
            f.write(hand)
        # The advice is what works for the command: -o where it names the C
        # file's place, else moving the file or renaming the program.
        beside = "move or rename it, or rename the program (its C file is written beside it, named like it)"
        elsewhere = "move it or choose another output with -o"
        for args, advice in ((["compile", "main.ol", "--target", target], beside),
                             (["compile", "main.ol", "--target", target, "-o", "elsewhere"], beside),
                             (["compile", "main.ol", "--target", target, "--emit-c"], elsewhere),
                             (["compile", "main.ol", "--target", target, "--emit-c", "-o", "main.c"], elsewhere),
                             (["run", "-n", "main.ol"], beside),
                             (["package", "main.ol", "--target", target, "-o", "."], elsewhere)):
            status, o, e = run(args, d, path, env)
            prefix, shown = {"compile": ("AOT Native compilation error: ", "main.c"),
                             "run": ("Native compile error: ", "main.c"),
                             "package": ("Packaging error: ", "./main.c")}[args[0]]
            expected = prefix + f"The C file '{shown}' exists and was not written by orlith; {advice}\n"
            check("hand-written C " + " ".join(args), (status, o, e) == (1, "", expected), (status, e))
            with open(os.path.join(d, "main.c")) as f:
                check("hand-written C kept " + " ".join(args), f.read() == hand)
    os.remove(os.path.join(d, "main.c"))
    for _ in range(2):
        status, o, e = run(["compile", "main.ol", "--emit-c"], d, path, env)
        check("generated C replaced", status == 0, e)
    status, o, e = run(["compile", "main.ol", "--emit-c", "--freestanding"], d, path, env)
    check("freestanding C replaces generated C", status == 0, e)
    status, o, e = run(["compile", "main.ol", "--emit-c"], d, path, env)
    check("generated C replaces freestanding C", status == 0, e)
    # A link at an output's name is replaced; the file it names stays as it was.
    victim = os.path.join(d, "victim.txt")
    outputs = {
        "compile": ["main.c", "main"],
        "web": ["w/main.c", "w/index.html", "w/build_web.sh", "w/build_web.bat"],
        "android": ["a/jni/main.c", "a/AndroidManifest.xml", "a/build_android.sh"],
        "linux": ["l/main.c", "l/app"],
    }
    commands = {
        "compile": ["compile", "main.ol", "--target", "linux"],
        "web": ["package", "main.ol", "--target", "web", "-o", "w"],
        "android": ["package", "main.ol", "--target", "android", "-o", "a"],
        "linux": ["package", "main.ol", "--target", "linux", "-o", "l", "--app-name", "app"],
    }
    for kind, names in outputs.items():
        for name in names:
            with open(victim, "w") as f:
                f.write("victim\n")
            target = os.path.join(d, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if os.path.lexists(target):
                os.remove(target)
            os.symlink(victim, target)
            status, o, e = run(commands[kind], d, path, env)
            check(f"link at {name}", status == 0, e)
            check(f"link at {name} replaced", not os.path.islink(target) and os.path.isfile(target), name)
            with open(victim) as f:
                check(f"link at {name}: its target untouched", f.read() == "victim\n")
    check("program copy executable", os.access(os.path.join(d, "l", "app"), os.X_OK))
    check("program executable", os.access(os.path.join(d, "main"), os.X_OK))


def test_package():
    d = fresh("pkg")
    os.makedirs(os.path.join(d, "src"))
    with open(os.path.join(d, "src", "My-Game.ol"), "w") as f:
        f.write(PROGRAM)
    b = fake_bin(d, ["gcc", MINGW])
    env = {"FAKE_LOG": os.path.join(d, "log")}
    status, o, e = run(["package", "src/My-Game.ol", "--app-name", "Fancy App"], d, [b, bare_path(d)], env)
    check("android", status == 0 and o == "Packaged (android) bundle: 'src/My-Game_android_bundle'\n", o + e)
    bundle = os.path.join(d, "src", "My-Game_android_bundle")
    with open(os.path.join(bundle, "AndroidManifest.xml")) as f:
        check("package id", '    package="org.orlith.my_game"\n' in f.read())
    for xml in ("AndroidManifest.xml", "res/values/strings.xml"):
        p = subprocess.run(["xmllint", "--noout", os.path.join(bundle, xml)], capture_output=True)
        check("xmllint " + xml, p.returncode == 0, p.stderr)
    for script in ("build_android.sh",):
        check("bash -n", subprocess.run(["bash", "-n", os.path.join(bundle, script)]).returncode == 0)
    p = subprocess.run(["bash", "build_android.sh"], cwd=bundle, capture_output=True, text=True,
                       env={"PATH": os.environ["PATH"]})
    check("android script without NDK", p.returncode == 0 and "WARNING: ANDROID_NDK_HOME" in p.stdout, p.stdout)
    ndk = os.path.join(d, "ndk")
    os.makedirs(ndk)
    shutil.copy(os.path.join(b, "gcc"), os.path.join(ndk, "ndk-build"))
    p = subprocess.run(["bash", "build_android.sh"], cwd=bundle, capture_output=True, text=True,
                       env={"PATH": os.environ["PATH"], "ANDROID_NDK_HOME": ndk, "FAKE_LOG": os.path.join(d, "ndklog")})
    with open(os.path.join(d, "ndklog")) as f:
        check("ndk-build called", f.read() == "ndk-build -C jni\n")
    # The manifest names the application; an explicit name wins.
    with open(os.path.join(d, "orlith.toml"), "w") as f:
        f.write('[package]\nname = "from-manifest"\nversion = "0.1.0"\nentrypoint = "src/My-Game.ol"\n')
    with open(os.path.join(d, "src", "orlith.toml"), "w") as f:
        f.write('[package]\nname = "from <manifest>"\nversion = "0.1.0"\nentrypoint = "My-Game.ol"\n')
    status, o, e = run(["package", "src/My-Game.ol", "--target", "web", "-o", "webout"], d, [b, bare_path(d)], env)
    check("web", status == 0 and o == "Packaged (web) bundle: 'webout'\n", o + e)
    with open(os.path.join(d, "webout", "index.html")) as f:
        page = f.read()
    check("title from manifest", "<title>from &lt;manifest&gt;</title>" in page, page[:400])

    class Strict(html.parser.HTMLParser):
        def __init__(self):
            super().__init__()
            self.tags = []

        def handle_starttag(self, tag, attrs):
            self.tags.append(tag)
    parser = Strict()
    parser.feed(page)
    check("html parses", parser.tags.count("script") == 2 and "canvas" in parser.tags, parser.tags)
    webout = os.path.join(d, "webout")
    check("bash -n web", subprocess.run(["bash", "-n", os.path.join(webout, "build_web.sh")]).returncode == 0)
    p = subprocess.run(["bash", "build_web.sh"], cwd=webout, capture_output=True, text=True,
                       env={"PATH": bare_path(d)})
    check("web script without emcc", p.returncode == 1 and "ERROR: 'emcc' compiler not found" in p.stdout, p.stdout)
    p = subprocess.run(["bash", "build_web.sh"], cwd=webout, capture_output=True, text=True,
                       env={"PATH": os.pathsep.join([fake_bin(d, ["emcc"]), bare_path(d)]),
                            "FAKE_LOG": os.path.join(d, "emcclog")})
    with open(os.path.join(d, "emcclog")) as f:
        check("web script emcc", f.read() == "emcc main.c -O2 -s WASM=1 -s ALLOW_MEMORY_GROWTH=1 -s USE_GLFW=0 -s "
                                             "EXPORTED_RUNTIME_METHODS=['ccall','cwrap'] -o main.js\n")
    if shutil.which("wine"):
        # The .bat scripts under wine's cmd (wine's "where" always succeeds, so
        # the web script goes on to emcc: here a batch file that logs its arguments).
        wenv = dict(os.environ, WINEPREFIX=os.path.join(WORK, "wineprefix"), WINEDEBUG="-all")
        wenv.pop("ANDROID_NDK_HOME", None)
        p = subprocess.run(["wine", "cmd", "/c", "build_android.bat"], cwd=bundle, env=wenv, capture_output=True,
                           timeout=600)
        check("android bat", p.returncode == 0 and b"WARNING: ANDROID_NDK_HOME" in p.stdout, p.stdout)
        with open(os.path.join(webout, "emcc.bat"), "w", newline="") as f:
            f.write("@echo off\r\necho emcc %* > emcc_args.txt\r\nexit /b 0\r\n")
        p = subprocess.run(["wine", "cmd", "/c", "build_web.bat"], cwd=webout, env=wenv, capture_output=True,
                           timeout=600)
        with open(os.path.join(webout, "emcc_args.txt")) as f:
            check("web bat", f.read().strip() == "emcc main.c -O2 -s WASM=1 -s ALLOW_MEMORY_GROWTH=1 -s USE_GLFW=0 -s "
                                                 "EXPORTED_RUNTIME_METHODS=\"['ccall','cwrap']\" -o main.js")
    # Windows and Linux bundles hold the executable under the app name.
    status, o, e = run(["package", "src/My-Game.ol", "--target", "windows", "--app-name", "a/b"], d,
                       [b, bare_path(d)], env)
    check("windows bundle", status == 0 and o == "Packaged (windows) bundle: 'src/My-Game_windows_bundle/a_b.exe'\n",
          o + e)
    check("windows build beside", os.path.exists(os.path.join(d, "src", "My-Game.exe")))
    status, o, e = run(["package", "src/My-Game.ol", "--target", "linux"], d, [b, bare_path(d)], env)
    check("linux bundle", status == 0 and
          o == "Packaged (linux) bundle: 'src/My-Game_linux_bundle/from _manifest_'\n", o + e)
    status, o, e = run(["package", "src/My-Game.ol", "--target", "linux", "--app-name", ".."], d, [b, bare_path(d)], env)
    check("app name refused", status == 1 and e == "Packaging error: Invalid application name '..' for a file name\n", e)


def test_real_freestanding_object():
    d = fresh("kernel")
    with open(os.path.join(d, "k.ol"), "w") as f:
        f.write("fn kernel_main():\n    let x = 6 * 7\n    print(x)\n")
    status, o, e = run(["compile", "k.ol", "--freestanding", "--target", "linux"], d)
    check("freestanding object", status == 0 and os.path.exists(os.path.join(d, "k.o")), o + e)


# Kernels the machine also runs: each is built as a bare-metal object, linked
# with a host program that runs it against an emulated serial port (x86-64
# Linux only: see harness/freestanding_host.c), and its output compared with
# `orlith run`. A kernel ends an uncaught failure with "Uncaught Exception: "
# and the machine's message on the port, and the host program with status 1.
KERNELS = [
    ("texts", """
fn label(n: Int) -> String:
    return "n=" + json_stringify_int(n)

fn unused(s: String) -> String:
    return s + "?"

fn main() -> Int:
    let line = label(0) + " " + label(-12)
    print(line, label(9223372036854775807))
    let s = "a"
    for i in range(4):
        s = s + json_stringify_int(i)
    let kept = s
    s = s + "!"
    print(s, kept, len(s), kept + "?", s == kept + "!")
    print(json_stringify_str("q\\"\\\\\\n\\t"), json_stringify_bool(false), "" + "" == "")
    for ch in "h\u00e9!":
        print(ch)
    let word = "w\u00e9rd"
    print(word[1], word[3], len(word))
    return 0
"""),
    ("lists", """
fn make(n: Int) -> List[Int]:
    return [n, n + 1, n + 2]

fn main() -> Int:
    let a = make(1)
    let b = make(10)
    b[0] = 0
    print(a, b, a[2] + b[1])
    let names = ["x", "y" + "z"]
    names[0] = names[1] + "!"
    print(names, len(names), names[0])
    for n in names:
        print(n)
    print(range(5), range(10, 0, -4), array_new(2, false), array_new(3, "s"))
    let total = 0
    for i in range(1, 101):
        total = total + i
    for i in range(3, 0, -1):
        total = total * 2 + i
    print(total)
    return 0
"""),
    ("failures", """
fn main() -> Int:
    try:
        assert_eq(1 + 1, 3, "sum")
    catch e:
        print(e)
    try:
        assert_ne("a", "a")
    catch e:
        print(e)
    try:
        assert(1 > 2)
    catch e:
        print(e)
    try:
        print("abc"[3])
    catch e:
        print(e)
    try:
        let r = range(0, 5, 0)
        print(len(r))
    catch e:
        print(e)
    try:
        throw "thrown " + json_stringify_int(7)
    catch e:
        print(e)
    let xs = [1, 2, 3]
    try:
        print(xs[3])
    catch e:
        print(e)
    try:
        xs[-1] = 5
    catch e:
        print(e)
    let zero = 0
    try:
        print(7 / zero)
    catch e:
        print(e)
    try:
        print(7 % zero)
    catch e:
        print(e)
    let big = 9223372036854775807
    print(big + 1, -(big + 1), (big + 1) / -1, -7 % 3, 7 % -1, big * 3)
    print(math_floor(-1.5) == -2.0, math_ceil(1.2) == 2.0, math_round(-2.5) == -3.0, math_round(0.49999999999999994) == 0.0)
    print(fs_read_to_string("none") == "", fs_file_size("none"), fs_write_to_string("no/such/dir/x", "x"), fs_is_file("none"))
    panic("stop " + "here")
    return 0
"""),
    ("structs and globals", """
struct Task:
    name: String
    ids: List[Int]
    tags: List[String]
    done: Bool

let registry = ["boot", "mem"]

fn names(n: Int) -> List[String]:
    let out = array_new(n, "")
    for i in range(n):
        out[i] = "t" + json_stringify_int(i)
    return out

fn main() -> Int:
    let t = Task("a", [1, 2], names(2), false)
    print(t)
    t.done = true
    print(t.done, t.tags[1], registry)
    registry[1] = registry[0] + "!"
    for r in registry:
        print(r)
    return 0
"""),
    ("call depth", """
fn down(n: Int) -> Int:
    if n == 0:
        return 0
    return 1 + down(n - 1)

fn guarded(n: Int) -> Int:
    try:
        return down(n)
    catch e:
        print("inner", e)
    return -1

fn note(s: String):
    if s == "":
        return
    print(s)

fn main() -> Int:
    print(down(1000), guarded(1021), guarded(1022))
    try:
        print(down(5000))
    catch e:
        print(e)
    note("")
    note("after")
    print(down(1020))
    print(down(1021))
    return 0
"""),
    ("long append", """
fn main() -> Int:
    let s = ""
    for i in range(200000):
        s = s + "ab"
    print(len(s), s[399999])
    return 0
"""),
    # Texts made on every round that nothing keeps past it go back to the
    # pool: a text only measured, one a variable, a struct's field or a
    # list's slot holds until the next, one no name holds. 400,000 rounds
    # would take some 30 MiB kept; the pool has 1 MiB. A text grown at the
    # pool's end meanwhile grows there.
    ("texts given back", """
struct Named:
    name: String
    n: Int

fn main() -> Int:
    let total = 0
    let hits = 0
    let last = "start" + "!"
    let held = Named("a" + "b", 0)
    let names = array_new(3, "")
    let log = "log:"
    let i = 0
    while i < 400000:
        let t = "abc" + json_stringify_int(i)
        total = total + len(t)
        last = "r" + json_stringify_int(i)
        held = Named("k" + json_stringify_int(i), i)
        names[i % 3] = "n" + json_stringify_int(i)
        let hit = "q" + json_stringify_int(i) == "q399999"
        if hit:
            hits = hits + 1
        if i % 1000 == 0:
            log = log + json_stringify_int(i % 7)
        i = i + 1
    print(total, hits, last, held.name, held.n, names[0], names[1], names[2], len(names))
    print(len(log), log[4], log[5], log[10], log[403])
    return 0
"""),
    # Texts a round holds when `continue` or `break` leaves it go back to
    # the pool as they would at the round's end; so does each link of a
    # chain of sums.
    ("texts left by continue and break", """
fn main() -> Int:
    let total = 0
    let i = 0
    while i < 400000:
        i = i + 1
        let t = "abc" + json_stringify_int(i)
        let c = "x" + t + "y" + json_stringify_int(i % 10)
        total = total + len(c)
        if i % 2 == 0:
            continue
        for k in range(3):
            let inner = "in" + json_stringify_int(k)
            if len(inner) > 0:
                break
        total = total + len(t)
    print(total)
    return 0
"""),
]


def kernel_harness():
    """The folder of the host program that runs kernel objects, or None where
    its emulated serial port cannot work (it needs x86-64 Linux)."""
    import platform as host
    if host.machine() not in ("x86_64", "AMD64") or not sys.platform.startswith("linux"):
        print("note: the emulated serial port needs x86-64 Linux; kernels are not run")
        return None
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness")


def run_kernel(harness, d, obj, label):
    """Links a kernel object with the host program and runs it: (status, output), or None."""
    exe = os.path.join(d, os.path.splitext(obj)[0])
    linked = subprocess.run(["gcc", "-O2", "-I", harness, os.path.join(harness, "freestanding_host.c"), obj, "-o", exe],
                            cwd=d, capture_output=True, text=True, timeout=120)
    check(label + ": linked with the host program", linked.returncode == 0, linked.stderr[-800:])
    if linked.returncode != 0:
        return None
    ran = subprocess.run([exe], cwd=d, capture_output=True, stdin=subprocess.DEVNULL, timeout=60)
    return ran.returncode, ran.stdout.decode("utf-8", "replace")


def test_freestanding_kernels_as_on_the_vm():
    harness = kernel_harness()
    if harness is None:
        return
    d = fresh("kernels")
    for name, source in KERNELS:
        stem = name.replace(" ", "_")
        with open(os.path.join(d, stem + ".ol"), "w") as f:
            f.write(source)
        status, o, e = run(["compile", stem + ".ol", "--freestanding"], d)
        check(f"kernel {name}: built", status == 0, o + e)
        if status != 0:
            continue
        symbols = subprocess.run(["nm", "-u", stem + ".o"], cwd=d, capture_output=True, text=True, timeout=60).stdout
        check(f"kernel {name}: needs no symbol", symbols == "", symbols)
        ran = run_kernel(harness, d, stem + ".o", f"kernel {name}")
        if ran is None:
            continue
        vm_status, vm_out, vm_err = run(["run", stem + ".ol"], d)
        expected = vm_out
        if vm_status != 0:
            expected += "Uncaught Exception: " + vm_err.removeprefix("VM runtime error: ")
        check(f"kernel {name}: as on the machine", ran == (vm_status, expected),
              f"kernel {ran!r}\nmachine {(vm_status, expected)!r}")


def test_freestanding_pool():
    """Texts and lists a kernel makes come from a static pool: one used up
    throws "Out of memory", which a try catches as on the machine; a bigger
    pool is chosen with -DOL_HEAP_BYTES when the C is built."""
    harness = kernel_harness()
    if harness is None:
        return
    d = fresh("kernel_pool")
    with open(os.path.join(d, "pool.ol"), "w") as f:
        f.write("fn main() -> Int:\n    let n = 0\n    try:\n        for i in range(100):\n"
                "            let xs = array_new(10000, i)\n            n = n + 1\n    catch e:\n        print(e)\n"
                "    print(n)\n    return 0\n")
    status, o, e = run(["compile", "pool.ol", "--freestanding", "--emit-c"], d)
    check("pool: C written", status == 0, o + e)
    for defines, expected in (([], "Out of memory\n13\n"), (["-DOL_HEAP_BYTES=16777216"], "100\n")):
        built = subprocess.run(["gcc", "-O2", "-ffreestanding", "-nostdlib", "-mno-red-zone", "-c", *defines, "pool.c",
                                "-o", "pool.o"], cwd=d, capture_output=True, text=True, timeout=120)
        check(f"pool {defines}: built", built.returncode == 0, built.stderr[-800:])
        if built.returncode == 0:
            ran = run_kernel(harness, d, "pool.o", f"pool {defines}")
            check(f"pool {defines}", ran is None or ran == (0, expected), ran)


def test_users_own_c_functions():
    """An extern that is no C library function is the user's own C: --emit-c
    writes its declaration and the user links it; a build orlith links
    itself refuses it before writing any C."""
    d = fresh("own_c")
    with open(os.path.join(d, "app.ol"), "w") as f:
        f.write("extern fn scale(x: Int, by: Int) -> Int\nextern fn label(s: String) -> String\n"
                "print(scale(4, 3), label(\"x\"))\n")
    with open(os.path.join(d, "own.c"), "w") as f:
        f.write("#include <stdint.h>\nint64_t scale(int64_t x, int64_t by) { return x * by; }\n"
                "const char* label(const char* s) { (void)s; return \"own\"; }\n")
    status, o, e = run(["compile", "app.ol", "--emit-c", "-o", "app.c"], d)
    check("own C: --emit-c writes the declarations", status == 0 and "extern int64_t scale(int64_t ol_var_x, int64_t ol_var_by);"
          in open(os.path.join(d, "app.c")).read(), o + e)
    # Built as the C file's opening comment says, with the user's C beside it.
    opening = open(os.path.join(d, "app.c")).read().split("*/", 2)[1]
    check("own C: the opening comment says how to build", "gcc -O2 FILE.c -o FILE -l:libgc.a -lm -ldl -lpthread -lrt"
          in opening, opening)
    built = subprocess.run(["gcc", "-O2", "app.c", "own.c", "-o", "app", "-l:libgc.a", "-lm", "-ldl", "-lpthread",
                            "-lrt"], cwd=d, capture_output=True, timeout=300)
    check("own C: linked by hand", built.returncode == 0, built.stderr[-400:])
    ran = subprocess.run([os.path.join(d, "app")], cwd=d, capture_output=True, timeout=60)
    check("own C: runs", ran.stdout == b"12 own\n", ran)
    status, o, e = run(["compile", "app.ol", "--freestanding", "--emit-c", "-o", "bare.c"], d)
    check("own C: freestanding", status == 0, o + e)
    os.remove(os.path.join(d, "app.c"))
    status, o, e = run(["compile", "app.ol", "-o", "linked"], d)
    check("own C: refused where orlith links", status == 1 and e == (
        "AOT Native compilation error: 3:7: the extern function 'scale' is not part of the C "
        "runtime, so orlith cannot link a program that calls it; use --emit-c (or --freestanding) and link the C "
        "with your own code\n") and not os.path.exists(os.path.join(d, "app.c")), e)


def test_functions_kept_for_outside_c():
    """A function the program never runs is written for C of the user's own
    to call (an interrupt handler), in the bare-metal object and in --emit-c
    output; one C cannot take (a tuple's) is left out, with its users."""
    d = fresh("kept")
    with open(os.path.join(d, "k.ol"), "w") as f:
        f.write("fn isr_handler(n: Int) -> Int:\n    return n + 1\n\nfn pair() -> (Int, Int):\n    return (1, 2)\n\n"
                "fn uses_pair() -> Int:\n    let p = pair()\n    return 1\n\nfn kernel_main():\n    print(1)\n")
    status, o, e = run(["compile", "k.ol", "--freestanding", "--target", "linux"], d)
    check("kept: freestanding object", status == 0, o + e)
    symbols = subprocess.run(["nm", "k.o"], cwd=d, capture_output=True, text=True, timeout=60).stdout
    check("kept: the handler is in the object", re.search(r" T ol_fn_isr_handler$", symbols, re.M), symbols)
    check("kept: no tuple function", "ol_fn_pair" not in symbols and "ol_fn_uses_pair" not in symbols, symbols)
    # A user's C calls the handler in the bare-metal C it links itself.
    with open(os.path.join(d, "user.c"), "w") as f:
        f.write("#include <stdint.h>\nint64_t ol_fn_isr_handler(int64_t n);\n"
                "int64_t call_handler(void) { return ol_fn_isr_handler(41); }\n")
    linked = subprocess.run(["gcc", "-r", "-nostdlib", "k.o", "user.c", "-o", "both.o"], cwd=d, capture_output=True,
                            text=True, timeout=120)
    check("kept: the user's C links against it", linked.returncode == 0, linked.stderr[-400:])
    for flags, c_file in ((["--emit-c"], "k.c"), (["--freestanding", "--emit-c", "-o", "bare.c"], "bare.c")):
        status, o, e = run(["compile", "k.ol"] + flags, d)
        text = open(os.path.join(d, c_file)).read() if status == 0 else ""
        check(f"kept {' '.join(flags)}", status == 0 and re.search(r"^int64_t ol_fn_isr_handler\(int64_t ol_var_n[^;]*\{$",
                                                                  text, re.M) and "ol_fn_pair" not in text, o + e)


def test_windows_target_under_wine():
    """On Linux the Windows target uses the mingw-w64 cross compiler; the
    program runs under wine and prints what the Linux build prints."""
    if shutil.which(MINGW) is None or shutil.which("wine") is None:
        print("note: mingw-w64 or wine missing, the Windows target is not run")
        return
    d = fresh("windows")
    examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "examples")
    shutil.copy(os.path.join(examples, "hello.ol"), os.path.join(d, "hello.ol"))
    status, o, e = run(["compile", "hello.ol", "--target", "windows"], d)
    check("mingw build", status == 0 and o == "AOT compiled (windows) 'hello.ol' -> 'hello.exe'\n", o + e)
    env = dict(os.environ, WINEPREFIX=os.path.join(WORK, "wineprefix"), WINEDEBUG="-all")
    p = subprocess.run(["wine", "./hello.exe"], cwd=d, env=env, capture_output=True, timeout=600)
    check("wine output", p.returncode == 0 and p.stdout.decode().replace("\r\n", "\n") ==
          "Hello, Orlith!\nHello, Orlith!\n10! = 3628800\n", (p.returncode, p.stdout))
    check("font asset", os.path.getsize(os.path.join(d, "assets", "fonts", "inter.ttf")) > 100000)

    # Names, folder entries, arguments and environment values beyond ASCII
    # pass through the wide calls: the file on disk has the name written,
    # and what the program reads back is what it was given.
    with open(os.path.join(d, "names.ol"), "w", encoding="utf-8") as f:
        f.write(WIDE_NAMES_PROGRAM)
    status, o, e = run(["compile", "names.ol", "--target", "windows"], d)
    check("mingw build of names", status == 0, o + e)
    env = dict(env, LC_ALL="C.UTF-8", OL_GREEK="\u03c9\u03bc\u03ad\u03b3\u03b1")
    p = subprocess.run(["wine", "./names.exe", "\u00fc-\u20ac"], cwd=d, env=env, capture_output=True, timeout=600)
    check("wide names under wine", p.returncode == 0 and p.stdout.decode("utf-8", "replace").replace("\r\n", "\n") ==
          "true \u03c9\u03bc\u03ad\u03b3\u03b1 10\ntrue [\u03b5]\ntrue 2 \u03c9\u03bc\u03ad\u03b3\u03b1\n"
          "\u03c9\u03bc\u03ad\u03b3\u03b1 true \u03c9 0\n\u00fc-\u20ac\n", (p.returncode, p.stdout, p.stderr))
    on_disk = os.path.join(d, "\u03b4", "\u03c9-caf\u00e9.txt")
    check("wide name on disk", os.path.isfile(on_disk) and
          open(on_disk, encoding="utf-8").read() == "\u03c9\u03bc\u03ad\u03b3\u03b1", os.listdir(d))


WIDE_NAMES_PROGRAM = """fn main() -> Int:
    let name = "\u03b4/\u03c9-caf\u00e9.txt"
    print(fs_write_to_string("\u03c9.txt", "\u03c9\u03bc\u03ad\u03b3\u03b1"), fs_read_to_string("\u03c9.txt"), fs_file_size("\u03c9.txt"))
    print(fs_create_dir("\u03b4/\u03b5"), fs_list_dir("\u03b4"))
    print(fs_move_file("\u03c9.txt", name), len(fs_list_dir("\u03b4")), fs_read_to_string(name))
    print(os_get_env("OL_GREEK"), os_set_env("OL_\u03a9", "\u03c9"), os_get_env("OL_\u03a9"), os_exec("if \\"%OL_\u03a9%\\"==\\"\u03c9\\" (exit 0) else (exit 5)"))
    let args = os_get_args()
    print(args[1])
    return 0
"""


# A compiler driver that stalls, with a linker of its own (as gcc has
# collect2 and ld) that writes the output only when told to ("STARTED.go"),
# and notes a signal it hears ("STARTED.heard": the last resort, SIGKILL,
# leaves no note).
STALLING_GCC = r"""#!/usr/bin/env python3
import os, subprocess, sys, time
out = sys.argv[sys.argv.index("-o") + 1]
with open(out, "w") as f:
    f.write("partial")
started = os.environ["STARTED"]
linker = subprocess.Popen([sys.executable, "-c",
                           "import os, signal, sys, time\n"
                           "def heard(number, frame):\n"
                           "    open(sys.argv[1] + '.heard', 'w').write(str(number))\n"
                           "    os._exit(0)\n"
                           "for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):\n"
                           "    signal.signal(number, heard)\n"
                           "open(sys.argv[1] + '.ready', 'w').close()\n"
                           "while not os.path.exists(sys.argv[1] + '.go'):\n"
                           "    time.sleep(0.02)\n"
                           "open(sys.argv[2], 'w').write('late')\n",
                           started, out])
while not os.path.exists(started + ".ready"):
    time.sleep(0.02)
with open(os.environ["STARTED"] + ".tmp", "w") as f:
    f.write("%d %d" % (os.getpid(), linker.pid))
os.rename(os.environ["STARTED"] + ".tmp", os.environ["STARTED"])
time.sleep(600)
"""


def running(pid):
    """Whether the process runs: gone, or ended but not reaped (an orphan
    whose new parent does not reap it), counts as not running."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            text = f.read()
    except OSError:
        return False
    return text[text.rindex(")") + 2] not in "ZX"


def test_output_files():
    """A device, FIFO or socket at the output name (or a link to one) is
    written through; missing folders above the output are made; an
    interrupted build leaves no hidden build file and no compiler running."""
    import signal
    import threading
    import time
    d = fresh("outputs")
    b = fake_bin(d, ["gcc"])
    env = {"FAKE_LOG": os.path.join(d, "log")}
    path = [b, bare_path(d)]
    with open(os.path.join(d, "main.ol"), "w") as f:
        f.write(PROGRAM)

    def through_fifo(args, fifo):
        received = []
        reader = threading.Thread(target=lambda: received.append(open(fifo, "rb").read()))
        reader.start()
        status, o, e = run(args, d, path, env)
        reader.join()
        return status, e, received[0]

    fifo = os.path.join(d, "out.fifo")
    os.mkfifo(fifo)
    status, e, got = through_fifo(["compile", "main.ol", "-o", "out.fifo"], fifo)
    check("program through a FIFO", status == 0 and got == b"built by gcc\n", (status, e, got))
    os.symlink("out.fifo", os.path.join(d, "to_fifo"))
    status, e, got = through_fifo(["compile", "main.ol", "--emit-c", "-o", "to_fifo"], fifo)
    check("C through a link to a FIFO", status == 0 and got.startswith(b"/* Generated by Orlith"), (status, e, got[:60]))
    check("FIFO and link stay", stat.S_ISFIFO(os.lstat(fifo).st_mode) and os.path.islink(os.path.join(d, "to_fifo")))

    if hasattr(os, "geteuid") and os.geteuid() == 0:
        device = os.path.join(d, "null")
        os.mknod(device, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        os.symlink("null", os.path.join(d, "to_null"))
        for name in ("null", "to_null"):
            status, o, e = run(["compile", "main.ol", "-o", name], d, path, env)
            check("program to a device " + name, status == 0 and e == "", e)
            status, o, e = run(["compile", "main.ol", "--emit-c", "-o", name], d, path, env)
            check("C to a device " + name, status == 0 and e == "", e)
        check("device stays a device", stat.S_ISCHR(os.lstat(device).st_mode))
        check("link to the device stays", os.readlink(os.path.join(d, "to_null")) == "null")
    else:
        print("note: not root, the device-node case is not run")

    # The C alone goes to standard output, a pipe or a file; the status line to standard error.
    status, o, e = run(["compile", "main.ol", "--emit-c", "-o", "/dev/stdout"], d, path, env)
    check("C to standard output", status == 0 and o.startswith("/* Generated by Orlith") and o.endswith("}\n") and
          "Generated C source" not in o and e == "Generated C source: '/dev/stdout'\n", (status, e, o[-60:]))
    with open(os.path.join(d, "piped.c"), "wb") as sent:
        done = subprocess.run([ORLITH, "compile", "main.ol", "--emit-c", "-o", "/dev/stdout"], cwd=d,
                              env=dict(os.environ, PATH=os.pathsep.join(path), **env), stdout=sent,
                              stderr=subprocess.PIPE, timeout=300)
    piped = open(os.path.join(d, "piped.c")).read()
    check("C sent to a file through standard output", done.returncode == 0 and piped.endswith("}\n") and
          "Generated C source" not in piped and done.stderr == b"Generated C source: '/dev/stdout'\n",
          (done.stderr, piped[-60:]))
    status, o, e = run(["compile", "main.ol", "-o", "made/deeper/app"], d, path, env)
    check("missing folders made", status == 0 and os.path.isfile(os.path.join(d, "made", "deeper", "app")), e)
    status, o, e = run(["compile", "main.ol", "--emit-c", "-o", "cmade/x.c"], d, path, env)
    check("missing folders made for C", status == 0 and os.path.isfile(os.path.join(d, "cmade", "x.c")), e)
    check("no build file left", not [n for n in os.listdir(d) if ".build-" in n], os.listdir(d))

    # Interrupted while the compiler runs: no hidden file, no compiler left.
    stall = os.path.join(d, "stallbin")
    os.makedirs(stall)
    with open(os.path.join(stall, "gcc"), "w") as f:
        f.write(STALLING_GCC)
    os.chmod(os.path.join(stall, "gcc"), 0o755)
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        started = os.path.join(d, "started")
        for name in (started, started + ".go", started + ".ready", started + ".heard"):
            if os.path.exists(name):
                os.remove(name)
        child_env = dict(os.environ, PATH=os.pathsep.join([stall, bare_path(d)]), STARTED=started)
        p = subprocess.Popen([ORLITH, "compile", "main.ol", "-o", "stalled"], cwd=d, env=child_env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        while not os.path.exists(started) and p.poll() is None:
            time.sleep(0.05)
        gcc_pid, linker_pid = map(int, open(started).read().split()) if os.path.exists(started) else (None, None)
        check(f"{sig.name}: the build file exists while gcc runs",
              [n for n in os.listdir(d) if n.startswith(".stalled.build-")], os.listdir(d))
        p.send_signal(sig)
        _, e = p.communicate(timeout=120)
        check(f"{sig.name}: ended by the signal", p.returncode == -sig, p.returncode)
        # The compiler did not fail: the interruption ended it.
        check(f"{sig.name}: nothing reported", e == b"", e)
        # The linker heard the signal and is gone too: told to write now, it cannot.
        check(f"{sig.name}: the linker heard it", os.path.exists(started + ".heard"))
        open(started + ".go", "w").close()
        for pid, what in ((gcc_pid, "compiler"), (linker_pid, "linker")):
            if pid is not None and running(pid):
                os.kill(pid, signal.SIGKILL)
                check(f"{sig.name}: the {what} was stopped", False, pid)
        check(f"{sig.name}: no build file left", not [n for n in os.listdir(d) if ".build-" in n], os.listdir(d))
        check(f"{sig.name}: no output", not os.path.lexists(os.path.join(d, "stalled")))


# The Windows build under wine and the packages take most of the time; each
# is a part of its own beside the rest.
PARTS = {
    "windows": (test_windows_target_under_wine,),
    "package": (test_package, test_real_freestanding_object, test_freestanding_kernels_as_on_the_vm,
                test_freestanding_pool),
    "builds": (test_gcc_argument_lists, test_font_asset_written_once, test_gcc_failures, test_web,
               test_refuses_to_overwrite_the_input, test_run_route, test_cross_compiler_missing,
               test_collector_missing, test_never_replaces_user_files, test_output_files,
               test_users_own_c_functions, test_functions_kept_for_outside_c, test_files_named_like_flags),
}
if len(sys.argv) > 3 and sys.argv[3] not in PARTS:
    sys.exit("unknown part %r (parts: %s)" % (sys.argv[3], ", ".join(PARTS)))
for part, tests in PARTS.items():
    if len(sys.argv) <= 3 or sys.argv[3] == part:
        for test in tests:
            test()
for f in FAILURES:
    print("FAIL", f[:2000])
sys.exit(1 if FAILURES else 0)
