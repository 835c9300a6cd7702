#!/usr/bin/env python3
"""The project files through the real binary. `add` and `remove` edit
orlith.toml in place: what a person wrote (comments, a dependency table with
an array, two [[bin]] tables, literal strings, quoted keys) comes back byte
for byte, a path holding a backslash is recorded as written (as a TOML
literal string, so both files stay TOML), adding an entry again keeps the
keys of it orlith does not know, a name or value that TOML and orlith
would read apart is refused, an orlith.toml or orlith.lock that is a link
is edited where it points, and `install` still reads the result. Commands that change orlith.toml and orlith.lock run
one after the other: twenty `orlith add` started at once keep all twenty
entries in both files, twenty `orlith remove` take every one out, and a
command that finds the project held waits, says so, and then goes on."""
import argparse
import fcntl
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import tomllib

COUNT = 20
TIMEOUT = 120
FAILURES = []

WRITTEN_BY_HAND = """# Project file, kept by hand
[package]
name = "app"
version = "0.1.0"
authors = ["Doe, Jane"]

[dependencies]
# geometry, from next door
geom = { path = "../geom" }

[dependencies.other]
path = "../other"
features = ["net", "tls"]

[[bin]]
name = "a"

[[bin]]
name = "b"
windows_path = 'C:\\tools\\b'

[tool]
"a=b" = 1
"""


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL: " + what, file=sys.stderr)


def read(path):
    with open(path, "rb") as f:
        return f.read().decode()


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def edits_in_place(orlith, root, env):
    app = os.path.join(root, "edited")
    write(os.path.join(app, "orlith.toml"), WRITTEN_BY_HAND)
    for name in ("geom", "other", "dep", "dep_back\\slash"):
        write(os.path.join(root, name, "orlith.toml"), '[package]\nname = "x"\n')

    def run(*args):
        done = subprocess.run([orlith] + list(args), cwd=app, env=env, capture_output=True, timeout=TIMEOUT)
        check(done.returncode == 0, "%s: %r" % (" ".join(args), done))
        return done.stdout.decode()

    run("add", "../dep")
    run("add", "../dep_back\\slash", "--as", "slash")
    text = read(os.path.join(app, "orlith.toml"))
    check(text == WRITTEN_BY_HAND.replace('geom = { path = "../geom" }\n', 'geom = { path = "../geom" }\n'
                                          'dep = { path = "../dep" }\nslash = { path = \'../dep_back\\slash\' }\n'),
          "add changed other lines:\n" + text)
    # Added again, the table keeps its "features", and nothing changes.
    run("add", "../other")
    check(read(os.path.join(app, "orlith.toml")) == text, "add again changed the table")
    check(run("install") == "Installed 4 dependencies.\n", "install after add")
    lock = read(os.path.join(app, "orlith.lock"))
    check("source = 'path+../dep_back\\slash'" in lock, "lock entry of the backslash path:\n" + lock)
    # Another reader of TOML reads both files, and the path as written.
    try:
        manifest = tomllib.loads(text)
        check(manifest["dependencies"]["slash"]["path"] == "../dep_back\\slash", "TOML reads %r" % manifest)
        sources = {p["name"]: p["source"] for p in tomllib.loads(lock)["package"]}
        check(sources["slash"] == "path+../dep_back\\slash", "TOML reads the lock as %r" % sources)
    except tomllib.TOMLDecodeError as e:
        check(False, "not TOML: %s\n%s\n%s" % (e, text, lock))
    run("remove", "dep")
    run("remove", "slash")
    check(read(os.path.join(app, "orlith.toml")) == WRITTEN_BY_HAND, "add then remove changed the manifest")
    run("remove", "other")
    check(read(os.path.join(app, "orlith.toml")) == WRITTEN_BY_HAND.replace(
        '[dependencies.other]\npath = "../other"\nfeatures = ["net", "tls"]\n\n', ""), "remove of a table")
    check(run("install") == "Installed 1 dependencies.\n", "install after remove")


def names_stay_toml(orlith, root, env):
    """Every name and value add records reads the same in TOML (tomllib) as
    in orlith (install); a name that is no TOML bare key, and a value TOML
    and orlith would read apart, are refused with both files untouched."""
    app = os.path.join(root, "names", "app")
    manifest = '[package]\nname = "app"\n\n[dependencies]\n'
    write(os.path.join(app, "orlith.toml"), manifest)
    write(os.path.join(app, "orlith.lock"), "lockfile_version = 1\n")
    bare = "': a dependency name holds only ASCII letters, digits, '_' and '-'; choose one with --as NAME"
    refused = [(["../caf\u00e9"], "Cannot record dependency 'caf\u00e9" + bare),
               (["../my lib"], "Cannot record dependency 'my lib" + bare),
               (["../libs/.x"], "Cannot record dependency '.x" + bare),
               (["../util.v2"], "Cannot record dependency 'util.v2" + bare),
               (["../a#b"], "Cannot record dependency 'a#b" + bare),
               (["../x[1]"], "Cannot record dependency 'x[1]" + bare),
               (["../it's"], "Cannot record dependency 'it's" + bare),
               # A backslash is part of a Linux file name, so it names the folder.
               (["../libs/b'q\\s"], "Cannot record dependency 'b'q\\s" + bare),
               (["../libs/a\\b"], "Cannot record dependency 'a\\b" + bare),
               (['../d"q', "--as", "dq"], "Cannot record dependency 'dq': its path '../d\"q' holds a double quote"),
               (["../b\\s'q", "--as", "bsq"],
                "Cannot record dependency 'bsq': its path '../b\\s'q' holds both a backslash and a single quote")]
    for args, message in refused:
        done = subprocess.run([orlith, "add", "--path"] + args, cwd=app, env=env, capture_output=True,
                              timeout=TIMEOUT)
        check(done.returncode == 1 and done.stderr.decode() == "Add error: " + message + "\n",
              "add %s: %r" % (args, done))
        check(read(os.path.join(app, "orlith.toml")) == manifest, "add %s changed orlith.toml" % args)
        check(read(os.path.join(app, "orlith.lock")) == "lockfile_version = 1\n", "add %s changed orlith.lock" % args)
    accepted = {"util_v2": "../util.v2", "its": "../it's", "cafe": "../caf\u00e9", "bs": "../b\\s",
                "my-lib_2": "../my lib"}
    for name, path in accepted.items():
        os.makedirs(os.path.join(app, path), exist_ok=True)
        done = subprocess.run([orlith, "add", "--path", path, "--as", name], cwd=app, env=env, capture_output=True,
                              timeout=TIMEOUT)
        check(done.returncode == 0, "add %s: %r" % (path, done))
    text = read(os.path.join(app, "orlith.toml"))
    lock = read(os.path.join(app, "orlith.lock"))
    try:
        dependencies = tomllib.loads(text)["dependencies"]
        check(dependencies == {name: {"path": path} for name, path in accepted.items()}, "TOML reads %r" % dependencies)
        sources = {p["name"]: p["source"] for p in tomllib.loads(lock)["package"]}
        check(sources == {name: "path+" + path for name, path in accepted.items()}, "TOML reads the lock as %r" % sources)
    except tomllib.TOMLDecodeError as e:
        check(False, "not TOML: %s\n%s\n%s" % (e, text, lock))
    done = subprocess.run([orlith, "install"], cwd=app, env=env, capture_output=True, timeout=TIMEOUT)
    check(done.stdout == b"Installed %d dependencies.\n" % len(accepted), "install: %r" % done)
    check(read(os.path.join(app, "orlith.lock")) == lock, "install read another lock")


def hand_written_names(orlith, root, env):
    """install of a hand-written orlith.toml refuses, before it writes
    anything, a dependency name add would refuse (a quoted key keeps its
    quotes) and a value no lock file can hold; what it does write reads as
    TOML."""
    app = os.path.join(root, "hand", "app")
    os.makedirs(os.path.join(root, "hand", "dep's"), exist_ok=True)
    bare = "': a dependency name holds only ASCII letters, digits, '_' and '-'"
    refused = [("\"it's\" = { path = \"../dep's\" }\n", "Cannot record dependency '\"it's\"" + bare),
               ("\"json\" = \"1.0\"\n", "Cannot record dependency '\"json\"" + bare),
               ("my.lib = { path = '../x' }\n", "Cannot record dependency 'my.lib" + bare),
               ("q = { path = \"../it's\\x\" }\n",
                "Cannot record dependency 'q': its source 'path+../it's\\x' holds both a backslash and a single quote")]
    for entry, message in refused:
        shutil.rmtree(app, ignore_errors=True)
        write(os.path.join(app, "orlith.toml"), '[package]\nname = "app"\n\n[dependencies]\n' + entry)
        done = subprocess.run([orlith, "install"], cwd=app, env=env, capture_output=True, timeout=TIMEOUT)
        check((done.returncode, done.stderr.decode()) == (1, "Install error: " + message + "\n"),
              "install of %r: %r" % (entry, done))
        check(os.listdir(app) == ["orlith.toml"], "install of %r left %s" % (entry, os.listdir(app)))
    # A single quote alone has a form both read.
    write(os.path.join(app, "orlith.toml"), '[package]\nname = "app"\n\n[dependencies]\nits = { path = "../dep\'s" }\n')
    done = subprocess.run([orlith, "install"], cwd=app, env=env, capture_output=True, timeout=TIMEOUT)
    check(done.returncode == 0, "install of a path with a single quote: %r" % done)
    lock = read(os.path.join(app, "orlith.lock"))
    try:
        check([p["source"] for p in tomllib.loads(lock)["package"]] == ["path+../dep's"], "TOML reads %r" % lock)
    except tomllib.TOMLDecodeError as e:
        check(False, "not TOML: %s\n%s" % (e, lock))


def dangling_links(orlith, root, env):
    """An orlith.lock that links to nothing is refused as such an
    orlith.toml is, by add, install and remove, with nothing written."""
    app = os.path.join(root, "dangling")
    manifest = '[package]\nname = "app"\n\n[dependencies]\nkept = { path = "kept" }\n'
    write(os.path.join(app, "orlith.toml"), manifest)
    os.makedirs(os.path.join(app, "kept"))
    os.symlink("gone.lock", os.path.join(app, "orlith.lock"))
    for args in (["add", "./kept", "--as", "again"], ["install"], ["remove", "kept"]):
        done = subprocess.run([orlith] + args, cwd=app, env=env, capture_output=True, timeout=TIMEOUT)
        prefix = {"add": "Add", "install": "Install", "remove": "Remove"}[args[0]]
        check((done.returncode, done.stderr.decode()) ==
              (1, prefix + " error: Could not read lockfile at './orlith.lock': No such file or directory\n"),
              "%s with a dangling orlith.lock: %r" % (args, done))
        check(read(os.path.join(app, "orlith.toml")) == manifest, "%s changed orlith.toml" % args)
        check(os.readlink(os.path.join(app, "orlith.lock")) == "gone.lock" and sorted(os.listdir(app)) ==
              ["kept", "orlith.lock", "orlith.toml"], "%s: %s" % (args, os.listdir(app)))


def linked_manifest(orlith, root, env):
    """An orlith.toml and an orlith.lock that are links into a dotfiles
    folder: add, remove and install write the files they name, which keep
    their permission bits; the links stay."""
    dotfiles = os.path.join(root, "dotfiles")
    app = os.path.join(root, "linked")
    manifest = '[package]\nname = "app"\n\n[dependencies]\n'
    write(os.path.join(dotfiles, "app.toml"), manifest)
    write(os.path.join(dotfiles, "app.lock"), "lockfile_version = 1\n")
    os.chmod(os.path.join(dotfiles, "app.toml"), 0o640)
    os.chmod(os.path.join(dotfiles, "app.lock"), 0o600)
    os.makedirs(app)
    os.symlink("../dotfiles/app.toml", os.path.join(app, "orlith.toml"))
    os.symlink("../dotfiles/app.lock", os.path.join(app, "orlith.lock"))
    os.makedirs(os.path.join(root, "linkdep"))
    locked = 'name = "linkdep"\nsource = "path+../linkdep"\n'
    for args, expected, lock_holds in (
            (["add", "../linkdep"], manifest + 'linkdep = { path = "../linkdep" }\n', True),
            (["install"], manifest + 'linkdep = { path = "../linkdep" }\n', True),
            (["remove", "linkdep"], manifest, False)):
        done = subprocess.run([orlith] + args, cwd=app, env=env, capture_output=True, timeout=TIMEOUT)
        check(done.returncode == 0, "%s: %r" % (args, done))
        for name, target, mode in (("orlith.toml", "app.toml", 0o640), ("orlith.lock", "app.lock", 0o600)):
            link = os.path.join(app, name)
            check(os.path.islink(link) and os.readlink(link) == "../dotfiles/" + target, "%s: %s changed" % (args, name))
            check(stat.S_IMODE(os.stat(os.path.join(dotfiles, target)).st_mode) == mode,
                  "%s: mode of %s changed" % (args, target))
        check(read(os.path.join(dotfiles, "app.toml")) == expected, "%s: the linked file holds %r" % (
            args, read(os.path.join(dotfiles, "app.toml"))))
        check((locked in read(os.path.join(dotfiles, "app.lock"))) == lock_holds, "%s: the linked lock holds %r" % (
            args, read(os.path.join(dotfiles, "app.lock"))))
        check(sorted(os.listdir(dotfiles)) == ["app.lock", "app.toml"], "%s: left %s" % (args, os.listdir(dotfiles)))


def all_at_once(commands, cwd, env):
    started = [subprocess.Popen(c, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
               for c in commands]
    return [(p.wait(timeout=TIMEOUT), p.stdout.read(), p.stderr.read()) for p in started]


def concurrent_commands(orlith, root, env):
    app = os.path.join(root, "app")
    manifest = ('# kept by hand\n[package]\nname = "app"\n\n[dependencies]\n'
                'kept = { path = "../kept" }\n\n[tool]\nx = 1\n')
    write(os.path.join(app, "orlith.toml"), manifest)
    names = ["d%d" % i for i in range(1, COUNT + 1)]
    for name in names + ["kept"]:
        os.makedirs(os.path.join(root, name))

    for status, out, err in all_at_once([[orlith, "add", "../" + n] for n in names], app, env):
        check(status == 0 and out.startswith(b"Added local path dependency"), "add failed: %r %r" % (out, err))
    text = read(os.path.join(app, "orlith.toml"))
    lock = read(os.path.join(app, "orlith.lock"))
    recorded = set(re.findall(r'^(d\d+) = \{ path = "\.\./d\d+" \}$', text, re.M))
    locked = set(re.findall(r'^name = "(d\d+)"$', lock, re.M))
    check(recorded == set(names), "orlith.toml lost entries: %s" % sorted(set(names) - recorded))
    check(locked == set(names), "orlith.lock lost entries: %s" % sorted(set(names) - locked))
    kept_lines = [line for line in text.splitlines(True) if not re.match(r"d\d+ = ", line)]
    check("".join(kept_lines) == manifest, "the other lines of orlith.toml changed:\n" + text)

    for status, out, err in all_at_once([[orlith, "remove", n] for n in names], app, env):
        check(status == 0 and out.startswith(b"Removed dependency"), "remove failed: %r %r" % (out, err))
    check(read(os.path.join(app, "orlith.toml")) == manifest, "remove did not give back the manifest")
    check(not re.search(r'^name = "d\d+"$', read(os.path.join(app, "orlith.lock")), re.M),
          "orlith.lock kept removed entries")


def waits_for_the_lock(orlith, root, env):
    """While another process holds the project, add waits and says so, then
    goes on when it is released."""
    app = os.path.join(root, "waiting")
    manifest = '[package]\nname = "app"\n\n[dependencies]\n'
    write(os.path.join(app, "orlith.toml"), manifest)
    os.makedirs(os.path.join(root, "late"))
    holder = os.open(app, os.O_RDONLY)
    try:
        fcntl.flock(holder, fcntl.LOCK_EX)
        waiting = subprocess.Popen([orlith, "add", "../late"], cwd=app, env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        told = waiting.stderr.readline()
        check(told == b"Waiting for another orlith command working on this project to finish...\n",
              "no waiting message: %r" % told)
        check(read(os.path.join(app, "orlith.toml")) == manifest and not os.path.exists(os.path.join(app, "orlith.lock")),
              "add wrote while the project was held")
    finally:
        os.close(holder)
    out, err = waiting.communicate(timeout=TIMEOUT)
    check(waiting.returncode == 0 and out == b"Added local path dependency 'late' -> '../late'\n" and err == b"",
          "add after the wait: %r %r" % (out, err))
    check(read(os.path.join(app, "orlith.toml")) == manifest + 'late = { path = "../late" }\n', "add after the wait")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--orlith", required=True)
    orlith = parser.parse_args().orlith
    with tempfile.TemporaryDirectory() as root:
        env = dict(os.environ, ORLITH_HOME=os.path.join(root, ".orlith_home"))
        for name in ("ORLITH_TOKEN", "ORLITH_REGISTRY_URL"):
            env.pop(name, None)
        edits_in_place(orlith, root, env)
        names_stay_toml(orlith, root, env)
        hand_written_names(orlith, root, env)
        dangling_links(orlith, root, env)
        linked_manifest(orlith, root, env)
        concurrent_commands(orlith, root, env)
        waits_for_the_lock(orlith, root, env)
    if FAILURES:
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
