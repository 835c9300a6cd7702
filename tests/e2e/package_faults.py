#!/usr/bin/env python3
"""Hand-made archives, a memory limit and a pseudo-terminal against the real
orlith binary: damaged archives and archives that are no package are refused
with nothing recorded and nothing left behind; text read from an archive
reaches the terminal with its control characters escaped; ".git" is refused
in every spelling; running out of memory is an error, not an abort; the
login prompt does not show the token; rewriting orlith.toml keeps what it
does not understand."""
import argparse
import fcntl
import io
import os
import resource
import select
import shutil
import socket
import subprocess
import sys
import tarfile
import tempfile
import termios
import time
import urllib.request

TIMEOUT = 60
PEERS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "peers")
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL: " + what, file=sys.stderr)


def header(name, size_field, typeflag=b"0"):
    """One ustar header with the fields given raw (a size field may hold anything)."""
    block = bytearray(512)
    block[0:len(name)] = name
    block[100:108] = b"0000644\0"
    block[124:124 + len(size_field)] = size_field
    block[156:157] = typeflag
    block[257:265] = b"ustar\x0000"
    block[148:156] = b" " * 8
    block[148:156] = b"%06o\0 " % sum(block)
    return bytes(block)


def member(name, data, typeflag=b"0"):
    padding = b"\0" * (-len(data) % 512)
    return header(name, b"%011o\0" % len(data), typeflag) + data + padding


END = b"\0" * 1024
MANIFEST = b'[package]\nname = "lib"\nversion = "1.0.0"\n'


class Case:
    def __init__(self, orlith, root):
        self.orlith = orlith
        self.root = root
        self.env = dict(os.environ, ORLITH_HOME=os.path.join(root, ".orlith_home"))
        for name in ("ORLITH_TOKEN", "ORLITH_REGISTRY_URL"):
            self.env.pop(name, None)

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def write(self, relative, data):
        target = self.path(relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())

    def read(self, relative):
        with open(self.path(relative), "rb") as f:
            return f.read()

    def run(self, args, cwd=".", memory_mb=None):
        def limit():
            if memory_mb:
                size = memory_mb << 20
                resource.setrlimit(resource.RLIMIT_AS, (size, size))
        return subprocess.run([self.orlith] + args, cwd=self.path(cwd), env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=TIMEOUT, preexec_fn=limit)

    def app(self, name="app"):
        """A project with a manifest and a lock file whose bytes must survive a failed add."""
        shutil.rmtree(self.path(name), ignore_errors=True)
        self.write(name + "/orlith.toml", '[package]\nname = "app"\n\n[dependencies]\nkept = "1.0"\n')
        self.write(name + "/orlith.lock", "lockfile_version = 1\n")
        self.write(name + "/src/main.ol", "fn main() -> Int:\n    return 0\n")
        return name


def failed_add_leaves_nothing(case, archive, message, inside=None, registry=None):
    """`inside`: an archive (name, bytes) put in the project itself."""
    app = case.app()
    if inside:
        case.write(app + "/" + inside[0], inside[1])
    before = {f: case.read(app + "/" + f) for f in ("orlith.toml", "orlith.lock")}
    result = case.run(["add", archive] + (["--registry", registry] if registry else []), cwd=app)
    check(result.returncode == 1, f"add {archive}: status {result.returncode}")
    check(result.stderr.decode() == "Add error: " + message + "\n", f"add {archive}: {result.stderr!r}")
    for name, data in before.items():
        check(case.read(app + "/" + name) == data, f"add {archive}: {name} changed")
    left = sorted(os.listdir(case.path(app)))
    check(left == sorted(["orlith.lock", "orlith.toml", "src"] + ([inside[0]] if inside else [])),
          f"add {archive} left {left}")


def damaged_archives(case):
    lib = "lib"
    case.write(lib + "/orlith.toml", MANIFEST)
    case.write(lib + "/src/main.ol", "fn main() -> Int:\n    return 0\n")
    packed = case.run(["pack", "--no-compress", "-o", "../raw.olpkg"], cwd=lib)
    check(packed.returncode == 0, f"pack: {packed.stderr!r}")
    raw = case.read("raw.olpkg")
    missing_end = "Corrupted tar: archive ends without its end-of-archive blocks"
    for cut in (1000, 1024, 2048, len(raw) - 512):
        case.write("trunc.olpkg", raw[:cut])
        unpacked = case.run(["unpack", "trunc.olpkg", "-o", "out"])
        check(unpacked.returncode == 1, f"unpack cut at {cut}: status {unpacked.returncode}")
        check(unpacked.stderr.decode() == "Unpack error: " + missing_end + "\n", f"cut {cut}: {unpacked.stderr!r}")
        check(not os.path.exists(case.path("out")), f"unpack cut at {cut} wrote files")
        failed_add_leaves_nothing(case, "../trunc.olpkg", missing_end)

    # Less than one block is no archive: zero files, as ever.
    case.write("bad.olpkg", b"garbage\n")
    shown = case.run(["unpack", "bad.olpkg", "-o", "out"])
    check(shown.returncode == 0 and shown.stdout.decode() == "Extracted 0 files to 'out'\n", f"{shown!r}")
    # Not a package: garbage, or a whole archive without a manifest.
    failed_add_leaves_nothing(case, "./bad.olpkg", "Archive './bad.olpkg' holds no orlith.toml: it is not a package",
                              inside=("bad.olpkg", b"garbage\n"))
    case.write("nomanifest.tar", member(b"src/x.ol", b"x") + END)
    failed_add_leaves_nothing(case, "../nomanifest.tar",
                              "Archive '../nomanifest.tar' holds no orlith.toml: it is not a package")


def archive_names(case):
    """An archive whose manifest names the package with a name that pack
    refuses (so one made by hand) is refused by add, with nothing recorded
    and nothing left behind."""
    recorded = ("Cannot record dependency 'my.lib': a dependency name holds only ASCII letters, digits, '_' and '-', "
                "and an archive is recorded under the package name its orlith.toml gives")
    for name, message in ((b"..", "Invalid package name '..'"), (b"my.lib", recorded)):
        case.write("named.tar", member(b"orlith.toml", b'[package]\nname = "' + name + b'"\nversion = "1.0.0"\n') + END)
        failed_add_leaves_nothing(case, "../named.tar", message)
    os.remove(case.path("named.tar"))


# Every message that quotes a name or size read from an archive shows its
# control characters escaped.
SCREEN = b"\x1b[2J\x1b]0;owned\x07"
SHOWN = "\\u001b[2J\\u001b]0;owned\\u0007"
HOSTILE = [
    (member(b"../" + SCREEN, b"x") + END, f"Illegal path in archive: '../{SHOWN}'"),
    (header(b"a", b"\x1b[2J\x1b[H") + END, "Invalid tar size '\\u001b[2J\\u001b[H' for 'a': invalid digit found in string"),
    (header(SCREEN, b"%011o\0" % 4096) + b"\0" * 512, f"Corrupted tar: file '{SHOWN}' extends beyond archive"),
    (member(b"d/" + SCREEN, b"", b"2") + END, f"Unsupported archive member 'd/{SHOWN}'"),
]
GIT_SPELLINGS = [".git./config", ".git /config", ".GiT. ./hooks/x", "GIT~1/config", "sub/git~2/HEAD"]


def hostile_names(case):
    archives = HOSTILE + [(member(name.encode(), b"x") + END, f"Illegal path in archive: '{name}'")
                          for name in GIT_SPELLINGS]
    for data, message in archives:
        case.write("hostile.olpkg", data)
        result = case.run(["unpack", "hostile.olpkg", "-o", "out"])
        check(result.returncode == 1, f"{message}: status {result.returncode}")
        check(b"\x1b" not in result.stderr and b"\x07" not in result.stderr, f"raw control bytes: {result.stderr!r}")
        check(result.stderr.decode() == "Unpack error: " + message + "\n", f"{message}: {result.stderr!r}")
        shutil.rmtree(case.path("out"), ignore_errors=True)


def out_of_memory(case):
    # One 40 MB member under a 48 MB address-space limit: reading it alone
    # does not fit.
    case.write("bomb.olpkg", member(b"orlith.toml", MANIFEST) + member(b"src/big.ol", b"\0" * (40 << 20)) + END)
    unpacked = case.run(["unpack", "bomb.olpkg", "-o", "out"], memory_mb=48)
    check((unpacked.returncode, unpacked.stderr) == (1, b"Unpack error: out of memory\n"), f"unpack: {unpacked!r}")
    app = case.app()
    added = case.run(["add", "../bomb.olpkg"], cwd=app, memory_mb=48)
    check((added.returncode, added.stderr) == (1, b"Add error: out of memory\n"), f"add: {added!r}")
    check(sorted(os.listdir(case.path(app))) == ["orlith.lock", "orlith.toml", "src"], "add under the limit left files")
    os.remove(case.path("bomb.olpkg"))

    # A source of a few megabytes outgrows a small limit in the lexer.
    case.write("big.ol", "fn main() -> Int:\n" + "    let a = 1 + 2 * 3\n" * 200000 + "    return 0\n")
    for command in (["check", "big.ol"], ["run", "big.ol"], ["fmt", "big.ol"]):
        result = case.run(command, memory_mb=64)
        check((result.returncode, result.stderr) == (1, b"Error: out of memory\n"), f"{command}: {result!r}")
    os.remove(case.path("big.ol"))


def start_registry(case, mode, extra=()):
    """The test registry on a free loopback port, serving case's "registry"
    folder in `mode`, once it accepts connections: (process, URL)."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    server = subprocess.Popen([sys.executable, PEERS + "/registry_server.py", "--port", str(port), "--root",
                               case.path("registry"), "--mode", mode, *extra],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            break
        except OSError:
            time.sleep(0.05)
    return server, f"http://127.0.0.1:{port}"


def registry_failures(case):
    """Adds and installs from a loopback registry that fail leave no download
    and no "orlith_modules" of their own behind."""
    packed = case.run(["pack", "-o", "../registry/json/1.0.0.olpkg"], cwd="lib")
    check(packed.returncode == 0, f"pack: {packed.stderr!r}")
    case.write("registry/notpkg/1.0.0.olpkg", b"garbage\n")
    server, url = start_registry(case, "bad-checksum")
    try:
        app = case.app()
        mismatch = case.run(["add", "json", "--registry", url], cwd=app)
        check(mismatch.returncode == 1 and mismatch.stderr.startswith(b"Add error: Checksum mismatch for package 'json'"),
              f"bad checksum: {mismatch!r}")
        check(sorted(os.listdir(case.path(app))) == ["orlith.lock", "orlith.toml", "src"],
              f"bad checksum left {os.listdir(case.path(app))}")
        urllib.request.urlopen(url + "/__mode/normal", timeout=TIMEOUT).read()
        failed_add_leaves_nothing(case, "notpkg", "Archive 'notpkg v1.0.0' holds no orlith.toml: it is not a package",
                                  registry=url)
        app = case.app()
        case.write(app + "/orlith.toml", '[package]\nname = "app"\n\n[dependencies]\nnotpkg = "1.0.0"\n')
        env = dict(case.env, ORLITH_REGISTRY_URL=url)
        installed = subprocess.run([case.orlith, "install"], cwd=case.path(app), env=env, capture_output=True,
                                   timeout=TIMEOUT)
        check(installed.stderr == b"Install error: Archive 'notpkg v1.0.0' holds no orlith.toml: it is not a package\n",
              f"install: {installed!r}")
        check(not os.path.exists(case.path(app, "orlith_modules")), "install left its orlith_modules")
        check(not os.path.exists(case.path(app, ".orlith_install_notpkg.olpkg")), "install left its download")
    finally:
        server.kill()
        server.wait()


def interrupted_downloads(case):
    """An add or install interrupted (SIGINT, SIGTERM, SIGHUP) while a
    download stalls leaves no "orlith_modules" of its own and no download."""
    import signal
    log = case.path("slow_requests.log")
    server, url = start_registry(case, "slow", ["--log", log])
    try:
        commands = [(["add", "json", "--registry", url], {}),
                    (["install"], {"ORLITH_REGISTRY_URL": url})]
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            for args, extra in commands:
                app = case.app()
                if args[0] == "install":
                    case.write(app + "/orlith.toml", '[package]\nname = "app"\n\n[dependencies]\njson = "1.0.0"\n')
                before = {f: case.read(app + "/" + f) for f in ("orlith.toml", "orlith.lock")}
                requests = os.path.getsize(log) if os.path.exists(log) else 0
                proc = subprocess.Popen([case.orlith] + args, cwd=case.path(app), env=dict(case.env, **extra),
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                # Interrupted once the registry has its request and the project its modules folder.
                deadline = time.monotonic() + TIMEOUT
                while proc.poll() is None and time.monotonic() < deadline and not (
                        os.path.exists(log) and os.path.getsize(log) > requests and
                        os.path.isdir(case.path(app, "orlith_modules"))):
                    time.sleep(0.05)
                what = f"{' '.join(args)} interrupted by {sig.name}"
                check(proc.poll() is None, f"{what}: ended before the interruption")
                proc.send_signal(sig)
                proc.communicate(timeout=TIMEOUT)
                check(proc.returncode == -sig, f"{what}: status {proc.returncode}")
                left = sorted(os.listdir(case.path(app)))
                check(left == ["orlith.lock", "orlith.toml", "src"], f"{what} left {left}")
                for name, data in before.items():
                    check(case.read(app + "/" + name) == data, f"{what}: {name} changed")
    finally:
        server.kill()
        server.wait()


def cache_faults(cache):
    """What an add must never leave in the cache, interrupted or not: a
    temporary (a name starting with "."), an empty folder, or an unpacked
    version without its orlith.toml."""
    faults = []
    for top, folders, files in os.walk(cache):
        faults += [os.path.join(top, n) for n in folders + files if n.startswith(".")]
        if not folders and not files:
            faults.append(top + " (empty)")
    unpacked = os.path.join(cache, "unpacked")
    for name in listing(unpacked):
        faults += [os.path.join(unpacked, name, v) for v in listing(os.path.join(unpacked, name))
                   if not os.path.exists(os.path.join(unpacked, name, v, "orlith.toml"))]
    return faults


def check_project_after(case, app, before, proc, sig, name, what):
    """An add that ended by the signal left the project as it was, or, when
    the signal came as it recorded the dependency, the whole add; one that
    finished first recorded `name` with its folder."""
    recorded = lambda: (("\n" + name + " = ").encode() in case.read(app + "/orlith.toml") and
                        name.encode() in case.read(app + "/orlith.lock") and
                        os.path.exists(case.path(app, "orlith_modules", name, "orlith.toml")))
    if proc.returncode == 0:
        check(recorded(), f"{what}: finished unrecorded")
        return
    check(proc.returncode == -sig, f"{what}: status {proc.returncode}")
    if any(case.read(app + "/" + file) != data for file, data in before.items()) and recorded():
        return
    left = sorted(os.listdir(case.path(app)))
    check(left == ["orlith.lock", "orlith.toml", "src"], f"{what} left {left}")
    for file, data in before.items():
        check(case.read(app + "/" + file) == data, f"{what}: {file} changed")


def interrupted_cache_writes(case):
    """An add interrupted while it fills the global cache (the archive's
    temporary file, or the staging folder of the unpacked copy) leaves
    neither there. A package of many files keeps each in place long enough
    to be seen; a run that never sees its moment still checks the rest.
    Interrupted as the package's folder in the project or its folder in the
    cache appears, it leaves the project as it was and no empty folder in
    the cache."""
    import signal
    for i in range(3000):
        case.write(f"bulk/src/f{i}.ol", "# filler\n" * 40)
    case.write("bulk/src/main.ol", "fn main() -> Int:\n    return 0\n")
    case.write("bulk/orlith.toml", '[package]\nname = "bulk"\nversion = "1.0.0"\n')
    packed = case.run(["pack", "-o", "../registry/bulk/1.0.0.olpkg"], cwd="bulk")
    check(packed.returncode == 0, f"pack bulk: {packed.stderr!r}")
    shutil.rmtree(case.path("bulk"))
    cache = case.path(".orlith_home", "cache")
    moments = {"archive": lambda: [n for n in listing(os.path.join(cache, "archives")) if ".tmp-" in n],
               "staging": lambda: [n for n in listing(cache) if n.startswith(".staging-")],
               "modules": lambda: listing(case.path("app", "orlith_modules")),
               "unpacked": lambda: listing(os.path.join(cache, "unpacked"))}
    plan = [(sig, moment) for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP) for moment in ("archive", "staging")]
    plan += [(signal.SIGINT, "modules"), (signal.SIGTERM, "modules"), (signal.SIGINT, "unpacked"),
             (signal.SIGTERM, "unpacked")]
    server, url = start_registry(case, "normal")
    seen = []
    try:
        for sig, moment in plan:
            found = moments[moment]
            shutil.rmtree(cache, ignore_errors=True)
            app = case.app()
            before = {f: case.read(app + "/" + f) for f in ("orlith.toml", "orlith.lock")}
            proc = subprocess.Popen([case.orlith, "add", "bulk", "--registry", url], cwd=case.path(app),
                                    env=case.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE)
            deadline = time.monotonic() + TIMEOUT
            while proc.poll() is None and time.monotonic() < deadline and not found():
                time.sleep(0.001)
            what = f"add interrupted by {sig.name} at the cache's {moment}"
            if proc.poll() is None:
                proc.send_signal(sig)
                seen.append(what)
            _, err = proc.communicate(timeout=TIMEOUT)
            check(proc.returncode in (0, -sig), f"{what}: status {proc.returncode}, {err!r}")
            left = cache_faults(cache)
            check(not left, f"{what} left {left}")
            check_project_after(case, app, before, proc, sig, "bulk", what)
    finally:
        server.kill()
        server.wait()
    if not seen:
        print("note: no add was seen filling the cache; the interrupted cache writes were not exercised")


def listing(folder):
    return os.listdir(folder) if os.path.isdir(folder) else []


# A git or curl that stalls once started ("FAKE_STARTED" gets its process
# id). Told to stop, it takes a moment and then writes into its clone's
# folder; with FAKE_MODE=deaf it does not stop at all. With FAKE_MODE=helper
# that is done by a helper it started (as git's index-pack), while the tool
# itself ends at once.
STALLING_TOOL = r"""#!/usr/bin/env python3
import os, signal, subprocess, sys, time
if sys.argv[1:] == ["--version"]:
    print("curl 8.0.0")
    sys.exit(0)
started = os.environ["FAKE_STARTED"]
dest = sys.argv[-1] if "clone" in sys.argv else None
if os.environ["FAKE_MODE"] == "helper":
    helper = started + ".helper"
    subprocess.Popen([sys.executable] + sys.argv, env=dict(os.environ, FAKE_MODE="late", FAKE_STARTED=helper))
    while not os.path.exists(helper):
        time.sleep(0.01)
def heard(number, frame):
    if os.environ["FAKE_MODE"] == "deaf":
        return
    if os.environ["FAKE_MODE"] == "helper":
        os._exit(1)
    time.sleep(0.3)
    if dest:
        os.makedirs(dest, exist_ok=True)
        open(os.path.join(dest, "late"), "w").close()
    open(started + ".done", "w").close()
    os._exit(1)
for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
    signal.signal(number, heard)
if dest:
    os.makedirs(dest, exist_ok=True)
with open(started + ".tmp", "w") as f:
    f.write(str(os.getpid()))
os.rename(started + ".tmp", started)
while True:
    time.sleep(0.05)
"""


def running(pid):
    """Whether the process runs; one that ended but was not reaped (an
    orphan where nothing reaps it) does not count."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            text = f.read()
    except OSError:
        return False
    return text[text.rindex(")") + 2] not in "ZX"


def interrupted_tools(case):
    """Interrupted while git or curl runs, a command ends by the signal,
    reports no failure of the tool, waits for the tool to end (killing one
    that does not within two seconds) and then leaves nothing of its own."""
    import signal
    fake = case.path("fakebin")
    os.makedirs(fake, exist_ok=True)
    for tool in ("git", "curl"):
        with open(os.path.join(fake, tool), "w") as f:
            f.write(STALLING_TOOL)
        os.chmod(os.path.join(fake, tool), 0o755)
    git_entry = 'geom = { git = "file:///nowhere/geom.git" }\n'
    add_git = (["add", "file:///nowhere/geom.git"], None, {})
    install_git = (["install"], git_entry, {})
    add_registry = (["add", "json", "--registry", "http://registry.invalid"], None, {})
    install_registry = (["install"], 'json = "1.0.0"\n', {"ORLITH_REGISTRY_URL": "http://registry.invalid"})
    cases = [("git", install_git, signal.SIGINT, "late"), ("git", install_git, signal.SIGTERM, "late"),
             ("git", add_git, signal.SIGHUP, "late"), ("git", install_git, signal.SIGTERM, "deaf"),
             ("git", add_git, signal.SIGTERM, "helper"), ("git", install_git, signal.SIGINT, "helper"),
             ("curl", add_registry, signal.SIGINT, "late"), ("curl", install_registry, signal.SIGTERM, "late"),
             ("curl", add_registry, signal.SIGHUP, "deaf")]
    started = case.path("tool_started")
    for tool, (args, entry, extra), sig, mode in cases:
        app = case.app()
        if entry:
            case.write(app + "/orlith.toml", '[package]\nname = "app"\n\n[dependencies]\n' + entry)
        before = {f: case.read(app + "/" + f) for f in ("orlith.toml", "orlith.lock")}
        for name in (started, started + ".done", started + ".helper", started + ".helper.done"):
            if os.path.exists(name):
                os.remove(name)
        env = dict(case.env, PATH=fake + os.pathsep + os.environ["PATH"], FAKE_STARTED=started, FAKE_MODE=mode,
                   **extra)
        proc = subprocess.Popen([case.orlith] + args, cwd=case.path(app), env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        deadline = time.monotonic() + TIMEOUT
        while proc.poll() is None and time.monotonic() < deadline and not os.path.exists(started):
            time.sleep(0.02)
        what = f"{' '.join(args)} interrupted by {sig.name} while a {mode} {tool} runs"
        check(proc.poll() is None and os.path.exists(started), f"{what}: {tool} never ran")
        if not os.path.exists(started):
            proc.kill()
            proc.communicate()
            continue
        pid = int(open(started).read())
        proc.send_signal(sig)
        _, err = proc.communicate(timeout=TIMEOUT)
        check(proc.returncode == -sig, f"{what}: status {proc.returncode}")
        check(err == b"", f"{what}: reported {err!r}")
        pids = [pid] + ([int(open(started + ".helper").read())] if mode == "helper" else [])
        for left_running in filter(running, pids):
            os.kill(left_running, signal.SIGKILL)
            check(False, f"{what}: {tool} still runs")
        awaited = started + (".helper.done" if mode == "helper" else ".done")
        check(mode == "deaf" or os.path.exists(awaited), f"{what}: {tool} was not awaited")
        left = sorted(os.listdir(case.path(app)))
        check(left == ["orlith.lock", "orlith.toml", "src"], f"{what} left {left}")
        for name, data in before.items():
            check(case.read(app + "/" + name) == data, f"{what}: {name} changed")


def interrupted_git_adds(case):
    """A Git add interrupted while the real git clones (its scratch folder
    just made, its pack arriving, the checkout being moved into place, or a
    few milliseconds in) waits for git and the helpers it started, then
    leaves the project as it was: no scratch folder, no "orlith_modules"."""
    import signal
    work = case.path("bigrepo")
    for i in range(200):
        case.write(f"bigrepo/src/f{i}.ol", "# " + os.urandom(1000).hex() + "\n")
    case.write("bigrepo/orlith.toml", '[package]\nname = "bigrepo"\nversion = "1.0.0"\n')
    env = dict(os.environ, GIT_AUTHOR_NAME="T", GIT_AUTHOR_EMAIL="t@example.org", GIT_COMMITTER_NAME="T",
               GIT_COMMITTER_EMAIL="t@example.org", GIT_CONFIG_NOSYSTEM="1", HOME=case.root)
    for args in (["init", "-q", "-b", "main"], ["add", "-A"], ["commit", "-q", "-m", "one"]):
        subprocess.run(["git"] + args, cwd=work, env=env, check=True, capture_output=True)
    bare = case.path("bigrepo.git")
    subprocess.run(["git", "clone", "-q", "--bare", work, bare], env=env, check=True, capture_output=True)
    url = "file://" + bare
    scratch = lambda: os.path.exists(case.path("app", ".orlith_clone_tmp"))
    moments = {"scratch": scratch,
               "pack": lambda: listing(case.path("app", ".orlith_clone_tmp", ".git", "objects", "pack")),
               "move": lambda: os.path.exists(case.path("app", "orlith_modules"))}
    plan = [(signal.SIGINT, "scratch"), (signal.SIGTERM, "pack"), (signal.SIGINT, "pack"),
            (signal.SIGTERM, "move"), (signal.SIGINT, 0.03), (signal.SIGTERM, 0.045)]
    for sig, moment in plan:
        app = case.app()
        before = {f: case.read(app + "/" + f) for f in ("orlith.toml", "orlith.lock")}
        proc = subprocess.Popen([case.orlith, "add", url], cwd=case.path(app), env=dict(case.env, HOME=case.root),
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if isinstance(moment, float):
            time.sleep(moment)
        else:
            deadline = time.monotonic() + TIMEOUT
            while proc.poll() is None and time.monotonic() < deadline and not moments[moment]():
                time.sleep(0.001)
        what = f"git add interrupted by {sig.name} at {moment}"
        if proc.poll() is None:
            proc.send_signal(sig)
        _, err = proc.communicate(timeout=TIMEOUT)
        check(proc.returncode in (0, -sig), f"{what}: status {proc.returncode}, {err!r}")
        check(proc.returncode == 0 or err == b"", f"{what}: reported {err!r}")
        check_project_after(case, app, before, proc, sig, "bigrepo", what)


def manifest_round_trip(case):
    app = case.app()
    manifest = ('[package]\nname = "app"\nversion = "0.1.0"\nentrypoint = "src/main.ol"\nauthors = []\n'
                'license = "MIT"\nedition = 2026\n\n[dependencies]\n'
                'branchy = { branch = "main" }\nfeatured = { version = "1.0", features = "fast" }\n'
                'pinned = { git = "file:///nowhere/p.git", tag = "v1" }\n\n[build]\nopt = 3\n')
    case.write(app + "/orlith.toml", manifest)
    case.write("locallib/orlith.toml", MANIFEST)
    added = case.run(["add", "../locallib", "--as", "locallib"], cwd=app)
    check(added.returncode == 0, f"add path: {added!r}")
    text = case.read(app + "/orlith.toml").decode()
    check('locallib = { path = "../locallib" }' in text, f"after add: {text}")
    removed = case.run(["remove", "locallib"], cwd=app)
    check(removed.returncode == 0, f"remove: {removed!r}")
    check(case.read(app + "/orlith.toml").decode() == manifest, f"add then remove changed the manifest")


def hidden_login(case):
    """Types a token at a pseudo-terminal: it is not shown, and the terminal
    echoes again afterwards, also after Ctrl-C at the prompt."""
    def session(keys):
        master, slave = os.openpty()
        def own_terminal():
            # A session of its own with the pseudo-terminal as its terminal,
            # so that Ctrl-C typed there interrupts it.
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
        proc = subprocess.Popen([case.orlith, "login"], stdin=slave, stdout=slave, stderr=slave, env=case.env,
                                cwd=case.root, preexec_fn=own_terminal)
        seen = b""

        def read_until(text):
            nonlocal seen
            deadline = time.monotonic() + TIMEOUT
            while text not in seen and time.monotonic() < deadline:
                ready, _, _ = select.select([master], [], [], 1)
                if ready:
                    try:
                        chunk = os.read(master, 4096)
                    except OSError:
                        break
                    if not chunk:
                        break
                    seen += chunk

        read_until(b"Token: ")
        # Wait until echo is off, so the keys are not shown by a terminal
        # that has not been told yet.
        deadline = time.monotonic() + TIMEOUT
        while termios.tcgetattr(slave)[3] & termios.ECHO and time.monotonic() < deadline:
            time.sleep(0.02)
        os.write(master, keys)
        status = proc.wait(timeout=TIMEOUT)
        echo = bool(termios.tcgetattr(slave)[3] & termios.ECHO)
        os.close(slave)
        try:
            while select.select([master], [], [], 0.2)[0]:
                chunk = os.read(master, 4096)
                if not chunk:
                    break
                seen += chunk
        except OSError:
            pass
        os.close(master)
        return status, seen, echo

    status, seen, echo = session(b"s3cret-token\r")
    check(status == 0, f"login: status {status}, shown {seen!r}")
    check(b"s3cret-token" not in seen, f"the token was shown: {seen!r}")
    check(b"Successfully logged in" in seen, f"login: {seen!r}")
    check(echo, "echo stays off after login")
    check(b"s3cret-token" in case.read(".orlith_home/credentials.toml"), "the token was not saved")

    status, seen, echo = session(b"half\x03")
    check(status != 0, f"Ctrl-C: status {status}")
    check(echo, "echo stays off after Ctrl-C")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--orlith", required=True)
    args = ap.parse_args()
    root = tempfile.mkdtemp(prefix="orlith_package_faults_")
    try:
        case = Case(os.path.abspath(args.orlith), root)
        steps = [damaged_archives, archive_names, hostile_names, out_of_memory, registry_failures, interrupted_downloads,
                 interrupted_cache_writes, interrupted_git_adds, interrupted_tools, manifest_round_trip, hidden_login]
        if os.environ.get("ORLITH_SANITIZED"):
            # A sanitizer reserves far more address space than any limit
            # small enough to matter, so a limited run cannot even start.
            print("note: built with a sanitizer, the out-of-memory cases are not run")
            steps.remove(out_of_memory)
        for step in steps:
            step(case)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    if FAILURES:
        print(f"{len(FAILURES)} check(s) failed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
