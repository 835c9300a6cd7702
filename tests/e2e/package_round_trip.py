#!/usr/bin/env python3
"""What `add` records, `install` reproduces on a fresh clone: for each kind
of dependency, add it, run a program that includes it, delete
orlith_modules (and the global cache) as a fresh clone has it, install, run
again: the same output, one folder per recorded name, and orlith.toml and
orlith.lock unchanged by the install. Then the failure paths (a missing tag
or branch, a bad checksum, an interrupted download, an archive changed or
gone) fail with status 1 and leave orlith.toml, orlith.lock and the
project's folders as they were. Real git on file:// repositories made here,
the real registry peer on loopback."""
import argparse
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

import package_faults
from package_faults import Case, check

TIMEOUT = 60
PEERS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "peers")


def library(case, folder, name, text):
    """A package whose source `fmt` would change ("1+2"), which a project's
    fmt must leave as it is."""
    case.write(folder + "/orlith.toml",
               f'[package]\nname = "{name}"\nversion = "1.0.0"\nentrypoint = "src/lib.ol"\n\n[dependencies]\n')
    case.write(folder + "/src/lib.ol", f'fn describe() -> String:\n    return "{text}"\n\n'
                                       'fn spare() -> Int:\n    return 1+2\n')


def git(case, args, cwd):
    env = dict(os.environ, GIT_AUTHOR_NAME="T", GIT_AUTHOR_EMAIL="t@example.org", GIT_COMMITTER_NAME="T",
               GIT_COMMITTER_EMAIL="t@example.org", GIT_CONFIG_NOSYSTEM="1", HOME=case.root)
    run = subprocess.run(["git", "-c", "init.defaultBranch=main"] + args, cwd=case.path(cwd), env=env,
                         capture_output=True, timeout=TIMEOUT)
    check(run.returncode == 0, f"git {args}: {run.stderr!r}")
    return run.stdout.decode().strip()


def make_repository(case):
    """The bare repository "gitbare" of the package "geomgit": tag v1.0.0 on
    the first commit, branch dev one commit further."""
    library(case, "work", "geomgit", "geom v1")
    git(case, ["init", "-q"], "work")
    git(case, ["add", "-A"], "work")
    git(case, ["commit", "-q", "-m", "one"], "work")
    git(case, ["tag", "v1.0.0"], "work")
    git(case, ["checkout", "-q", "-b", "dev"], "work")
    case.write("work/src/lib.ol", 'fn describe() -> String:\n    return "geom dev"\n')
    git(case, ["commit", "-q", "-am", "two"], "work")
    git(case, ["checkout", "-q", "main"], "work")
    git(case, ["clone", "-q", "--bare", "work", "gitbare"], ".")
    shutil.rmtree(case.path("work"))
    return "file://" + case.path("gitbare")


class Registry:
    """The registry peer on 127.0.0.1 (the built-in client) or 127.0.0.2
    (curl, when it is installed); with `log`, it notes each request there."""

    def __init__(self, case, host="127.0.0.1", log=None):
        with socket.socket() as probe:
            probe.bind((host, 0))
            port = probe.getsockname()[1]
        self.url = f"http://{host}:{port}"
        self.server = subprocess.Popen([sys.executable, PEERS + "/registry_server.py", "--host", host, "--port",
                                        str(port), "--root", case.path("registry")] + (["--log", log] if log else []),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            try:
                socket.create_connection((host, port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.05)

    def mode(self, mode):
        urllib.request.urlopen(self.url + "/__mode/" + mode, timeout=TIMEOUT).read()

    def stop(self):
        self.server.kill()
        self.server.wait()


def project(case, name, includes=None):
    shutil.rmtree(case.path(name), ignore_errors=True)
    case.write(name + "/orlith.toml", '[package]\nname = "app"\nversion = "0.1.0"\nentrypoint = "src/main.ol"\n\n'
                                      '[dependencies]\n')
    body = f'include "ext:{includes}"\n\nfn main() -> Int:\n    print(describe())\n' if includes else "fn main() -> Int:\n"
    case.write(name + "/src/main.ol", body + "    return 0\n")
    return name


def state(case, app, listing=True):
    """What a failed step must leave as it was: both files, the project's
    listing (unless `listing` is off) and the listings of the dependency
    folders."""
    seen = {f: case.read(app + "/" + f) for f in ("orlith.toml", "orlith.lock")}
    if listing:
        seen["listing"] = sorted(os.listdir(case.path(app)))
    modules = case.path(app, "orlith_modules")
    if os.path.isdir(modules):
        seen["orlith_modules"] = {d: sorted(os.listdir(os.path.join(modules, d))) for d in os.listdir(modules)}
    return seen


def orlith(case, args, cwd, env=None):
    return subprocess.run([case.orlith] + args, cwd=case.path(cwd), env=env or case.env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=TIMEOUT)


def run_ok(case, args, cwd, env=None):
    result = orlith(case, args, cwd, env)
    check(result.returncode == 0, f"{cwd}: {args}: status {result.returncode}, {result.stderr!r}")
    return result.stdout.decode()


def tree(folder):
    """Every file below `folder` with its bytes."""
    files = {}
    for top, _, names in os.walk(folder):
        for name in names:
            with open(os.path.join(top, name), "rb") as f:
                files[os.path.relpath(os.path.join(top, name), folder)] = f.read()
    return files


def round_trips(case, repo, registry):
    library(case, "pathlib", "pathlib", "path lib")
    library(case, "geomkit", "geomkit", "archive lib")
    library(case, "regkit", "regkit", "registry lib")
    run_ok(case, ["pack", "-o", "../registry/regkit/1.0.0.olpkg"], "regkit")
    install_env = dict(case.env, ORLITH_REGISTRY_URL=registry.url)
    rows = [
        # name, adds (each an argument list), the recorded name the program
        # includes, what it prints, the folders of orlith_modules
        ("path", [["../pathlib"]], "pathlib", "path lib", []),
        ("git, package name not its folder's", [[repo, "--tag", "v1.0.0"]], "geomgit", "geom v1", ["geomgit"]),
        ("git --as beside the same repository", [[repo, "--tag", "v1.0.0"], [repo, "--branch", "dev", "--as",
                                                                           "geomdev"]],
         "geomdev", "geom dev", ["geomdev", "geomgit"]),
        ("archive", [["./geomkit-0.1.0.olpkg"]], "geomkit", "archive lib", ["geomkit"]),
        ("registry", [["regkit", "--registry", registry.url]], "regkit", "registry lib", ["regkit"]),
    ]
    for label, adds, name, printed, folders in rows:
        app = project(case, "rt", includes=name)
        if label == "archive":
            run_ok(case, ["pack", "-o", "../rt/geomkit-0.1.0.olpkg"], "geomkit")
        for args in adds:
            run_ok(case, ["add"] + args, app)
        first = run_ok(case, ["run"], app)
        check(first == printed + "\n", f"{label}: run after add printed {first!r}")
        # fmt formats the project's own sources, never its dependencies.
        dependencies = tree(case.path(app, "orlith_modules"))
        run_ok(case, ["fmt"], app)
        check(tree(case.path(app, "orlith_modules")) == dependencies, f"{label}: fmt changed orlith_modules")
        modules = case.path(app, "orlith_modules")
        held = sorted(os.listdir(modules)) if os.path.isdir(modules) else []
        check(held == folders, f"{label}: orlith_modules holds {held}")
        # A path dependency has no orlith_modules, and install makes one.
        recorded = state(case, app, listing=False)
        recorded.setdefault("orlith_modules", {})
        shutil.rmtree(modules, ignore_errors=True)
        shutil.rmtree(case.path(".orlith_home", "cache"), ignore_errors=True)
        installed = run_ok(case, ["install"], app, env=install_env)
        check(installed == f"Installed {len(adds)} dependencies.\n", f"{label}: install printed {installed!r}")
        again = run_ok(case, ["run"], app)
        check(again == first, f"{label}: run after install printed {again!r}, not {first!r}")
        after = state(case, app, listing=False)
        check(after == recorded, f"{label}: install changed {after} from {recorded}")


def fails(case, app, args, message, env=None, prefix="Add error: "):
    """The command fails with the message (or a message starting with it when
    it ends in "..."), and leaves everything as it was."""
    before = state(case, app)
    result = orlith(case, args, app, env)
    shown = result.stderr.decode()
    expected = prefix + message
    matches = shown.startswith(expected[:-3]) if expected.endswith("...") else shown == expected + "\n"
    check(result.returncode == 1 and matches, f"{args}: status {result.returncode}, {shown!r}")
    check(state(case, app) == before, f"{args}: changed {state(case, app)} from {before}")
    return shown


def failure_paths(case, repo, registry):
    # A missing tag or branch, with the checkout in place and without it.
    app = project(case, "fail", includes="geomgit")
    run_ok(case, ["add", repo, "--tag", "v1.0.0"], app)
    head = git(case, ["rev-parse", "HEAD"], app + "/orlith_modules/geomgit")
    fails(case, app, ["add", repo, "--tag", "v9.9"], "git checkout tag 'v9.9' failed: ...")
    fails(case, app, ["add", repo, "--branch", "nope"], "git checkout branch 'nope' failed: ...")
    fails(case, app, ["add", repo, "--tag", "v9.9", "--as", "other"], "git clone failed: ...")
    check(git(case, ["rev-parse", "HEAD"], app + "/orlith_modules/geomgit") == head, "the checkout moved")
    # git's message keeps its lines, each further one indented.
    clone = fails(case, app, ["add", repo, "--branch", "nope", "--as", "other"], "git clone failed: ...")
    check("\\u000a" not in clone and "\n  fatal: " in clone, f"git's lines: {clone!r}")
    # The same checkout then moves on to a branch it was not cloned with.
    moved = run_ok(case, ["add", repo, "--branch", "dev"], app)
    check(moved.startswith("Added external dependency 'geomgit' (commit "), f"add --branch dev: {moved!r}")
    check(run_ok(case, ["run"], app) == "geom dev\n", "add --branch dev did not check out dev")
    check(sorted(os.listdir(case.path(app, "orlith_modules"))) == ["geomgit"], "add --branch dev left folders")

    # Install of a tag that does not exist, with and without the checkout.
    case.write(app + "/orlith.toml", case.read(app + "/orlith.toml").decode().replace('branch = "dev"',
                                                                                        'tag = "v9.9"'))
    case.write(app + "/orlith.lock", "lockfile_version = 1\n")
    named = f"Install error: Could not install dependency 'geomgit' from '{repo}': "
    fails(case, app, ["install"], "git checkout tag 'v9.9' failed: ...", prefix=named)
    shutil.rmtree(case.path(app, "orlith_modules", "geomgit"))
    fails(case, app, ["install"], "git clone failed: ...", prefix=named)

    # A bad checksum and an interrupted download, through the built-in
    # client and through curl.
    servers = [registry]
    if shutil.which("curl"):
        servers.append(Registry(case, "127.0.0.2"))
    try:
        for server in servers:
            app = project(case, "fail")
            run_ok(case, ["add", "regkit", "--registry", server.url], app)
            shutil.rmtree(case.path(".orlith_home", "cache"), ignore_errors=True)
            for mode in ("bad-checksum", "cut"):
                server.mode(mode)
                message = "Checksum mismatch for package 'regkit' v1.0.0! Expected ..."
                if mode == "cut" and server is not registry:
                    message = "Download failed: curl: (18) ..."
                fails(case, app, ["add", "regkit", "--registry", server.url], message)
                if mode == "cut":
                    shutil.rmtree(case.path(app, "orlith_modules"))
                    # A download that fails names the dependency and the registry asked.
                    if message.startswith("Download failed"):
                        message = (f"Could not install dependency 'regkit' v1.0.0 from the registry at "
                                   f"'{server.url}': " + message)
                    fails(case, app, ["install"], message,
                          env=dict(case.env, ORLITH_REGISTRY_URL=server.url), prefix="Install error: ")
            server.mode("normal")
    finally:
        for server in servers[1:]:
            server.stop()

    # An archive dependency whose archive changed, or is gone, since add.
    app = project(case, "fail")
    run_ok(case, ["pack", "-o", "../fail/geomkit-0.1.0.olpkg"], "geomkit")
    run_ok(case, ["add", "./geomkit-0.1.0.olpkg"], app)
    shutil.rmtree(case.path(app, "orlith_modules"))
    case.write("geomkit/src/lib.ol", 'fn describe() -> String:\n    return "changed"\n')
    run_ok(case, ["pack", "-o", "../fail/geomkit-0.1.0.olpkg"], "geomkit")
    fails(case, app, ["install"], "Checksum mismatch for package 'geomkit' v1.0.0! Expected ...",
          prefix="Install error: ")
    os.remove(case.path(app, "geomkit-0.1.0.olpkg"))
    fails(case, app, ["install"],
          "Path dependency 'geomkit' not found at './orlith_modules/geomkit', nor its archive './geomkit-0.1.0.olpkg'",
          prefix="Install error: ")


def fresh_clone_failures(case, repo):
    """A fresh clone (no orlith_modules) whose install clones a Git
    dependency and then cannot reach the registry of the next one: the
    message names that dependency, the registry asked and how to choose
    another, and nothing install made is left, also when it is interrupted
    while the registry stalls."""
    def clone():
        app = project(case, "clone")
        case.write(app + "/orlith.toml", case.read(app + "/orlith.toml").decode() +
                   f'geomgit = {{ git = "{repo}", tag = "v1.0.0" }}\nregkit = "1.0.0"\n')
        case.write(app + "/orlith.lock", "lockfile_version = 1\n")
        shutil.rmtree(case.path(".orlith_home", "cache"), ignore_errors=True)
        return app

    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        closed = f"http://127.0.0.1:{probe.getsockname()[1]}"
    app = clone()
    shown = fails(case, app, ["install"], f"Could not install dependency 'regkit' v1.0.0 from the registry at "
                                          f"'{closed}': ...", env=dict(case.env, ORLITH_REGISTRY_URL=closed),
                  prefix="Install error: ")
    check(shown.endswith("\n  install asks the registry named by ORLITH_REGISTRY_URL, else "
                         "https://registry.parcelry.org; set ORLITH_REGISTRY_URL to choose another\n"),
          f"install names no way to another registry: {shown!r}")
    check(not os.path.exists(case.path(app, "orlith_modules")), "a failed install left its orlith_modules")

    # A Git dependency that cannot be fetched is named with its location.
    case.write(app + "/orlith.toml", case.read(app + "/orlith.toml").decode().replace(repo, repo + "-gone"))
    fails(case, app, ["install"], f"Could not install dependency 'geomgit' from '{repo}-gone': git clone failed: ...",
          prefix="Install error: ")
    check(not os.path.exists(case.path(app, "orlith_modules")), "a failed clone left orlith_modules")

    import signal
    log = case.path("clone_requests.log")
    slow = Registry(case, log=log)
    try:
        slow.mode("slow")
        app = clone()
        before = state(case, app)
        requests = os.path.getsize(log)
        proc = subprocess.Popen([case.orlith, "install"], cwd=case.path(app),
                                env=dict(case.env, ORLITH_REGISTRY_URL=slow.url), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        # The Git dependency comes first: once the registry is asked, its
        # checkout is in orlith_modules.
        deadline = time.monotonic() + TIMEOUT
        while proc.poll() is None and time.monotonic() < deadline and os.path.getsize(log) == requests:
            time.sleep(0.05)
        check(os.path.isdir(case.path(app, "orlith_modules", "geomgit")), "no checkout before the download")
        proc.send_signal(signal.SIGINT)
        proc.communicate(timeout=TIMEOUT)
        check(proc.returncode == -signal.SIGINT, f"interrupted install: status {proc.returncode}")
        check(state(case, app) == before, f"interrupted install changed {state(case, app)} from {before}")
    finally:
        slow.stop()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--orlith", required=True)
    args = ap.parse_args()
    root = tempfile.mkdtemp(prefix="orlith_round_trip_")
    registry = None
    try:
        case = Case(os.path.abspath(args.orlith), root)
        repo = make_repository(case)
        registry = Registry(case)
        round_trips(case, repo, registry)
        failure_paths(case, repo, registry)
        fresh_clone_failures(case, repo)
    finally:
        if registry:
            registry.stop()
        shutil.rmtree(root, ignore_errors=True)
    if package_faults.FAILURES:
        print(f"{len(package_faults.FAILURES)} check(s) failed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
