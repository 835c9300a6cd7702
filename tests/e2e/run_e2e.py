#!/usr/bin/env python3
"""Runs one end-to-end case: an Orlith program with its expectations written
in comments, checked against the real orlith binary.

Directives (each a whole comment line in the .ol file):
  #> text              one expected line of standard output ("#>" alone: an empty line)
  #! text              one expected line of standard error; without any, stderr must be empty
  #< text              one line fed to standard input
  # stdin from: PATH   standard input is the bytes of PATH (in the case's copy), in place
                       of "#<" lines: for input that is not UTF-8
  # exit: N            expected exit status of the last command (default 0); with several
                       commands, "# exit: N1 N2 ..." gives the status of each
  # command: ...       orlith arguments, {file} standing for the program (default: run {file})
  # command in DIR: ...  the same, run with DIR (relative to the case folder) as working folder
  # engines: ...       the engines this case runs on (default: all engines)
  # file: PATH         after the run PATH holds exactly the text of the "#= text" lines
                       that follow (each ended by a line feed)
  # file-hex: PATH HEX after the run PATH holds exactly these bytes (blanks in HEX ignored)
  # absent: PATH       after the run nothing exists at PATH
  # listing: DIR = a b the names in DIR after the run are exactly these (sorted)
  # durations          elapsed times in the output ("1.50ms", "12.00µs") compare as "{time}"
  # differs: NAME ...  the engines differ here by these entries of DIFFERENCES (below);
                       the interpreter's expectations are then the "#i>" (stdout), "#i!"
                       (stderr) and "# interp exit: N" lines alone (none: empty, status 0)
                       (for an entry of the native engine: "#n>", "#n!", "# native exit: N")
  #n! / # native exit: without a native entry in "# differs:", the native check's refusal
                       of a program it cannot run as the machine does: "#n! Native compile
                       error: L:C: ..." with one of the check's texts, and "# native exit: 1"
  # stdout to: PATH    the commands' standard output goes to PATH (say /dev/full), not compared;
                       a relative PATH is in the case's copy (for "# file-hex:")
  # stdout head: N     standard output is a pipe whose reader closes it after N lines
  # server: CMD        a peer started in the case's folder before the commands and stopped
                       after them (several lines start several); when CMD names a {port},
                       the commands start only once 127.0.0.1 accepts connections on it
  # env: NAME=VALUE    an environment variable of the commands (placeholders expanded)
  # snapshot: ... and # mouse: ...   the last frame's size and checksum (see snapshot.py)
  # platform: NAME     the case's output belongs to this platform ("linux" or "windows");
                       it runs only where --platform names it (default: every platform)
  # address space: N MiB  the commands run with at most N MiB of address space (a
                       container's limit, ulimit -v) and an 8 MiB stack limit, the usual, from
                       which a native program's threads take their stacks; POSIX only: the case
                       is skipped where no such limit can be set (Windows, a launcher) and in a
                       sanitized build (ORLITH_SANITIZED set), which reserves far more
                       address space than any such limit
  # native address space: N MiB  the same limit on the native engine alone, whose
                       commands (the compiler, and the executable it builds) run under it;
                       the other engines run the case without a limit

Engines: "vm" runs `orlith run`; "interp" runs the same words through the
test-only interpreter program (--interp), on every case whose commands all
run a source program. Its standard error is compared once "VM runtime error: "
and "Runtime error at L:C: " (with the "In 'FILE': " or "In standard module
'NAME': " naming an included file or module before it, or "Runtime error: ") are reduced to the message, so one
expectation serves both engines. --compare runs a program on
both engines and checks that they agree (the examples have no expectations).

Engine "native" runs every case whose commands all run a source program
with --native added after "run" (the program is built with gcc and the
executable run with the words after the file);
"Uncaught Exception: " is reduced like the other error forms. A case naming a
native entry of DIFFERENCES gives the native expectations (or is not run); a
listed case that runs unchanged fails. Every other case prints the machine's
output natively or is refused by the native check ("#n!" lines): a C compiler
failure fails it. In a sanitized build (ORLITH_SANITIZED set) the native
engine only writes each program's C (`compile --emit-c`) and fails on a
sanitizer's report: the C that gcc builds carries no sanitizer.

On Windows, where a source that mentions "gui" or "game" takes the native
route of `run`, the "vm" engine builds such a source first and runs its
image, unless the case names its engines.

Placeholders in "# command:" and "# server:" lines: {port}, {port2}, ... each stand
for a free TCP port on 127.0.0.1, chosen per run, the same number wherever the same
placeholder appears; {python} is the Python interpreter running this script;
{peers} is the folder of the test peers (tests/peers). In "# command:" lines
and "# env:" values {dir} is the case's copy; in "# env:" values {path} is the
caller's PATH; in both, {xHH} is the byte with the hex value HH, so that an argument
or a variable can hold bytes that are not UTF-8 (POSIX only: name "# platform: linux"). A peer started with "--host ADDRESS" is waited for on that
loopback address. A program learns a port from its own command line
(os_get_args).

The commands run with ORLITH_HOME set to ".orlith_home" inside the case's copy
and without the caller's ORLITH_TOKEN and ORLITH_REGISTRY_URL.

Several command lines run in order, sharing standard input (each gets all
"#<" lines); their outputs are concatenated; unless "# exit:" lists one
status per command, every command but the last must exit 0.

Each case runs in a fresh temporary copy of its folder, so files a command
writes never land in the source tree; the program's path is its base name,
so messages that quote paths are stable. Where a message shows an absolute
path, the copy's folder appears as "{dir}" in the output compared, and a
chosen port after a colon as its placeholder (":{port}").

--launcher runs orlith through another program (for the Windows build:
"wine"); the folder's Windows spelling ("Z:\\tmp\\...") then also reads as "{dir}".
"""
import argparse
import os
import random
import re
import shlex
import shutil
import socket
import subprocess
import sys
import tempfile
import time

try:
    import fcntl
except ImportError:  # not on Windows: peer ports are then not claimed across drivers
    fcntl = None
try:
    import resource
except ImportError:  # not on Windows: there "# address space:" cases are skipped
    resource = None

import snapshot

ENGINES = {
    # engine name -> default command line
    "vm": "run {file}",
    "interp": "run {file}",
    "native": "run --native {file}",
}

# Where the interpreter may differ from the virtual machine: a case naming an
# entry gives the interpreter's own expectations; a "vm only" entry skips the
# interpreter.
DIFFERENCES = {
    "display": ("struct and function values show differently", False),
    "wording": ("one fault is worded differently", False),
    "equality": ("== on arrays, functions or mixed kinds fails on the interpreter", False),
    "forward-use": ("top-level code using a later function or struct fails on the interpreter", False),
    "callee-first": ("a callee expression with effects runs before the arguments on the interpreter", False),
    "threads": ("thread messages, argument kinds, parameter counts, spawning inside a thread", False),
    "compile-route": ("images and compile errors exist only on the compile route", True),
    "program-path": ("os_get_args starts with the running program's own path", False),
    "for-snapshot": ("a for over a list walks a copy taken at its start on the interpreter, so stores into the "
                     "list inside the loop are not seen", False),
}

# Where a native build differs from the virtual machine (what docs/native.md
# lists). A case naming an entry whose third field is "own" gives the native
# expectations ("#n>", "#n!", "# native exit: N"); "unrun" leaves the case
# unrun natively. A listed case that passes on the VM's expectations fails, so
# the table never keeps an entry that no longer differs.
DIFFERENCES.update({
    "native-display": ("the C runtime prints floats in its own digits", False, "own"),
    "native-wording": ("uncaught failures and non-text throws are reported in the C runtime's words", False, "own"),
    "native-runtime": ("the C runtime answers differently", False, "own"),
    "native-input-once": ("a program read from a pipe or FIFO cannot be read again for the native build: not run",
                          False, "unrun"),
    "native-try-body": ("a try body's locals stay in the function's C frame, where the collector still sees them, "
                        "until the function returns: what only they held is not given back when the catch begins; "
                        "not run", False, "unrun"),
})

# The native check's refusals, made before any C is written: a native build
# gives the machine's result or one of these (at a position of the program, or
# of a file it includes, naming the function the position is in), some
# followed by what to write instead.
REFUSAL_RE = re.compile(r"Native compile error: (?:\S+:)?\d+:\d+: (?:in function '[^']+': )?(?:'[^']+' is (?:shared on the virtual machine "
                        r"but copied in native code, so this program cannot be compiled natively|not available in "
                        r"native code(?: with these arguments)?)|the result of '[^']+' is not available in native "
                        r"code|the thread function '[^']+' uses the global '[^']+', which a thread does not see on "
                        r"the virtual machine, so this program cannot be compiled natively|"
                        r"'extern fn [^']+' does not match the C library's '[^']+', so this program cannot be "
                        r"compiled natively|the extern function '[^']+' is not part of the C runtime, so orlith "
                        r"cannot link a program that calls it; use --emit-c \(or --freestanding\) and link the C "
                        r"with your own code|[^:]+ cannot be compiled natively)(?:; [^:;]+)?$")

# The error forms of the engines, reduced to the message (the interpreter
# names the file or module of a position that lies in an included one).
ERROR_PREFIX_RE = re.compile(r"VM runtime error: |(?:In (?:standard module )?'[^']*': )?Runtime error at \d+:\d+: |"
                             r"Runtime error: |Uncaught Exception: ")

COMMAND_RE = re.compile(r"^# command(?: in (.+?))?:(.*)$")
PORT_RE = re.compile(r"\{port\d*\}")
# Lock files by which drivers running at the same time claim peer ports.
PORT_CLAIMS = os.path.join(tempfile.gettempdir(), f"orlith-e2e-ports-{os.getuid() if hasattr(os, 'getuid') else 0}")
DURATION_RE = re.compile(r"\d+\.\d\d(?:s|ms|\u00b5s|ns)")

# The frame snapshot tool (--snapshot-tool), for "# snapshot:" cases.
SNAPSHOT_TOOL = None

# Set from the command line: the words that run orlith and the platform it runs on.
LAUNCHER = []
PLATFORM = "linux"
PEERS_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "peers")

# How long a "# server:" peer may take to accept connections.
SERVER_START_TIMEOUT = 15


def parse_case(path):
    case = {"stdout": [], "stderr": [], "stdin": [], "exit": [0], "commands": [], "engines": None,
            "files": [], "hex_files": [], "absent": [], "listings": [], "servers": [],
            "differs": None, "interp_stdout": [], "interp_stderr": [], "interp_exit": [0],
            "native_stdout": [], "native_stderr": [], "native_exit": [0],
            "stdout_to": None, "stdout_head": None, "durations": False, "env": [], "address_space": None,
            "native_address_space": None, "stdin_from": None}
    current_file = None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n").rstrip("\r").lstrip()
            if line.startswith("#="):
                if current_file is None:
                    raise ValueError(f"{path}: '#=' line without '# file:'")
                text = line[2:]
                current_file[1].append(text[1:] if text.startswith(" ") else text)
                continue
            current_file = None
            for mark, key in (("#n>", "native_stdout"), ("#n!", "native_stderr"),
                              ("#i>", "interp_stdout"), ("#i!", "interp_stderr"),
                              ("#>", "stdout"), ("#!", "stderr"), ("#<", "stdin")):
                if line.startswith(mark):
                    text = line[len(mark):]
                    case[key].append(text[1:] if text.startswith(" ") else text)
                    break
            else:
                if snapshot.parse_directive(line, case):
                    continue
                m = COMMAND_RE.match(line)
                if m:
                    case["commands"].append((m.group(1), m.group(2).strip()))
                elif line.startswith("# native exit:"):
                    case["native_exit"] = [int(v) for v in line.split(":", 1)[1].split()]
                elif line.startswith("# interp exit:"):
                    case["interp_exit"] = [int(v) for v in line.split(":", 1)[1].split()]
                elif line.startswith("# differs:"):
                    names = line.split(":", 1)[1].split()
                    for name in names:
                        if name not in DIFFERENCES:
                            raise ValueError(f"{path}: '# differs: {name}' names no entry of DIFFERENCES")
                    case["differs"] = names
                elif line.startswith("# exit:"):
                    case["exit"] = [int(v) for v in line.split(":", 1)[1].split()]
                elif line.startswith("# stdout to:"):
                    case["stdout_to"] = line.split(":", 1)[1].strip()
                elif line.startswith("# stdin from:"):
                    case["stdin_from"] = line.split(":", 1)[1].strip()
                elif line.startswith("# stdout head:"):
                    case["stdout_head"] = int(line.split(":", 1)[1])
                elif line.startswith("# server:"):
                    case["servers"].append(line.split(":", 1)[1].strip())
                elif line.startswith("# env:"):
                    case["env"].append(line.split(":", 1)[1].strip().split("=", 1))
                elif line == "# durations":
                    case["durations"] = True
                elif line.startswith("# address space:"):
                    amount, unit = line.split(":", 1)[1].split()
                    if unit != "MiB":
                        raise ValueError(f"{path}: '# address space:' is given in MiB")
                    case["address_space"] = int(amount) << 20
                elif line.startswith("# platform:"):
                    case["platform"] = line.split(":", 1)[1].split()
                elif line.startswith("# engines:"):
                    case["engines"] = line.split(":", 1)[1].split()
                elif line.startswith("# native address space:"):
                    amount, unit = line.split(":", 1)[1].split()
                    if unit != "MiB":
                        raise ValueError(f"{path}: '# native address space:' is given in MiB")
                    case["native_address_space"] = int(amount) << 20
                elif line.startswith("# file:"):
                    current_file = (line.split(":", 1)[1].strip(), [])
                    case["files"].append(current_file)
                elif line.startswith("# file-hex:"):
                    target, hexbytes = line.split(":", 1)[1].strip().split(None, 1)
                    case["hex_files"].append((target, bytes.fromhex(hexbytes.replace(" ", ""))))
                elif line.startswith("# absent:"):
                    case["absent"].append(line.split(":", 1)[1].strip())
                elif line.startswith("# listing:"):
                    folder, names = line.split(":", 1)[1].split("=", 1)
                    case["listings"].append((folder.strip(), sorted(names.split())))
    return case


def is_case(path):
    c = parse_case(path)
    return bool(c["stdout"] or c["stderr"] or c["exit"] != [0] or c["commands"] or c["files"] or c["hex_files"]
                or c.get("snapshot"))


def check_files(case, root, written=True):
    problems = []
    for target in case["absent"]:
        if os.path.lexists(os.path.join(root, target)):
            problems.append(f"{target} exists but should not")
    if not written:
        return problems
    for target, lines in case["files"]:
        full = os.path.join(root, target)
        expected = "".join(l + "\n" for l in lines)
        if not os.path.isfile(full):
            problems.append(f"file {target} missing")
            continue
        with open(full, encoding="utf-8", newline="") as f:
            got = f.read()
        if got != expected:
            problems.append(f"file {target} differs:\n--- expected\n{expected}--- got\n{got}")
    for target, data in case["hex_files"]:
        full = os.path.join(root, target)
        if not os.path.isfile(full):
            problems.append(f"file {target} missing")
            continue
        with open(full, "rb") as f:
            got = f.read()
        if got != data:
            problems.append(f"file {target} differs:\n--- expected\n{data.hex(' ')}\n--- got\n{got.hex(' ')}")
    for folder, names in case["listings"]:
        if not os.path.isdir(os.path.join(root, folder)):
            problems.append(f"folder {folder} missing")
            continue
        got = sorted(os.listdir(os.path.join(root, folder)))
        if got != names:
            problems.append(f"folder {folder} holds {got}, expected {names}")
    return problems


def peer_port_range():
    """Ports for the peers of the cases: just below the range the system hands
    to sockets bound to port 0 and to outgoing connections, so no such socket
    (a unit test's peer, a client's end) takes a port between its choice
    here and the peer's own bind."""
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            low = int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        low = 32768
    if low - 4000 < 1024:
        return range(20000, 30000)
    return range(max(1024, low - 12000), low)


def claim_port(port):
    """A lock on a file named after the port, which every driver running at
    the same time respects; None when another driver holds it. Closing the
    file lets the port go."""
    if fcntl is None:
        return open(os.devnull)
    os.makedirs(PORT_CLAIMS, exist_ok=True)
    claim = open(os.path.join(PORT_CLAIMS, str(port)), "a")
    try:
        fcntl.flock(claim, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        claim.close()
        return None
    return claim


def port_is_free(port):
    """True when the port takes a TCP and a UDP socket (peers serve either)."""
    tcp = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        tcp.bind(("127.0.0.1", port))
        udp.bind(("127.0.0.1", port))
        return True
    except OSError:
        return False
    finally:
        tcp.close()
        udp.close()


def free_port(held):
    """A loopback port free for TCP and UDP, claimed (see claim_port) until
    the caller closes what it adds to `held`."""
    ports = peer_port_range()
    for _ in range(1000):
        port = random.randrange(ports.start, ports.stop)
        claim = claim_port(port)
        if claim is None:
            continue
        if port_is_free(port):
            held.append(claim)
            return port
        claim.close()
    raise RuntimeError(f"no free loopback port in {ports.start}-{ports.stop - 1}")


def pick_ports(texts, held):
    """A free loopback port for each distinct {port...} placeholder in the
    texts, each claimed until the caller closes what it adds to `held`."""
    names = sorted({m for t in texts for m in PORT_RE.findall(t)})
    return {n: str(free_port(held)) for n in names}


def expand(text, ports):
    text = text.replace("{python}", shlex.quote(sys.executable)).replace("{peers}", shlex.quote(PEERS_DIR))
    return PORT_RE.sub(lambda m: ports[m.group(0)], text)


BYTE_RE = re.compile(r"\{x([0-9A-Fa-f]{2})\}")


def expand_bytes(text):
    """{xHH} as the byte HH: a byte above 7F as the lone surrogate that
    os.fsencode turns back into that byte."""
    def byte(m):
        value = int(m.group(1), 16)
        return chr(0xDC00 + value) if value >= 0x80 else chr(value)
    return BYTE_RE.sub(byte, text)


def wait_for_port(proc, port, host="127.0.0.1"):
    deadline = time.monotonic() + SERVER_START_TIMEOUT
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            return f"exited with status {proc.returncode} before accepting connections"
        try:
            with socket.create_connection((host, int(port)), timeout=1):
                return None
        except OSError:
            time.sleep(0.05)
    return f"accepted no connection on port {port} within {SERVER_START_TIMEOUT} s"


def start_servers(case, root, ports):
    """Starts the case's peers; returns them and a list of problems."""
    servers = []
    for command in case["servers"]:
        # The peer's own output goes to a file, so a chatty peer never blocks.
        log = tempfile.TemporaryFile()
        proc = subprocess.Popen(shlex.split(expand(command, ports)), cwd=root, stdin=subprocess.DEVNULL,
                                stdout=log, stderr=subprocess.STDOUT)
        servers.append((proc, log))
        placeholder = PORT_RE.search(command)
        host = re.search(r"--host\s+(127\.[0-9.]+)", command)
        problem = wait_for_port(proc, ports[placeholder.group(0)], host.group(1) if host else "127.0.0.1") \
            if placeholder else None
        if problem:
            log.seek(0)
            output = log.read().decode("utf-8", "replace")
            return servers, [f"server '{command}' {problem}" + (f":\n{output}" if output else "")]
    return servers, []


def stop_servers(servers):
    for proc, log in servers:
        if proc.poll() is None:
            proc.terminate()
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        log.close()


def run_commands(orlith, case, root, name, engine):
    """Runs the case's commands with `orlith` (the binary of the engine)."""
    commands = case["commands"] or [(None, ENGINES[engine])]
    claims = []
    try:
        ports = pick_ports([c for _, c in commands] + case["servers"] + [v for _, v in case["env"]], claims)
        servers, problems = start_servers(case, root, ports)
        try:
            if problems:
                return "", "", problems
            return run_programs(orlith, case, commands, root, name, ports)
        finally:
            stop_servers(servers)
    finally:
        for claim in claims:
            claim.close()


def command_env(case, root, ports):
    env = dict(os.environ)
    for name in ("ORLITH_TOKEN", "ORLITH_REGISTRY_URL"):
        env.pop(name, None)
    env["ORLITH_HOME"] = os.path.join(root, ".orlith_home")
    for name, value in case["env"]:
        value = value.replace("{dir}", root).replace("{path}", os.environ.get("PATH", ""))
        env[name] = expand_bytes(expand(value, ports))
    return env


def run_programs(orlith, case, commands, root, name, ports):
    stdin = "".join(l + "\n" for l in case["stdin"]).encode()
    if case["stdin_from"]:
        with open(os.path.join(root, case["stdin_from"]), "rb") as f:
            stdin = f.read()
    env = command_env(case, root, ports)
    out, err, statuses = "", "", []
    for subdir, command in commands:
        argv = LAUNCHER + [orlith] + [expand_bytes(a.replace("{file}", name).replace("{dir}", root))
                           for a in shlex.split(expand(command, ports))]
        cwd = os.path.join(root, subdir) if subdir else root
        if case.get("image_route") and argv[1:2] == ["run"] and name in argv[2:]:
            # The source would take the native route: build the image, run that.
            built = subprocess.run(LAUNCHER + [orlith, "build", name], cwd=cwd, capture_output=True, timeout=120, env=env)
            if built.returncode != 0:
                return "", built.stderr.decode("utf-8", "replace"), [f"build of {name} failed"]
            argv[argv.index(name, 2)] = os.path.splitext(name)[0] + ".olbc"
        stdout, stderr, status = run_program(argv, cwd, stdin, case, env)
        out += stdout.decode("utf-8", "replace").replace("\r\n", "\n")
        err += stderr.decode("utf-8", "replace").replace("\r\n", "\n")
        statuses.append(status)
    exits = (case["interp_exit"] if case.get("use_interp") else
             case["native_exit"] if case.get("use_native") else case["exit"])
    expected = exits if len(exits) == len(commands) else [0] * (len(commands) - 1) + exits[-1:]
    problems = [] if statuses == expected else [f"exit statuses {statuses}, expected {expected}"]
    real = os.path.realpath(root)
    for spelling in ([real, "Z:" + real.replace("/", "\\")] if LAUNCHER else [real]):
        out, err = out.replace(spelling, "{dir}"), err.replace(spelling, "{dir}")
    for placeholder, port in sorted(ports.items(), key=lambda item: -len(item[1])):
        out, err = out.replace(":" + port, ":" + placeholder), err.replace(":" + port, ":" + placeholder)
    return out, err, problems


def limits(case):
    """What a command's process sets before it runs: the case's limits, if any."""
    size = case["address_space"]
    if size is None:
        return None

    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (size, size))
        stack = 8 << 20
        _, hard = resource.getrlimit(resource.RLIMIT_STACK)
        if hard != resource.RLIM_INFINITY:
            stack = min(stack, hard)
        resource.setrlimit(resource.RLIMIT_STACK, (stack, hard))
    return limit


def run_program(argv, cwd, stdin, case, env):
    """Runs one command; its standard output, standard error and exit status."""
    before = limits(case)
    if case["stdout_to"]:
        with open(os.path.join(cwd, case["stdout_to"]), "wb") as sink:
            proc = subprocess.run(argv, cwd=cwd, input=stdin, stdout=sink, stderr=subprocess.PIPE, timeout=120,
                                  env=env, preexec_fn=before)
        return b"", proc.stderr, proc.returncode
    if case["stdout_head"] is None:
        proc = subprocess.run(argv, cwd=cwd, input=stdin, capture_output=True, timeout=120, env=env,
                              preexec_fn=before)
        return proc.stdout, proc.stderr, proc.returncode
    with tempfile.TemporaryFile() as feed, tempfile.TemporaryFile() as errors:
        feed.write(stdin)
        feed.seek(0)
        proc = subprocess.Popen(argv, cwd=cwd, stdin=feed, stdout=subprocess.PIPE, stderr=errors, env=env,
                                preexec_fn=before)
        try:
            out = b"".join(proc.stdout.readline() for _ in range(case["stdout_head"]))
            proc.stdout.close()
            proc.wait(timeout=30)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        errors.seek(0)
        return out, errors.read(), proc.returncode


def reduce_errors(text):
    return ERROR_PREFIX_RE.sub("", text)


def interp_skip_reason(case):
    """Why the interpreter does not run this case, or None."""
    for name in case["differs"] or []:
        if DIFFERENCES[name][1]:
            return f"vm only ({DIFFERENCES[name][0]})"
    for _, command in case["commands"]:
        words = shlex.split(command)
        if not words or words[0] != "run":
            return "its commands do more than run a program"
        if any(w.endswith(".olbc") for w in words[1:]):
            return "it runs a bytecode image"
    return None


# A sanitized report on standard error: the run found a memory or
# undefined-behaviour fault.
SANITIZER_REPORT_RE = re.compile(r"ERROR: (?:Address|Leak|Thread)Sanitizer|runtime error: ")


def emit_only(orlith, case, path):
    """The native engine in a sanitized build: only orlith itself carries the
    sanitizer there, not the C that gcc builds from its output, so each run
    command's program goes through the native check and the C generator
    (`compile --emit-c`), and the case passes when no run reports a fault; what
    the built programs print is the full suite's to check."""
    folder, name = os.path.split(os.path.abspath(path))
    problems = []
    with tempfile.TemporaryDirectory(prefix="orlith-e2e-") as scratch:
        root = os.path.join(scratch, os.path.basename(folder))
        shutil.copytree(folder, root, symlinks=True)
        for subdir, command in case["commands"] or [(None, ENGINES["vm"])]:
            words = [w.replace("{file}", name) for w in shlex.split(command)][1:]
            programs = [w for w in words if not w.startswith("-")][:1]
            argv = LAUNCHER + [orlith, "compile", "--emit-c", "-o", os.path.join(scratch, "emitted.c")] + programs
            cwd = os.path.join(root, subdir) if subdir else root
            proc = subprocess.run(argv, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
            err = proc.stderr.decode("utf-8", "replace")
            if proc.returncode not in (0, 1) or SANITIZER_REPORT_RE.search(err):
                problems.append(f"{' '.join(argv)}: status {proc.returncode}\n{err}")
    if problems:
        print(f"FAIL {path} [native, C emitted only]")
        for p in problems:
            print(p)
        return 1
    return 0


def run(binaries, path, engine):
    case = parse_case(path)
    if case.get("platform") and PLATFORM not in case["platform"]:
        print(f"{path}: skipped: output of platform {' '.join(case['platform'])}")
        return 0
    if case["engines"] is not None and engine not in case["engines"]:
        print(f"{path}: skipped: not for engine {engine}")
        return 0
    if engine == "native" and case["native_address_space"] is not None:
        case["address_space"] = case["native_address_space"]
    if case["address_space"] is not None:
        if resource is None or LAUNCHER:
            print(f"{path}: skipped: no address-space limit can be set here")
            return 0
        if os.environ.get("ORLITH_SANITIZED"):
            print(f"{path}: skipped: a sanitizer reserves more address space than the limit")
            return 0
    interp = engine == "interp"
    if interp:
        reason = interp_skip_reason(case)
        if reason:
            print(f"{path}: skipped: {reason}")
            return 0
        case["use_interp"] = any(len(DIFFERENCES[n]) == 2 for n in case["differs"] or [])
    native = engine == "native"
    if native:
        reason = interp_skip_reason(case)
        if reason:
            print(f"{path}: skipped: {reason}")
            return 0
        kinds = {DIFFERENCES[n][2] for n in case["differs"] or [] if len(DIFFERENCES[n]) == 3}
        case["use_native"] = "own" in kinds
        if not kinds and (case["native_stderr"] or case["native_stdout"]):
            # No difference: the build refuses the program, saying why.
            # (With several commands, the ones before the refused build print as on the machine.)
            several = len(case["commands"]) > 1
            if ((case["native_stdout"] and not several) or case["native_exit"][-1:] != [1] or
                    not all(REFUSAL_RE.match(line) for line in case["native_stderr"])):
                print(f"FAIL {path} [native]: native expectations without a native entry in '# differs:' must be a refusal")
                return 1
            case["use_native"] = True
            # Refused before any C is written.
            if not several:
                case["absent"] = case["absent"] + [os.path.splitext(os.path.basename(path))[0] + ".c"]
        if "unrun" in kinds:
            why = "; ".join(DIFFERENCES[n][0] for n in case["differs"] if DIFFERENCES[n][2:] == ("unrun",))
            print(f"{path}: skipped natively: {why}")
            return 0
        if os.environ.get("ORLITH_SANITIZED"):
            return emit_only(binaries["native"], case, path)
        # The native route is asked for on every run command, before the file
        # (the words after it are the program's).
        case["commands"] = [(d, re.sub(r"^\s*run\b", "run --native", c, count=1)) for d, c in case["commands"]]
    if engine == "vm" and case["engines"] is None and PLATFORM == "windows":
        # On Windows sources that mention "gui" or "game" would run natively;
        # the machine's cases run them from their bytecode image instead
        # (cases that name their engines test the route itself).
        with open(path, encoding="utf-8") as f:
            text = f.read()
        case["image_route"] = "gui" in text or "game" in text
    folder, name = os.path.split(os.path.abspath(path))
    with tempfile.TemporaryDirectory(prefix="orlith-e2e-") as scratch:
        root = os.path.join(scratch, os.path.basename(folder))
        shutil.copytree(folder, root, symlinks=True)
        try:
            if case.get("snapshot"):
                out, err, problems = snapshot.run_case(SNAPSHOT_TOOL, case, root, name, path, engine, LAUNCHER)
            else:
                out, err, problems = run_commands(binaries[engine], case, root, name, engine)
        except subprocess.TimeoutExpired:
            print(f"FAIL {path}: timed out")
            return 1
        if case["durations"]:
            out = DURATION_RE.sub("{time}", out)
        own = "interp" if case.get("use_interp") else "native" if case.get("use_native") else None
        expected_out = "".join(l + "\n" for l in case[f"{own}_stdout" if own else "stdout"])
        expected_err = "".join(l + "\n" for l in case[f"{own}_stderr" if own else "stderr"])
        if interp or native:
            err, expected_err = reduce_errors(err), reduce_errors(expected_err)
        if out != expected_out:
            problems.append("stdout differs:\n--- expected\n" + expected_out + "--- got\n" + out)
        if err != expected_err:
            problems.append("stderr differs:\n--- expected\n" + expected_err + "--- got\n" + err)
        # The files are what the machine writes; native expectations of their
        # own cover the output, and what must be absent.
        problems += check_files(case, root, written=not (native and case["use_native"]))
        if native and case["use_native"] and not problems:
            vm_out = "".join(l + "\n" for l in case["stdout"])
            vm_err = reduce_errors("".join(l + "\n" for l in case["stderr"]))
            if out == vm_out and err == vm_err and case["native_exit"] == case["exit"]:
                print(f"FAIL {path} [native]: its listed difference no longer shows")
                return 1
    if problems:
        print(f"FAIL {path} [{engine}]")
        for p in problems:
            print(p)
        return 1
    return 0


def compare(binaries, path, engines=("vm", "interp")):
    """Runs a program on the engines and checks that they agree."""
    results = {}
    for engine in engines:
        with tempfile.TemporaryDirectory(prefix="orlith-compare-") as scratch:
            # The native build writes beside the program: a copy of its folder.
            folder, name = os.path.split(os.path.abspath(path))
            root = os.path.join(scratch, "case")
            shutil.copytree(folder, root, symlinks=True)
            words = ["run", "--native", name] if engine == "native" else ["run", name]
            proc = subprocess.run(LAUNCHER + [binaries[engine]] + words, cwd=root, capture_output=True, timeout=120)
        results[engine] = (proc.returncode, proc.stdout.decode("utf-8", "replace"),
                           reduce_errors(proc.stderr.decode("utf-8", "replace")))
    if len(set(results.values())) > 1:
        print(f"FAIL {path}: the engines disagree")
        for engine, (status, out, err) in results.items():
            print(f"--- {engine}: status {status}\n{out}--- {engine} stderr\n{err}")
        return 1
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--orlith", required=True)
    ap.add_argument("--interp", help="the test-only interpreter program (engine interp)")
    ap.add_argument("--engine", default="vm", choices=sorted(ENGINES))
    ap.add_argument("--compare", action="store_true", help="run each path on both engines and compare")
    ap.add_argument("--compare-native", action="store_true", help="run each path on the machine and natively")
    ap.add_argument("--list", action="store_true", help="print the case files among the paths")
    ap.add_argument("--snapshot-tool", help="orlith_snapshot, for the snapshot cases")
    ap.add_argument("--launcher", default="", help="program (with words) that runs orlith, e.g. wine")
    ap.add_argument("--platform", default="linux", choices=["linux", "windows"])
    ap.add_argument("paths", nargs="+")
    args = ap.parse_args()
    global LAUNCHER, PLATFORM
    LAUNCHER, PLATFORM = shlex.split(args.launcher), args.platform
    orlith = os.path.abspath(args.orlith)
    global SNAPSHOT_TOOL
    SNAPSHOT_TOOL = args.snapshot_tool and os.path.abspath(args.snapshot_tool)
    if args.list:
        for p in args.paths:
            if is_case(p):
                print(p)
        return 0
    binaries = {"vm": orlith, "native": orlith, "interp": os.path.abspath(args.interp) if args.interp else None}
    if (args.compare or args.engine == "interp") and not binaries["interp"]:
        ap.error("--interp is needed for the interp engine")
    if args.compare_native:
        results = [compare(binaries, p, ("vm", "native")) for p in args.paths]
    elif args.compare:
        results = [compare(binaries, p) for p in args.paths]
    else:
        results = [run(binaries, p, args.engine) for p in args.paths]
    return 1 if 1 in results else max(results)


if __name__ == "__main__":
    sys.exit(main())
