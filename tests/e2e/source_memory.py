#!/usr/bin/env python3
"""What the front end and the formatter ask of memory follows what a source
holds (POSIX: address-space limits and per-process usage).

- An 8 MB source that is almost all comments is checked, run and
  format-checked under a 300 MB address-space limit: it holds a handful of
  tokens, so no command may ask for room in proportion to its bytes.
- `fmt --check` of a source of short statements and comments needs about the
  memory and processor time `check` needs for it: the formatter reads its
  output back without a second tree standing beside the first, and does no
  work that grows faster than the source.

Usage: source_memory.py --orlith ORLITH"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile

TIMEOUT = 300
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL: " + what, file=sys.stderr)


def run(orlith, words, cwd, memory_mb=None):
    """(status, stdout, stderr, peak resident KB, processor seconds) of one command."""
    def limit():
        size = memory_mb << 20
        resource.setrlimit(resource.RLIMIT_AS, (size, size))

    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        proc = subprocess.Popen([orlith] + words, cwd=cwd, stdout=out, stderr=err,
                                preexec_fn=limit if memory_mb else None)
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        return (proc.returncode, out.read().decode("utf-8", "replace"), err.read().decode("utf-8", "replace"),
                usage.ru_maxrss, usage.ru_utime + usage.ru_stime)


def write(root, name, text):
    with open(os.path.join(root, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def comments_under_a_limit(orlith, root):
    line = "# " + "c" * 60 + "\n"
    write(root, "notes.ol", "let x = 1\n\n" + line * (8_000_000 // len(line)) + "print(x)\n")
    for words, stdout in ((["check", "notes.ol"], "Check passed: syntax and types valid for 'notes.ol'\n"),
                          (["run", "notes.ol"], "1\n"),
                          (["fmt", "--check", "notes.ol"], "")):
        status, out, err, _, _ = run(orlith, words, root, memory_mb=300)
        check((status, out, err) == (0, stdout, ""),
              "%s under 300 MB: status %d, stdout %r, stderr %r" % (" ".join(words), status, out[:200], err[:200]))


def fmt_in_line_with_check(orlith, root):
    items = ["let x = 0\n"]
    for i in range(100_000):
        comment = "# step %d\n" % i if i % 10 == 0 else ""
        items.append(comment + ("x = x + %d  # add\n" % i if i % 7 == 0 else "x = %d\n" % i))
    write(root, "short.ol", "\n".join(items))
    status, _, err, check_kb, check_cpu = run(orlith, ["check", "short.ol"], root)
    check(status == 0, "check short.ol: status %d, stderr %r" % (status, err[:200]))
    status, out, err, fmt_kb, fmt_cpu = run(orlith, ["fmt", "--check", "short.ol"], root)
    check((status, out, err) == (0, "", ""), "fmt --check short.ol: status %d, %r %r" % (status, out, err[:200]))
    check(fmt_kb <= check_kb * 1.2,
          "fmt --check took %d KB, check %d KB: more than a fifth beyond" % (fmt_kb, check_kb))
    check(fmt_cpu <= check_cpu * 3 + 1.0,
          "fmt --check took %.2f s of processor time, check %.2f s" % (fmt_cpu, check_cpu))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orlith", required=True)
    args = parser.parse_args()
    orlith = os.path.abspath(args.orlith)
    with tempfile.TemporaryDirectory() as root:
        comments_under_a_limit(orlith, root)
        fmt_in_line_with_check(orlith, root)
    if FAILURES:
        print("%d failure(s)" % len(FAILURES), file=sys.stderr)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
