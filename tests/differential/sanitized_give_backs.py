#!/usr/bin/env python3
"""Builds each program whose native C gives a text back before the program
ends under the address sanitizer, and compares its output with the VM's.

usage: sanitized_give_backs.py --orlith ORLITH [--jobs N] FILE_OR_FOLDER...

A native program gives some texts back at once (ol_str_drop: a `let` of a
text sum at its block's end, a sum after its statement, a variable's old
text when it is assigned anew, a struct's text field's old text (a field of a
struct in its field too) when the struct is rebuilt, a list slot's old text when the slot gets another). A text given back while something still
holds it is a use after free, which the collector's build may hide (the
memory is handed out again only later, or to a text of the same bytes).
Built with -DOL_NO_GC the runtime runs on the C allocator, each give-back
is a free(), and the sanitizer stops the program at the first read of
freed memory. Programs whose C gives nothing back, that the native build
refuses, or whose end-to-end header gives them arguments, an environment,
input or an address-space limit they run into on purpose are skipped, and so
are programs with no end-to-end expectations that read their command-line
words (a bench program, a test's helper: what they are given lives with
whoever runs them); every other program runs in a scratch folder of its own
(beside a copy of its source) and must print what the VM prints and end
with the VM's status.
"""
import argparse
import concurrent.futures
import os
import pathlib
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engines  # noqa: E402

# A give-back in the program's own part (a variable's C name, or a sum's or
# an old text's that the generator made), not the runtime's.
GIVE_BACK = re.compile(r"ol_str_drop\((ol_var_|ol_v\d+_|ol__sum\d|ol__old\d)|ol_give_back_marked\((ol_var_|ol_v\d+_)")
SANITIZE = ["-O1", "-g", "-fsanitize=address", "-fno-omit-frame-pointer", "-DOL_NO_GC", "-DSTBTT_STATIC"]
LIBS = ["-lm", "-ldl", "-lpthread", "-lrt"]
ENV = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1")


# End-to-end header lines that the driver turns into arguments, an
# environment or input, or a limit the program runs into on purpose.
DRIVEN = re.compile(r"^# (command(?!: run \{file\}$)|env|stdin|file|server|differs|address space)", re.MULTILINE)
# A program that reads its command-line words, and the end-to-end lines that
# say what a program run without any prints or ends with.
READS_WORDS = re.compile(r"\bos_get_args\s*\(")
EXPECTED = re.compile(r"^#([ni]?[>!]|( native| interp)? exit:)", re.MULTILINE)


def driven(source_text):
    """Whether the program is run with what the comparison cannot give it."""
    if DRIVEN.search(source_text):
        return True
    return bool(READS_WORDS.search(source_text)) and not EXPECTED.search(source_text)


def check(orlith, original, work):
    """None when skipped, else (ok, message)."""
    text = original.read_bytes()
    if driven(text.decode(errors="replace")):
        return None
    source = work / original.name
    source.write_bytes(text)
    c_file = work / (source.stem + ".c")
    made = subprocess.run([orlith, "compile", "--emit-c", str(source), "-o", str(c_file)], capture_output=True,
                          cwd=work, timeout=120)
    if made.returncode != 0 or not c_file.exists():
        return None
    if not GIVE_BACK.search(c_file.read_text(errors="replace")):
        return None
    exe = work / (source.stem + ".exe")
    built = subprocess.run(["gcc", *SANITIZE, str(c_file), "-o", str(exe), *LIBS], capture_output=True, timeout=300)
    if built.returncode != 0:
        return False, "gcc failed:\n" + built.stderr.decode(errors="replace")[-2000:]
    try:
        vm = subprocess.run([orlith, "run", str(source)], capture_output=True, cwd=work, timeout=120,
                            stdin=subprocess.DEVNULL)
        native = subprocess.run([str(exe)], capture_output=True, cwd=work, timeout=300, env=ENV,
                                stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        return False, "timed out"
    if b"AddressSanitizer" in native.stderr:
        return False, native.stderr.decode(errors="replace")[-3000:]
    # A native build prints Floats in its own digits (0.0 where the VM prints 0).
    if native.returncode != vm.returncode or not engines.same_text(vm.stdout.decode(errors="replace"),
                                                                    native.stdout.decode(errors="replace")):
        return False, "output differs from the VM's (status {} against {})".format(native.returncode, vm.returncode)
    return True, ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--orlith", required=True)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("paths", nargs="+")
    args = parser.parse_args()
    orlith = str(pathlib.Path(args.orlith).resolve())
    sources = []
    for p in map(pathlib.Path, args.paths):
        sources += sorted(f for f in p.rglob("*.ol") if f.is_file()) if p.is_dir() else [p]
    sources = [s.resolve() for s in sources]
    checked = failed = 0
    with tempfile.TemporaryDirectory() as tmp, concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        works = []
        for k, source in enumerate(sources):
            work = pathlib.Path(tmp) / str(k)
            work.mkdir()
            works.append((source, pool.submit(check, orlith, source, work)))
        for source, future in works:
            try:
                result = future.result()
            except subprocess.TimeoutExpired:
                result = (False, "timed out")
            if result is None:
                continue
            checked += 1
            if not result[0]:
                failed += 1
                print(f"FAIL {source}: {result[1]}")
    print(f"{checked - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
