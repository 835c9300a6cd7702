"""Runs one program on the virtual machine, the interpreter and natively, and
says where the engines disagree (shared by run_differential.py and shrink.py)."""
import operator
import os
import re
import resource
import shutil
import signal
import subprocess
import tempfile

# The engines' error forms, reduced to the message (as the end-to-end driver does).
ERROR_PREFIX_RE = re.compile(r"VM runtime error: |Runtime error at \d+:\d+: |Runtime error: |Uncaught Exception: ")
# A refusal of the native check: positioned, before any C is written.
REFUSAL_RE = re.compile(r"^Native compile error: (?:\S+:)?\d+:\d+: ")
GCC_FAILED = "C compilation with gcc failed"
# A number as the engines print it; a float compares by value (six significant digits).
NUMBER_RE = re.compile(r"-?\d+(?:\.\d+)?(?:e[+-]?\d+)?|-?nan|-?inf")

# Marks a generated program writes at its top (gen_programs.py), read by verdict():
# a program every route must refuse, each in the same words (a declaration
# that takes a built-in's name), and the functions native code must not be
# refused over (they end in a call that never returns).
REFUSED_MARK = "# Every route refuses this program"
NEVER_RETURNS_RE = re.compile(r"^# Ends in a call that never returns: (.*)$", re.M)
# Standard modules a program includes that native code must not refuse it
# over (the program calls none of their functions that native code refuses).
MODULES_RE = re.compile(r"^# Native code must not refuse it over these modules: (.*)$", re.M)
# Files the program reads beside it, and the one given as its standard input
# (names of FIXTURES).
FIXTURES_RE = re.compile(r"^# Beside this program: (.*)$", re.M)
INPUT_RE = re.compile(r"^# Standard input: (\S+)$", re.M)
# Bytes a program cannot write itself (no text holds them): not UTF-8 (a
# Latin-1 letter; stray, cut and overlong sequences; an encoded surrogate),
# beside a NUL, a line end and valid characters.
FIXTURES = {
    "nu_latin1.txt": b"M\xfcller, Stra\xdfe\n",
    "nu_mixed.txt": b"ok \xc3\xa9 \xff\xfe x\xe2\x82 \xc0\xaf \xed\xa0\x80 \xf0\x9f\x98\x80 end\n",
    "nu_lines.txt": b"first \x80\n\x00second\xe2\x82\xacthird\xc3\nlast",
}
# Folders the program lists beside it (names of FOLDERS), each made with its
# entries, empty files whose names hold bytes that are not UTF-8 (POSIX names
# are bytes), beside valid ones.
FOLDERS_RE = re.compile(r"^# Folders beside this program: (.*)$", re.M)
FOLDERS = {
    "ot_dir": [b"a\xff", b"caf\xc3\xa9", b"x\xe2\x82", b"plain", b"\xc0\xaf\xed\xa0\x80"],
}
# Environment variables every engine runs with: values that are not UTF-8.
ENVIRONMENT = {
    "OT_LATIN": b"K\xf6ln",
    "OT_MIXED": b"ok \xc3\xa9 \xff\xfe x\xe2\x82 \xf0\x9f\x98\x80 end",
}
# A thread's failure: the machine's prefix, then the message, which native
# code may word its own way.
THREAD_ERROR_RE = re.compile(r"^(Thread error in '[^']*': ).*$", re.M)
POSITIONED_RE = re.compile(r"^[A-Z][a-z]+ error at \d+:\d+: ")

TIMEOUT = 30
OUTPUT_LIMIT = 1 << 20
# The writable memory a native build may map (the C compiler's and the
# program's, each): the compiler needs about 100 MB and the generated programs
# a few MB at a time, so a program that needs more than this where the
# machine needs little (a text copied whole at every append, temporaries
# never given back) fails here rather than passing slowly.
NATIVE_MEMORY = 256 << 20

# Where the interpreter words a fault or shows a struct its own way (the
# "wording" and "display" differences of the end-to-end driver): read as the
# machine's words.
INTERP_WORDING = [
    (re.compile(r"(Index|Tuple index|String index) (-?\d+) out of bounds for (?:array|tuple|string) of length (\d+)"),
     r"\1 \2 out of bounds (len \3)"),
    (re.compile(r"Integer division by zero"), "Division by zero"),
]
# An operator given values of the wrong types (through an Any) fails in
# each engine's own words.
INTERP_WORDING += [(re.compile(rf"Unsupported binary operator '{op}' between '(\w+)' and '(\w+)'"), words)
                   for op, words in (("Add", r"Cannot add types '\1' and '\2'"),
                                     ("Sub", r"Cannot subtract '\1' and '\2'"),
                                     ("Mul", r"Cannot multiply '\1' and '\2'"),
                                     ("Div", r"Cannot divide '\1' and '\2'"),
                                     ("Mod", r"Cannot apply modulo to '\1' and '\2'"))]
STRUCT_RE = re.compile(r"\b([A-Z]\w*)\((?=\w+: |\))")


def interp_as_vm(text):
    """The interpreter's output in the machine's words: S(f: 1) reads S { f: 1 }."""
    for pattern, words in INTERP_WORDING:
        text = pattern.sub(words, text)
    # One pass from left to right: a struct's fields are read as the machine
    # words them too (nested structs included) before the struct is closed.
    pieces, closers, at = [], [], 0
    depth = 0
    while True:
        m = STRUCT_RE.search(text, at)
        end = m.start() if m else len(text)
        # Copy up to the next struct, closing the open ones on the way.
        for i in range(at, end):
            c = text[i]
            if closers and c in "([{":
                depth += 1
            elif closers and c in ")]}":
                if depth == closers[-1][0]:
                    opened = closers.pop()
                    pieces.append(" }" if i > opened[1] else "}")
                    depth -= 1
                    continue
                depth -= 1
            pieces.append(c)
        if not m:
            return "".join(pieces)
        depth += 1
        empty = m.end() < len(text) and text[m.end()] == ")"
        pieces.append(m.group(1) + (" {" if empty else " { "))
        closers.append((depth, m.end()))
        at = m.end()


class Run:
    def __init__(self, status, out, err, cut=False):
        self.status = status
        self.out = out
        self.err = err
        self.cut = cut  # the output went on past OUTPUT_LIMIT

    def __repr__(self):
        return f"status {self.status}\n--- stdout\n{self.out}--- stderr\n{self.err}"


# The address space every engine may map (a container's limit), where run
# directly (wine maps more of its own): the threads a program keeps alive at
# once fit, each with the stack its engine reserves (a native thread's, 8 MiB,
# is writable memory too, under NATIVE_MEMORY).
ADDRESS_SPACE = 1000 << 20


def limits(native, direct):
    def apply():
        if direct:
            resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE, ADDRESS_SPACE))
        if native:
            resource.setrlimit(resource.RLIMIT_DATA, (NATIVE_MEMORY, NATIVE_MEMORY))
    return apply


def environment():
    """Ours, with ENVIRONMENT's values (bytes: os.environb where there is one)."""
    if os.name != "posix":
        return None
    env = dict(os.environb)
    env.update({name.encode(): value for name, value in ENVIRONMENT.items()})
    return env


def run(argv, cwd, native=False, direct=True, stdin=None):
    """Runs one engine in its own process group (a native program it starts
    goes down with it on a timeout) under its memory limits, with the file
    `stdin` (in cwd) as its input; the output read is cut at OUTPUT_LIMIT."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err, \
            open(os.path.join(cwd, stdin) if stdin else os.devnull, "rb") as given:
        proc = subprocess.Popen(argv, cwd=cwd, stdout=out, stderr=err, stdin=given, env=environment(),
                                start_new_session=True, preexec_fn=limits(native, direct))
        try:
            proc.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
            return Run("timeout", "", "")
        try:  # a native program may outlive orlith run
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        out.seek(0)
        err.seek(0)
        # Bytes that are not UTF-8 stay apart from U+FFFD (written \\xNN).
        written = out.read(OUTPUT_LIMIT + 1)
        return Run(proc.returncode, written[:OUTPUT_LIMIT].decode("utf-8", "backslashreplace"),
                   ERROR_PREFIX_RE.sub("", err.read(OUTPUT_LIMIT).decode("utf-8", "backslashreplace")),
                   cut=len(written) > OUTPUT_LIMIT)


def run_all(text, binaries, native=True, launcher=()):
    """The runs of the program `text` on each engine: {"vm", "interp", "native"}."""
    with tempfile.TemporaryDirectory(prefix="orlith-diff-") as folder:
        path = os.path.join(folder, "prog.ol")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        fixtures = [name.strip() for m in FIXTURES_RE.finditer(text) for name in m.group(1).split(",")]
        given = INPUT_RE.search(text)
        stdin = given.group(1) if given else None
        folders = [name.strip() for m in FOLDERS_RE.finditer(text) for name in m.group(1).split(",")]

        def engine(argv, **how):
            # Each engine finds the fixtures as they were (a program may change them).
            for name in fixtures + ([stdin] if stdin else []):
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(FIXTURES[name])
            for name in folders:
                shutil.rmtree(os.path.join(folder, name), ignore_errors=True)
                os.mkdir(os.path.join(folder, name))
                for entry in FOLDERS[name]:
                    open(os.path.join(os.fsencode(folder), os.fsencode(name), entry), "wb").close()
            return run(argv, folder, direct=not launcher, stdin=stdin, **how)

        runs = {"vm": engine(list(launcher) + [binaries["orlith"], "run", "prog.ol"])}
        refused = REFUSED_MARK in text
        if refused:
            runs["check"] = engine(list(launcher) + [binaries["orlith"], "check", "prog.ol"])
        elif ill_typed(runs["vm"]):
            return runs
        if binaries.get("interp"):
            runs["interp"] = engine(list(launcher) + [binaries["interp"], "run", "prog.ol"])
        if native:
            runs["native"] = engine([binaries["orlith"], "run", "--native", "prog.ol"], native=True)
        return runs


def ill_typed(vm):
    return vm.status == 1 and any(w in vm.err for w in ("Type error at ", "Parse error at ", "Lexer error at "))


def numbers_agree(a, b):
    if a == b:
        return True
    if "." not in a + b and "e" not in a + b:
        return False
    try:
        x, y = float(a), float(b)
    except ValueError:
        return False
    if x != x or y != y:
        return x != x and y != y
    return abs(x - y) <= 1e-5 * max(abs(x), abs(y)) or abs(x - y) < 1e-300


def same_text(a, b):
    """Equal, floats' digits aside."""
    if a == b:
        return True
    la, lb = a.split("\n"), b.split("\n")
    if len(la) != len(lb):
        return False
    for x, y in zip(la, lb):
        if x == y:
            continue
        if NUMBER_RE.sub("#", x) != NUMBER_RE.sub("#", y):
            return False
        if not all(numbers_agree(p, q) for p, q in zip(NUMBER_RE.findall(x), NUMBER_RE.findall(y))):
            return False
    return True


def within_limit(a, b):
    """The outputs of two runs as far as both can be compared: where either
    went on past OUTPUT_LIMIT, the lines both have whole (engines that word a
    value differently reach the limit at different places)."""
    if not (a.cut or b.cut):
        return a.out, b.out
    la, lb = a.out.split("\n")[:-1], b.out.split("\n")[:-1]
    n = min(len(la), len(lb))
    return "\n".join(la[:n]), "\n".join(lb[:n])


def first_line(text):
    return text.split("\n", 1)[0]


def refusal_verdict(runs):
    """A program every route must refuse: each one does, at a position, in the same words."""
    vm = runs["vm"]
    for name, r in runs.items():
        if r.status != 1 or r.out or not POSITIONED_RE.match(r.err):
            return "refusal", f"{name} does not refuse the program:\n" + \
                "\n".join(f"{n}: {x!r}" for n, x in runs.items())
    for name, r in runs.items():
        if first_line(r.err) != first_line(vm.err):
            return "refusal", "the routes refuse in other words:\n" + \
                "\n".join(f"{n}: {x!r}" for n, x in runs.items())
    return None, "refused"


def verdict(runs, text=""):
    """(kind, detail) of the first disagreement, or (None, what happened natively):
    kinds "ill-typed", "interp", "gcc", "native", "refusal"; natively "refused"
    or "compared". `text`, the program, may hold the marks above."""
    if "check" in runs:
        return refusal_verdict(runs)
    vm = runs["vm"]
    if vm.status == "timeout":
        return "timeout", "the virtual machine did not finish"
    if ill_typed(vm):
        return "ill-typed", vm.err
    ended_normally = not (vm.status == 1 and vm.err)
    if "interp" in runs:
        it = runs["interp"]
        it = Run(it.status, interp_as_vm(it.out), interp_as_vm(it.err), it.cut)
        if it.status != vm.status or operator.ne(*within_limit(it, vm)) or it.err != vm.err:
            return "interp", f"vm: {vm!r}\ninterp: {it!r}"
    if "native" not in runs:
        return None, "not built"
    na = runs["native"]
    if na.status == 1 and not na.out and REFUSAL_RE.match(na.err):
        for m in NEVER_RETURNS_RE.finditer(text):
            if any(f"the result of '{name.strip()}'" in na.err for name in m.group(1).split(",")):
                return "native", "refused over a function that ends in a call that never returns\n" \
                                 f"vm: {vm!r}\nnative: {na!r}"
        for m in MODULES_RE.finditer(text):
            if any(na.err.startswith(f"Native compile error: {name.strip()}:") for name in m.group(1).split(",")):
                return "native", "refused over an included module's function the program does not call\n" \
                                 f"vm: {vm!r}\nnative: {na!r}"
        return None, "refused"
    if GCC_FAILED in na.err:
        return "gcc", na.err[:3000]
    if na.status != vm.status or not same_text(*within_limit(vm, na)) or \
            (ended_normally and not same_text(THREAD_ERROR_RE.sub(r"\1", vm.err), THREAD_ERROR_RE.sub(r"\1", na.err))):
        return "native", f"vm: {vm!r}\nnative: {na!r}"
    return None, "compared"
