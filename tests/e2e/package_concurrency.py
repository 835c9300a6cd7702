#!/usr/bin/env python3
"""Commands that change orlith.toml and orlith.lock run one after the other:
twenty `orlith add` started at once keep all twenty entries in both files,
and twenty `orlith remove` at once take every one out again, every other
line of the manifest kept as written."""
import argparse
import os
import re
import subprocess
import sys
import tempfile

COUNT = 20
TIMEOUT = 120


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orlith", required=True)
    orlith = parser.parse_args().orlith
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)
            print("FAIL: " + what, file=sys.stderr)

    def all_at_once(commands, cwd, env):
        started = [subprocess.Popen(c, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                   for c in commands]
        return [(p.wait(timeout=TIMEOUT), p.stdout.read(), p.stderr.read()) for p in started]

    with tempfile.TemporaryDirectory() as root:
        env = dict(os.environ, ORLITH_HOME=os.path.join(root, ".orlith_home"))
        app = os.path.join(root, "app")
        os.makedirs(os.path.join(app, "src"))
        manifest = ('# kept by hand\n[package]\nname = "app"\n\n[dependencies]\n'
                    'kept = { path = "../kept" }\n\n[tool]\nx = 1\n')
        with open(os.path.join(app, "orlith.toml"), "w") as f:
            f.write(manifest)
        names = ["d%d" % i for i in range(1, COUNT + 1)]
        for name in names + ["kept"]:
            os.makedirs(os.path.join(root, name))

        for status, out, err in all_at_once([[orlith, "add", "../" + n] for n in names], app, env):
            check(status == 0 and out.startswith(b"Added local path dependency"), "add failed: %r %r" % (out, err))
        with open(os.path.join(app, "orlith.toml")) as f:
            text = f.read()
        with open(os.path.join(app, "orlith.lock")) as f:
            lock = f.read()
        recorded = set(re.findall(r'^(d\d+) = \{ path = "\.\./d\d+" \}$', text, re.M))
        locked = set(re.findall(r'^name = "(d\d+)"$', lock, re.M))
        check(recorded == set(names), "orlith.toml lost entries: %s" % sorted(set(names) - recorded))
        check(locked == set(names), "orlith.lock lost entries: %s" % sorted(set(names) - locked))
        kept_lines = [line for line in text.splitlines(True) if not re.match(r"d\d+ = ", line)]
        check("".join(kept_lines) == manifest, "the other lines of orlith.toml changed:\n" + text)

        for status, out, err in all_at_once([[orlith, "remove", n] for n in names], app, env):
            check(status == 0 and out.startswith(b"Removed dependency"), "remove failed: %r %r" % (out, err))
        with open(os.path.join(app, "orlith.toml")) as f:
            check(f.read() == manifest, "remove did not give back the manifest")
        with open(os.path.join(app, "orlith.lock")) as f:
            check(not re.search(r'^name = "d\d+"$', f.read(), re.M), "orlith.lock kept removed entries")

    if failures:
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
