#!/usr/bin/env python3
"""Random type-correct Orlith programs from a seed.

`generate(seed, disabled)` gives a `Program`: a tree of declarations,
statements and typed expressions that renders to source text and that the
shrinker (shrink.py) can cut down. The same seed always gives the same
program. Programs stay inside what the checker accepts and, in most seeds,
inside what the native back end's check accepts (lists of Ints, Bools and
Strings, maps of Int keys, no `push`, no field stores through a parameter),
so that most of them are compared natively too.

What the programs exercise, each under a kind name that `disabled` can
switch off (see KINDS): globals, functions taking and returning structs,
lists and maps, methods, aliasing, loops, calls with effects side by side in
one expression and in `print`, text, JSON and number built-ins, try/catch
with throws and failing operations; globals assigned anew by a call beside a
read of them, threads that fail, long caught messages, texts holding NUL,
NaN and the infinities, functions that end in panic or os_exit; and, beside
the program (kind_forms.py), names declared again in one scope, channels
holding more than 256 messages, more than 255 threads and channels in a run,
threads alive at once, the machine built-ins, texts appended to in long loops, functions and plain
variables under built-in names, fields beside methods of the same name,
temporaries made and dropped in long loops, variables under an extern's
name, writes that fail and copies onto devices, loops over ranges and over
texts, standard modules included, files and input that are not UTF-8,
globals used by functions before their first declaration, maps with many
removals, names holding a NUL, environment values and folder entries'
names that are not UTF-8, and variables named as native code names its
own values.

Most programs are accepted by the checker. A few declare a function, struct
or variable holding a function under a built-in's or an extern's name and
carry a first line saying every route refuses them; programs with functions
that end in a call that never returns name those functions on a first line,
and native code must not refuse them over those functions; programs that
include standard modules name the modules native code must not refuse them
over; programs that read fixtures (engines.FIXTURES) name them, the one
given as their standard input and the folders they list (engines.FOLDERS)
(engines.verdict and engines.run_all read these lines).

Run alone, it prints the program of a seed: gen_programs.py SEED.
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kind_forms  # noqa: E402

# The kinds of construct a program may hold. A disabled kind is never
# generated; known_failures.txt disables the kinds whose faults are not fixed.
KINDS = {
    "effect-order": "calls with effects beside other operands or arguments in one expression (a global read "
                    "beside a call that changes it among them)",
    "print-effects": "print arguments that call functions with effects",
    "store-order": "element stores whose index and value call functions with effects",
    "caught-assert": "caught assert_eq / assert_ne messages",
    "caught-panic": "caught panic messages",
    "range-step-zero": "range with a step of 0",
    "to-int-halves": "to_int of values ending in .5",
    "print-null": "print of null",
    "map-values-bool": "print of map_values of a Bool-valued map",
    "deep-recursion": "calls nested deeper than the machine's limit",
    "print-struct": "print of a struct value",
    "null-struct": "a struct variable initialised with null",
    "extern-abs-float": "extern fn abs declared with Floats",
    "uncaught": "programs that end with an uncaught failure",
    "missing-return": "main declared -> Int without a return statement",
    "failing-print": "print with an argument that fails (a call, an index, a division)",
    "out-of-subset": "constructs the native check refuses (string-keyed maps, push, tuples, field stores through parameters)",
    "reassign-before": "a global list, map or struct read before a call that assigns the global a new value: as a "
                       "call argument, a method receiver, a print argument, an operand, the list of an element store",
    "reassign-after": "a global list, map or struct read after a call that assigns the global a new value (a call "
                      "argument, a print argument, an operand)",
    "thread-failure": "spawned functions that panic, index out of bounds, throw or recurse too deep, joined at once "
                      "(the spawn and join sometimes inside try)",
    "long-message": "thrown and panicked texts over 1,024 bytes, caught and compared (length and equality)",
    "nul-text": "texts holding a NUL character (from json_get_str of \\u0000) printed and compared",
    "nan-print": "NaN and the infinities printed",
    "never-returns": "functions with a result that end in a call that never returns (panic, os_exit), their result used",
    "builtin-name": "a function or struct declared under a built-in's name (every route must refuse it alike)",
    "builtin-variable": "a variable or parameter named like a built-in, read as a value and the built-in called by "
                        "its name",
    # Kinds whose forms stand beside the program (kind_forms.py), each on a random stream of its own.
    "redeclared": "a `let` declared again in one scope (the same or another type; at the top level, in a block, "
                  "over a parameter), and a variable under a built-in's name in one branch beside a call of the "
                  "built-in in another",
    "many-messages": "more than 256 messages queued on one channel before any is received",
    "many-threads": "more than 255 threads and more than 255 channels made over one run",
    "threads-alive": "threads alive at once, each waiting on a channel until all have been spawned, under an "
                     "address-space limit",
    "machine": "the memory, port and processor built-ins (std:hw's peek and poke among them): the edges of the "
               "address and port spaces, the status port, characters on the console ports",
    "long-append": "a text appended to one piece at a time in a loop of 16,000 to 20,000 rounds",
    "function-value": "a variable or loop variable holding a function under a built-in's name (every route must "
                      "refuse it alike), and a plain variable under a built-in's name passed to the built-in",
    "field-method": "a struct field beside a method of the same name, the method called and the field read",
    "temporaries": "long loops that make a temporary on each round and drop it (copies of a growing text, "
                   "str_replace results, range loops in functions called often, channels made, used and closed)",
    "extern-variable": "a variable or loop variable holding a function under a name an extern declares (every "
                       "route must refuse it alike)",
    "failing-write": "fs_write_to_string, fs_append_to_string and fs_copy_file to /dev/full, their results printed",
    "device-copy": "fs_copy_file onto a device: /dev/null, or an empty file onto /dev/full",
    "range-loops": "for over range(...) in every argument form (negative and zero steps, the Int limits, arguments "
                   "with effects), the loop variable stored into, break and continue",
    "text-loops": "for over a text of ASCII, multi-byte and replaced characters, the loop variable stored into",
    "any-loops": "for over values of type Any (or typed String or List[String]) holding texts with multi-byte "
                 "characters, lists beside them, and Ints, Bools and tuples walked inside a try",
    "empty-literals": "empty list and map literals where a type is declared or a parameter or field expects one "
                      "(let, global, assignment, argument, constructor and field store, a loop over one), filled "
                      "afterwards; now and then one bound with no type and filled with texts",
    "map-bools-any": "values of maps of Bools (map_get, map_keys, map_values, their methods, variables and loop "
                     "variables holding them) everywhere a value of type Any can go, now and then walked by a for or "
                     "counted by range inside a try",
    "map-missing-keys": "maps of Ints and Bools holding 0 and false, read at keys they hold and keys they do not: "
                        "compared with null and with values, read under map_has, in loops over their keys and after "
                        "stores and removals; now and then a read no test guards, printed or added to",
    "std-modules": "standard modules included, a function of theirs called or none",
    "not-utf8": "files and standard input holding bytes that are not UTF-8, read as text",
    "early-globals": "globals read or assigned by functions run before the globals' first declaration (caught), "
                     "and after it",
    "temporary-uses": "a text sum bound by a `let` in a loop, used in one to four ways drawn from every way a block "
                      "can use a text (measured, compared, printed, searched, cut, indexed, passed to functions; "
                      "stored, bound again, returned, kept by an outer variable until the next round or in a "
                      "ring, in a struct's text field or a list's slot, thrown, walked, appended, jumped past), "
                      "sums no `let` binds beside it, the kept texts printed",
    "index-after-threads": "a text read by index in order in the main thread before and after threads, and in "
                           "threads at once",
    "map-removals": "maps with many removals (scattered, repeated, missing keys, keys set again, a map emptied and "
                    "refilled, a sliding window), printed and walked through map_keys and map_values",
    "remove-newest": "the newest pair of a map stored and removed again and again (Int keys on strides, text keys, "
                     "sizes around the points where an index starts and grows), the last key taken back and "
                     "stored again, values marked and unmarked in nested loops",
    "nul-names": "paths, command lines and environment names and values holding a NUL beside the file, folder or "
                 "variable the text before the NUL names",
    "outside-text": "environment values, folder entries' names and characters of standard input that are not UTF-8",
    "generator-names": "variables named as native code names its own values (`h_0` beside a struct `h`, `s_0` "
                       "beside a list `s`, loop counters, held operands, try frames, give-back flags, old and new "
                       "forms): texts refilled, lists stored into and structs rebuilt in a loop, declared in its "
                       "block or beside the holders they imitate, a kept text handed to some of them",
    "macro-fields": "struct fields named like macros of the system headers native code includes (signal.h's "
                    "si_pid and sa_handler, errno, EOF) or C's keywords, made, stored into directly and through a "
                    "parameter, read, compared and printed",
}

INDENT = "    "
COST_LIMIT = 400  # statements a call inside loops may run, about


# ---------------------------------------------------------------------------
# The tree.

class X:
    """An expression: a format text whose {0}, {1}, ... are its kids, and its type."""
    __slots__ = ("fmt", "kids", "ty", "effect")

    def __init__(self, fmt, kids=(), ty="Int", effect=False):
        self.fmt = fmt
        self.kids = list(kids)
        self.ty = ty
        self.effect = effect or any(k.effect for k in self.kids)

    def render(self):
        if not self.kids:
            return self.fmt
        return self.fmt.format(*[k.render() for k in self.kids])

    def copy(self):
        return X(self.fmt, [k.copy() for k in self.kids], self.ty, self.effect)


class S:
    """A statement: parts of (header format, header expressions, body or None).
    A simple statement has one part without a body; `if` has one part per
    branch, `try` a try and a catch part."""
    __slots__ = ("tag", "parts")

    def __init__(self, tag, parts):
        self.tag = tag
        self.parts = parts

    def render(self, depth, out):
        for fmt, exprs, body in self.parts:
            text = fmt.format(*[e.render() for e in exprs]) if exprs else fmt
            out.append(INDENT * depth + text)
            if body is not None:
                if not body:
                    out.append(INDENT * (depth + 1) + "let _unused = 0")
                for s in body:
                    s.render(depth + 1, out)

    def copy(self):
        return S(self.tag, [(f, [e.copy() for e in ex], None if b is None else [s.copy() for s in b])
                            for f, ex, b in self.parts])


def simple(tag, fmt, *exprs):
    return S(tag, [(fmt, list(exprs), None)])


def insert_apart(body, at, stmt):
    """Inserts stmt into body at `at`, but never between a thread's spawn and
    its join: a statement that jumps or fails there would leave the thread
    printing beside the rest of the program, in an order no engine fixes."""
    if at > 0 and body[at - 1].tag == "let" and "thread_spawn(" in body[at - 1].parts[0][0]:
        at -= 1
    body.insert(at, stmt)


class Item:
    """A top-level item: a struct, a function (header and body), a global or
    a top-level statement."""
    __slots__ = ("tag", "name", "header", "body", "stmt", "lines")

    def __init__(self, tag, name="", header="", body=None, stmt=None, lines=None):
        self.tag = tag
        self.name = name
        self.header = header
        self.body = body
        self.stmt = stmt
        self.lines = lines

    def render(self, out):
        if self.tag in ("struct", "extern", "mark", "decl"):
            out.extend(self.lines)
        elif self.tag == "fn":
            out.append(self.header)
            if not self.body:
                out.append(INDENT + "let _unused = 0")
            for s in self.body:
                s.render(1, out)
        else:
            self.stmt.render(0, out)

    def copy(self):
        return Item(self.tag, self.name, self.header, None if self.body is None else [s.copy() for s in self.body],
                    None if self.stmt is None else self.stmt.copy(), self.lines)


class Program:
    def __init__(self, items):
        self.items = items

    def render(self):
        out = []
        prev = None
        for item in self.items:
            if prev is not None and (item.tag in ("fn", "struct") or prev in ("fn", "struct")):
                out.append("")
            item.render(out)
            prev = item.tag
        return "\n".join(out) + "\n"

    def copy(self):
        return Program([i.copy() for i in self.items])


# ---------------------------------------------------------------------------
# Types.

SCALARS = ["Int", "Bool", "String"]
LISTS = ["List[Int]", "List[String]", "List[Bool]"]
MAPS = ["Map[Int, Int]", "Map[Int, Bool]"]
WORDS = ["a", "b", "ab", "x y", "cat", "dog", "A,b", " pad ", "z", "hello", "o", ""]
JSON_TEXTS = ['{"a": 1, "b": "two", "c": true, "d": [1, 2, 3]}', '{"a": -7, "b": "x", "c": false, "d": []}',
              '[1, 2', '{"a": 2.5, "n": null}']
# Texts holding NUL characters (json_get_str of its keys "a", "b", "c").
NUL_JSON = r'{"a": "x\u0000y", "b": "\u0000", "c": "ab\u0000\u0000 cd"}'
# A built-in's name given to a declaration, with a use of it: (kind, name, declaration lines, use lines).
BUILTIN_NAMES = [
    ("fn", "show", ["fn show(x: Int):", "    print(\"mine\", x)"], ["show(7)"]),
    ("fn", "print", ["fn print(x: Int):", "    let y = x"], ["print(5)"]),
    ("fn", "len", ["fn len(xs: List[Int]) -> Int:", "    return 99"], ["print(len([1, 2]))"]),
    ("fn", "range", ["fn range(a: Int, b: Int) -> List[Int]:", "    return [a, b]"], ["print(range(1, 4))"]),
    ("fn", "input", ["fn input(p: String) -> String:", "    return \"mine \" + p"], ["print(input(\"q\"))"]),
    ("fn", "enter", ["fn enter(p: String) -> String:", "    return \"mine \" + p"], ["print(enter(\"q\"))"]),
    ("fn", "array_new", ["fn array_new(n: Int, v: Int) -> List[Int]:", "    return [v]"],
     ["print(array_new(3, 1))"]),
    ("fn", "push", ["fn push(xs: List[Int], v: Int):", "    xs[0] = v"], ["let bx = [1, 2]", "push(bx, 9)", "print(bx)"]),
    ("fn", "array_push", ["fn array_push(xs: List[Int], v: Int):", "    xs[0] = v"],
     ["let bx = [1, 2]", "array_push(bx, 9)", "print(bx)"]),
    ("fn", "sqrt", ["fn sqrt(x: Float) -> Float:", "    return x"], ["print(sqrt(4.0))"]),
    ("fn", "str_trim", ["fn str_trim(s: String) -> String:", "    return s + \"!\""], ["print(str_trim(\" a \"))"]),
    ("struct", "sqrt", ["struct sqrt:", "    x: Float"], ["let bs = sqrt(2.0)", "print(bs.x)"]),
    ("struct", "len", ["struct len:", "    n: Int"], ["let bs = len(3)", "print(bs.n)"]),
    ("struct", "str_trim", ["struct str_trim:", "    s: String"], ["let bs = str_trim(\" a \")", "print(bs.s)"]),
    ("struct", "push", ["struct push:", "    n: Int"], ["let bs = push(4)", "print(bs.n)"]),
    ("struct", "Unit", ["struct Unit:", "    n: Int"], ["let bs = Unit(3)", "print(bs.n)"]),
    ("struct", "Unit", ["struct Unit:", "    n: Int", "", "fn make_unit() -> Unit:", "    return Unit(3)"],
     ["print(make_unit().n)"]),
    ("struct", "Int", ["struct Int:", "    n: Bool"], ["let bs = Int(true)", "print(bs.n)"]),
    ("struct", "String", ["struct String:", "    n: Int"], ["let bs = String(3)", "print(bs.n)"]),
    ("struct", "Bool", ["struct Bool:", "    n: Int"], ["let bs = Bool(3)", "print(bs.n)"]),
    ("struct", "Float", ["struct Float:", "    n: Int"], ["let bs = Float(3)", "print(bs.n)"]),
]
# A variable or parameter taking a built-in's name, with uses: its reads see
# the variable, calls by the name reach the built-in.
BUILTIN_VARIABLES = [
    ["let len = 5", "print(len([1, 2, 3]), len)"],
    ["let len = [7, 8]", "print(len(len), len[0])"],
    ["let range = \"r\"", "for bi in range(0, 2):", "    print(bi, range)"],
    ["let show = 3", "show(show, show + 1)"],
    ["let print = true", "print(print, not print)"],
    ["let array_new = 2", "print(array_new(array_new, 0))"],
    ["fn bv_total(len: Int, xs: List[Int]) -> Int:", "    return len + len(xs)", "", "print(bv_total(10, [1, 2]))"],
    ["fn bv_show(show: String):", "    show(show, len(show))", "", "bv_show(\"ab\")"],
]
REFUSED_MARK = "# Every route refuses this program: a declaration takes a built-in's name."
NEVER_RETURNS_MARK = "# Ends in a call that never returns: "
LONG_LENGTHS = [1020, 1023, 1024, 1025, 1100, 1400, 2100]
MAP_KEYS = 3  # every map holds the keys 0 .. MAP_KEYS-1; removals take only keys above


def elem(ty):
    return ty[len("List["):-1]


def map_value(ty):
    return ty.split(", ")[1][:-1]


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


class Scope:
    """Variables in reach: name -> (type, where), where being "global",
    "param" or "local"; plus names that must not be assigned (loop counters)."""

    def __init__(self, parent=None):
        self.parent = parent
        self.vars = {}
        self.frozen = set()

    def all(self):
        found = {} if self.parent is None else self.parent.all()
        found.update(self.vars)
        return found

    def is_frozen(self, name):
        return name in self.frozen or (self.parent is not None and self.parent.is_frozen(name))


class Fn:
    def __init__(self, name, params, ret, method_of=None):
        self.name = name
        self.params = params  # [(name, type)]
        self.ret = ret  # None: no value
        self.method_of = method_of
        self.effects = False  # prints or changes a global
        self.cost = 1  # about how many statements a call runs
        self.may_fail = False  # may throw when it runs


class Gen:
    def __init__(self, seed, disabled=(), focus=None):
        self.seed = seed
        self.rng = random.Random(seed)
        # Kinds added later draw from a stream of their own, so that every
        # seed keeps the program it made before them.
        self.late_rng = random.Random(seed * 7919 + 1)
        self.disabled = set(disabled)
        self.focus = focus  # a kind made frequent (to find its faults quickly)
        r = self.rng
        # A few seeds go beyond the native subset, for the machine and the interpreter alone.
        self.wide = self.on("out-of-subset") and r.random() < 0.12
        self.structs = {}  # name -> [(field, type)]
        self.fns = []
        self.globals = {}
        self.counter = 0
        self.in_fn = None
        self.in_try = False
        self.loop_depth = 0
        self.loop_mult = 1  # how often the statement being written runs per call (loops around it)
        self.cost = 0  # statements the function being written runs, about
        self.has_abs = False
        self.reassigns = []  # (global, its type, the function that assigns it anew, lookers [(form, name)])
        self.threads = []  # the functions spawned as threads (a parameter n; they fail when n > 2)
        self.has_longtext = False
        self.stops = []  # (function, how it stops: "panic" or "exit")

    def on(self, kind):
        return kind not in self.disabled

    def p(self, kind, base):
        """How often a construct of the kind appears where it may."""
        return 0.6 if self.focus == kind else base

    def fresh(self, prefix):
        self.counter += 1
        return f"{prefix}{self.counter}"

    def chance(self, p):
        return self.rng.random() < p

    # -- types -------------------------------------------------------------

    def types(self, with_structs=True):
        ts = SCALARS + LISTS + MAPS
        if self.wide:
            ts = ts + ["Map[String, Int]", "List[Float]"]
        if with_structs:
            ts = ts + list(self.structs)
        return ts

    def pick_type(self, with_structs=True, scalar_weight=4):
        ts = self.types(with_structs)
        weights = [scalar_weight if t in SCALARS else 1 for t in ts]
        return self.rng.choices(ts, weights)[0]

    # -- literals and defaults --------------------------------------------

    def literal(self, ty):
        r = self.rng
        if ty == "Int":
            v = r.choice([0, 1, 2, 3, 5, 7, 10, 12, 42, 100, r.randint(0, 30)])
            return X(str(v), ty=ty) if not self.chance(0.15) else X("-{0}", [X(str(v), ty=ty)], ty=ty)
        if ty == "Bool":
            return X(r.choice(["true", "false"]), ty=ty)
        if ty == "String":
            return X(quote(r.choice(WORDS)), ty=ty)
        if ty == "Float":
            return X(r.choice(["0.5", "1.5", "2.25", "3.0", "10.75", "0.125"]), ty=ty)
        return self.default(ty)

    def default(self, ty):
        """The simplest value of a type (what the shrinker puts in a place)."""
        if ty == "Int":
            return X("0", ty=ty)
        if ty == "Bool":
            return X("true", ty=ty)
        if ty == "String":
            return X('"s"', ty=ty)
        if ty == "Float":
            return X("0.5", ty=ty)
        if ty.startswith("List["):
            return X("[{0}]", [self.default(elem(ty))], ty=ty)
        if ty.startswith("Map["):
            key = "String" if ty.startswith("Map[String") else "Int"
            keys = [X(quote(k), ty=key) for k in ("k0", "k1", "k2")] if key == "String" else \
                [X(str(i), ty="Int") for i in range(MAP_KEYS)]
            v = map_value(ty)
            kids = []
            for k in keys:
                kids += [k, self.default(v)]
            return X("{{" + ", ".join("{%d}: {%d}" % (2 * i, 2 * i + 1) for i in range(len(keys))) + "}}", kids, ty=ty)
        fields = self.structs[ty]
        return X(ty + "(" + ", ".join("{%d}" % i for i in range(len(fields))) + ")",
                 [self.default(t) for _, t in fields], ty=ty)

    # -- expressions ------------------------------------------------------

    def vars_of(self, scope, ty, reading=False):
        """Variables of type ty. A map or struct a local owns alone (where "own")
        is only read in place, never handed on, so that stores into it stay
        inside the native subset."""
        return [n for n, (t, where) in scope.all().items() if t == ty and (reading or where != "own")]

    def calls_of(self, ty):
        return [f for f in self.fns if f.ret == ty and self.affordable(f)]

    def affordable(self, f):
        # Calls inside loops of functions with loops multiply: keep every
        # program's run short.
        return f.cost * self.loop_mult <= COST_LIMIT

    def call(self, f, scope, depth):
        self.cost += f.cost * self.loop_mult
        args = [self.expr(t, scope, depth + 1) for _, t in f.params]
        if f.method_of is not None and args:
            obj = args[0]
            rest = args[1:]
            fmt = "{0}." + f.name.split("_", 1)[1] + "(" + ", ".join("{%d}" % (i + 1) for i in range(len(rest))) + ")"
            return X(fmt, [obj] + rest, ty=f.ret or "Unit", effect=f.effects or f.may_fail)
        fmt = f.name + "(" + ", ".join("{%d}" % i for i in range(len(args))) + ")"
        return X(fmt, args, ty=f.ret or "Unit", effect=f.effects or f.may_fail)

    def effect_ok(self):
        return self.on("effect-order")

    def expr(self, ty, scope, depth=0):
        """An expression of type ty."""
        r = self.rng
        if depth >= 3 or self.chance(0.2 + 0.15 * depth):
            vs = self.vars_of(scope, ty)
            if vs and self.chance(0.7):
                return X(r.choice(vs), ty=ty)
            return self.literal(ty)
        options = []
        vs = self.vars_of(scope, ty)
        if vs:
            options.append((3, lambda: X(r.choice(vs), ty=ty)))
        calls = [f for f in self.calls_of(ty) if f is not self.in_fn]
        if calls:
            options.append((12 if self.focus == "effect-order" else 3, lambda: self.call(r.choice(calls), scope, depth)))
        options.append((1, lambda: self.literal(ty)))
        fields = [(s, f) for s, fs in self.structs.items() for f, t in fs if t == ty]
        if fields:
            options.append((2, lambda: self.field_read(r.choice(fields), scope, depth)))
        maker = getattr(self, "expr_" + ty.split("[")[0].split(",")[0].strip(), None)
        if maker is not None:
            options.append((5, lambda: maker(ty, scope, depth)))
        elif ty in self.structs:
            options.append((3, lambda: self.construct(ty, scope, depth)))
        if ty in ("Int", "String", "Bool") and self.list_vars(scope, "List[" + ty + "]"):
            options.append((2, lambda: self.index_read("List[" + ty + "]", scope, depth)))
        if ty in ("Int", "Bool") and self.list_vars(scope, "Map[Int, " + ty + "]"):
            options.append((1, lambda: self.map_read("Map[Int, " + ty + "]", scope, depth)))
        weights = [w for w, _ in options]
        x = r.choices([f for _, f in options], weights)[0]()
        if not self.effect_ok() and x.effect and depth > 0:
            # Operands stay free of effects when their order is not under test.
            vs = self.vars_of(scope, ty)
            return X(r.choice(vs), ty=ty) if vs else self.literal(ty)
        return x

    def pure(self, ty, scope, depth=1):
        """An expression without calls that may have effects."""
        for _ in range(6):
            x = self.expr(ty, scope, depth)
            if not x.effect:
                return x
        vs = self.vars_of(scope, ty)
        return X(self.rng.choice(vs), ty=ty) if vs else self.literal(ty)

    def effectful(self, ty, scope, depth=1):
        """Often a call with effects, whatever the order of operands is under test."""
        calls = [f for f in self.calls_of(ty) if f is not self.in_fn and f.effects]
        if calls and self.chance(self.p("store-order", 0.3)):
            return self.call(self.rng.choice(calls), scope, depth + 1)
        return self.pure(ty, scope, depth)

    def list_vars(self, scope, ty):
        return self.vars_of(scope, ty, reading=True)

    def field_read(self, pair, scope, depth):
        s, f = pair
        owned = [v for v in self.vars_of(scope, s, reading=True) if scope.all()[v][1] == "own"]
        obj = X(self.rng.choice(owned), ty=s) if owned and self.chance(0.5) else self.expr(s, scope, depth + 1)
        t = dict(self.structs[s])[f]
        if obj.kids and not obj.fmt.endswith(")"):
            return X("({0})." + f, [obj], ty=t)
        return X("{0}." + f, [obj], ty=t)

    def construct(self, ty, scope, depth):
        fields = self.structs[ty]
        args = [self.expr(t, scope, depth + 1) for _, t in fields]
        return X(ty + "(" + ", ".join("{%d}" % i for i in range(len(args))) + ")", args, ty=ty)

    def safe_index(self, name, scope, depth):
        i = self.pure("Int", scope, depth + 1)
        return X("({0} % len(N) + len(N)) % len(N)".replace("N", name), [i], ty="Int")

    def index_read(self, lty, scope, depth):
        name = self.rng.choice(self.list_vars(scope, lty))
        if self.in_try and self.chance(0.4):
            return X(name + "[{0}]", [self.expr("Int", scope, depth + 1)], ty=elem(lty))
        return X(name + "[{0}]", [self.safe_index(name, scope, depth)], ty=elem(lty))

    def map_read(self, mty, scope, depth):
        name = self.rng.choice(self.list_vars(scope, mty))
        v = map_value(mty)
        k = self.pure("Int", scope, depth + 1)
        r = self.rng.random()
        if self.in_try and r < 0.3:
            return X(name + "[{0}]", [k], ty=v)
        # A get, whose key native code cannot know to be there, has the native
        # check refuse the whole program: now and then only.
        if r < 0.93:
            return X(name + "[({0} %% %d + %d) %% %d]" % (MAP_KEYS, MAP_KEYS, MAP_KEYS), [k], ty=v)
        return X(name + ".get(({0} %% %d + %d) %% %d)" % (MAP_KEYS, MAP_KEYS, MAP_KEYS), [k], ty=v)

    def bin(self, op, a, b, ty):
        return X("({0} %s {1})" % op, [a, b], ty=ty)

    def expr_Int(self, ty, scope, depth):
        r = self.rng
        e = lambda d=1: self.expr("Int", scope, depth + d)
        choice = r.choices(["arith", "div", "len", "str", "json", "float", "mulsmall", "neg", "minus"],
                           [6, 2, 2, 2, 1, 1, 2, 1, 1])[0]
        if choice == "arith":
            return self.bin(r.choice(["+", "-", "+", "-"]), e(), e(), "Int")
        if choice == "mulsmall":
            return self.bin("*", e(), X(str(r.randint(0, 9)), ty="Int"), "Int")
        if choice == "div":
            op = r.choice(["/", "%"])
            if self.in_try and self.chance(0.5):
                return self.bin(op, e(), e(), "Int")
            return X("({0} %s ({1} %% 5 + 6))" % op, [e(), e()], ty="Int")
        if choice == "len":
            t = r.choice(["String"] + LISTS + MAPS)
            return X("len({0})", [self.expr(t, scope, depth + 1)], ty="Int")
        if choice == "str":
            s = self.expr("String", scope, depth + 1)
            m = r.choice(["index_of", "str_index_of", "len"])
            if m == "index_of":
                return X("{0}.index_of({1})", [self.paren(s), self.expr("String", scope, depth + 1)], ty="Int")
            if m == "len":
                return X("{0}.len()", [self.paren(s)], ty="Int")
            return X("str_index_of({0}, {1})", [s, self.expr("String", scope, depth + 1)], ty="Int")
        if choice == "json":
            return X("json_get_int({0}, {1})", [X(quote(r.choice(JSON_TEXTS)), ty="String"),
                                                 X(quote(r.choice(["a", "d[1]", "b", "zz", "n"])), ty="String")],
                     ty="Int")
        if choice == "float":
            return X("to_int({0})", [self.expr_Float("Float", scope, depth + 1)], ty="Int")
        if choice == "neg":
            return X("(-{0})", [e()], ty="Int")
        return self.bin("-", e(), e(), "Int")

    @staticmethod
    def paren(x):
        if x.kids and not (x.fmt.startswith("(") and x.fmt.endswith(")")):
            return X("({0})", [x], ty=x.ty)
        return x

    def expr_Float(self, ty, scope, depth):
        r = self.rng
        choice = r.choice(["lit", "conv", "arith", "half", "round"] + (["nan"] if self.on("nan-print") else []))
        if choice == "nan" or (self.focus == "nan-print" and self.chance(0.3)):
            return self.nan_expr(scope, depth)
        if choice == "lit" or depth >= 3:
            return self.literal("Float")
        if choice == "conv":
            return X("to_float({0})", [self.expr("Int", scope, depth + 1)], ty="Float")
        if choice == "half" and self.on("to-int-halves"):
            # Halves, and the Float just below one half (0.5 added to it rounds up in C).
            return X("(to_float({0}) + %s)" % r.choice(["0.5", "-0.5", "0.25", "0.49999999999999994"]),
                     [self.expr("Int", scope, depth + 1)], ty="Float")
        if self.has_abs and self.chance(self.p("extern-abs-float", 0.2)):
            return X("abs({0})", [self.expr_Float("Float", scope, depth + 1)], ty="Float")
        if choice == "round":
            return X("%s({0})" % r.choice(["math_floor", "math_ceil", "math_round"]),
                     [self.expr_Float("Float", scope, depth + 1)], ty="Float")
        return self.bin(r.choice(["+", "-", "*"]), self.expr_Float("Float", scope, depth + 1),
                        self.literal("Float"), "Float")

    def expr_Bool(self, ty, scope, depth):
        r = self.rng
        choice = r.choices(["cmp", "logic", "not", "streq", "str", "has", "json"], [5, 3, 1, 2, 2, 1, 1])[0]
        if choice == "cmp":
            return self.bin(r.choice(["<", "<=", ">", ">=", "==", "!="]), self.expr("Int", scope, depth + 1),
                            self.expr("Int", scope, depth + 1), "Bool")
        if choice == "logic":
            return self.bin(r.choice(["and", "or"]), self.expr("Bool", scope, depth + 1),
                            self.expr("Bool", scope, depth + 1), "Bool")
        if choice == "not":
            return X("(not {0})", [self.expr("Bool", scope, depth + 1)], ty="Bool")
        if choice == "streq":
            return self.bin(r.choice(["==", "!="]), self.expr("String", scope, depth + 1),
                            self.expr("String", scope, depth + 1), "Bool")
        if choice == "str":
            f = r.choice(["str_contains", "str_starts_with", "str_ends_with", "contains", "starts_with"])
            a, b = self.expr("String", scope, depth + 1), self.expr("String", scope, depth + 1)
            if f.startswith("str_"):
                return X(f + "({0}, {1})", [a, b], ty="Bool")
            return X("{0}." + f + "({1})", [self.paren(a), b], ty="Bool")
        if choice == "has":
            ms = [v for m in MAPS for v in self.vars_of(scope, m, reading=True)]
            if ms:
                name = r.choice(ms)
                if self.chance(0.3):  # a missing key reads as null
                    return X("(map_get(%s, {0}) %s null)" % (name, r.choice(["==", "!="])),
                             [self.expr("Int", scope, depth + 1)], ty="Bool")
                return X(name + ".has({0})" if self.chance(0.5) else "map_has(" + name + ", {0})",
                         [self.expr("Int", scope, depth + 1)], ty="Bool")
        return X("json_get_bool({0}, {1})", [X(quote(r.choice(JSON_TEXTS)), ty="String"),
                                              X(quote(r.choice(["c", "a", "q"])), ty="String")], ty="Bool")

    def expr_String(self, ty, scope, depth):
        r = self.rng
        s = lambda: self.expr("String", scope, depth + 1)
        choice = r.choices(["concat", "trim", "replace", "case", "sub", "json", "stringify", "index", "join"],
                           [5, 1, 1, 1, 1, 1, 3, 1, 1])[0]
        if choice == "concat":
            return self.bin("+", s(), s(), "String")
        if choice == "trim":
            return X("str_trim({0})", [s()], ty="String") if self.chance(0.5) else \
                X("{0}.trim()", [self.paren(s())], ty="String")
        if choice == "replace":
            return X("str_replace({0}, {1}, {2})", [s(), X(quote(r.choice(["a", "o", " ", ","])), ty="String"), s()],
                     ty="String")
        if choice == "case":
            f = r.choice(["str_to_upper", "str_to_lower"])
            return X(f + "({0})", [s()], ty="String")
        if choice == "sub":
            v = self.vars_of(scope, "String")
            if v:
                name = r.choice(v)
                if self.in_try and self.chance(0.4):
                    return X(name + ".substring({0}, {1})", [self.expr("Int", scope, depth + 1),
                                                             self.expr("Int", scope, depth + 1)], ty="String")
                return X("str_substring(%s, 0, len(%s) / 2)" % (name, name), ty="String")
            return s()
        if choice == "json" and self.on("nul-text") and self.chance(self.p("nul-text", 0.4)):
            return self.nul_expr()
        if choice == "json":
            return X("json_get_str({0}, {1})", [X(quote(r.choice(JSON_TEXTS)), ty="String"),
                                                 X(quote(r.choice(["b", "a", "d", "c", "zz"])), ty="String")],
                     ty="String")
        if choice == "stringify":
            t = r.choice(["Int", "Bool", "String"])
            f = {"Int": "json_stringify_int", "Bool": "json_stringify_bool", "String": "json_stringify_str"}[t]
            return X(f + "({0})", [self.expr(t, scope, depth + 1)], ty="String")
        if choice == "index":
            v = self.vars_of(scope, "String")
            if v:
                name = r.choice(v)
                # A character of the text (never empty with "_" after it); inside try any index.
                if self.chance(0.3):
                    return X("(%s + \"_\")[{0}]" % name, [X("0", ty="Int")], ty="String")
                if self.in_try:
                    return X("(%s + \"_\")[{0}]" % name, [self.pure("Int", scope, depth + 1)], ty="String")
                return X("(%s + \"_\")[0]" % name, ty="String")
            return s()
        if choice == "join":
            ls = self.vars_of(scope, "List[String]")
            if ls:
                name = r.choice(ls)
                return X(name + "[{0}]", [self.safe_index(name, scope, depth)], ty="String")
        return s()

    def expr_List(self, ty, scope, depth):
        r = self.rng
        e = elem(ty)
        if e == "Int" and self.chance(0.3):
            a = r.randint(-2, 3)
            return X("range(%d, %d)" % (a, a + r.randint(1, 5)), ty=ty)
        if e == "String" and self.chance(0.3):
            return X("str_split({0}, \",\")", [self.expr("String", scope, depth + 1)], ty=ty)
        if self.chance(0.15) and (e != "String" or self.wide):
            return X("array_new(%d, {0})" % r.randint(1, 4), [self.expr(e, scope, depth + 1)], ty=ty)
        n = r.randint(1, 4)
        kids = [self.expr(e, scope, depth + 1) for _ in range(n)]
        return X("[" + ", ".join("{%d}" % i for i in range(n)) + "]", kids, ty=ty)

    def expr_Map(self, ty, scope, depth):
        v = map_value(ty)
        if ty.startswith("Map[String"):
            keys = [X(quote(k), ty="String") for k in ("k0", "k1", "k2")]
        else:
            keys = [X(str(i), ty="Int") for i in range(MAP_KEYS + self.rng.randint(0, 2))]
        kids = []
        for k in keys:
            kids += [k, self.expr(v, scope, depth + 1)]
        return X("{{" + ", ".join("{%d}: {%d}" % (2 * i, 2 * i + 1) for i in range(len(keys))) + "}}", kids, ty=ty)

    # -- statements -------------------------------------------------------

    def block(self, scope, n, ret):
        inner = Scope(scope)
        out = []
        for _ in range(n):
            out.extend(self.stmt(inner, ret))
        return out

    def assignable(self, scope):
        # An owned map or struct keeps its one holder: never rebound.
        return [(n, t) for n, (t, where) in scope.all().items() if not scope.is_frozen(n) and where != "own"]

    def stmt(self, scope, ret):
        r = self.rng
        kinds = ["let", "assign", "print", "call", "if", "for", "while", "try", "store", "field", "remove"]
        weights = [5, 4, 5, 2, 2, 1, 1, 2, 10 if self.focus == "store-order" else 2, 2, 1]
        if self.loop_depth >= 2 or self.in_try:
            weights[5] = weights[6] = 0
        # The forms of the later kinds, each where its declarations exist.
        extra = {"reassign": (bool(self.reassigns), "reassign-before"), "thread": (bool(self.threads), "thread-failure"),
                 "long": (self.has_longtext, "long-message"), "nul": (self.on("nul-text"), "nul-text"),
                 "nan": (self.on("nan-print"), "nan-print"), "stop": (bool(self.stops), "never-returns")}
        for name, (present, kind) in extra.items():
            if present and (self.in_fn is None or self.in_fn.name == "main"):
                kinds.append(name)
                weights.append(12 if self.focus == kind or name == "reassign" and self.focus == "reassign-after" else 1)
        k = r.choices(kinds, weights)[0]
        self.cost += self.loop_mult
        if k in extra:
            return getattr(self, k + "_stmt")(scope)
        if k == "let":
            ty = self.pick_type()
            name = self.fresh("v")
            x = self.expr(ty, scope)
            # Made here from a literal or a constructor: only this variable holds it.
            own = (ty in self.structs or ty.startswith("Map[")) and \
                (x.fmt.startswith("{{") or x.fmt.startswith(ty + "("))
            scope.vars[name] = (ty, "own" if own else "local")
            if self.chance(0.3):
                return [simple("let", "let %s: %s = {0}" % (name, ty), x)]
            return [simple("let", "let %s = {0}" % name, x)]
        if k == "assign":
            targets = self.assignable(scope)
            if targets:
                name, ty = r.choice(targets)
                return [simple("assign", name + " = {0}", self.expr(ty, scope))]
        if k == "print":
            return [self.print_stmt(scope)]
        if k == "call":
            procs = [f for f in self.fns if f is not self.in_fn and self.affordable(f)]
            if procs:
                return [S("call", [("{0}", [self.call(r.choice(procs), scope, 0)], None)])]
        if k == "if":
            parts = [("if {0}:", [self.expr("Bool", scope)], self.block(scope, r.randint(1, 3), ret))]
            for _ in range(r.choice([0, 0, 1, 2])):
                parts.append(("elif {0}:", [self.expr("Bool", scope)], self.block(scope, r.randint(1, 2), ret)))
            if self.chance(0.5):
                parts.append(("else:", [], self.block(scope, r.randint(1, 2), ret)))
            return [S("if", parts)]
        if k == "for":
            mult = self.loop_mult
            self.loop_depth += 1
            inner = Scope(scope)
            var = self.fresh("i")
            # Only a list no function reaches: the interpreter walks a copy of
            # the list while the machine reads the live one, so element stores
            # during the loop are kept out of it (frozen).
            lists = [v for t in LISTS for v in self.vars_of(scope, t) if scope.all()[v][1] == "local"]
            strs = self.vars_of(scope, "String")
            choice = r.random()
            if choice < 0.5 or not (lists or strs):
                a = r.randint(0, 2)
                it = X("range(%d, %d)" % (a, a + r.randint(1, 4)), ty="List[Int]")
                inner.vars[var] = ("Int", "local")
            elif lists and (choice < 0.85 or not strs):
                lname = r.choice(lists)
                inner.frozen.add(lname)
                it = X(lname, ty=scope.all()[lname][0])
                inner.vars[var] = (elem(it.ty), "local")
            else:
                sname = r.choice(strs)
                it = X(sname, ty="String")
                inner.vars[var] = ("String", "local")
            inner.frozen.add(var)
            self.loop_mult *= int(it.fmt.split(", ")[1][:-1]) - int(it.fmt[6:].split(",")[0]) \
                if it.fmt.startswith("range(") else 5 if it.ty.startswith("List") else 12
            body = self.block(inner, r.randint(1, 3), ret)
            if self.chance(0.3):
                insert_apart(body, r.randint(0, len(body)), S("if", [("if {0}:", [self.expr("Bool", inner)],
                                                                      [simple("jump", r.choice(["break", "continue"]))])]))
            self.loop_depth -= 1
            self.loop_mult = mult
            return [S("for", [("for %s in {0}:" % var, [it], body)])]
        if k == "while":
            mult = self.loop_mult
            bound = r.randint(1, 4)
            self.loop_mult *= bound
            self.loop_depth += 1
            c = self.fresh("w")
            inner = Scope(scope)
            inner.vars[c] = ("Int", "local")
            inner.frozen.add(c)
            scope.frozen.add(c)
            body = [simple("assign", c + " = {0}", X(c + " + 1", ty="Int"))] + self.block(inner, r.randint(1, 3), ret)
            if self.chance(0.3):
                body.append(S("if", [("if {0}:", [self.expr("Bool", inner)], [simple("jump", "break")])]))
            self.loop_depth -= 1
            self.loop_mult = mult
            return [simple("let", "let %s = 0" % c),
                    S("while", [("while %s < %d:" % (c, bound), [], body)])]
        if k == "try":
            return [self.try_stmt(scope, ret)]
        if k == "store":
            ls = [(v, t) for t in LISTS for v in self.vars_of(scope, t) if not scope.is_frozen(v)] + \
                [(v, t) for t in MAPS for v in self.vars_of(scope, t, reading=True)
                 if self.wide or scope.all()[v][1] == "own"]
            if ls:
                name, ty = r.choice(ls)
                effects = self.on("store-order")
                ix = (self.effectful if effects else self.pure)("Int", scope, 1)
                if ty.startswith("List"):
                    index = X("({0} % len(N) + len(N)) % len(N)".replace("N", name), [ix], ty="Int") \
                        if not (self.in_try and self.chance(0.3)) else ix
                    value = (self.effectful if effects else self.pure)(elem(ty), scope, 1)
                else:
                    index = ix
                    value = (self.effectful if effects else self.pure)(map_value(ty), scope, 1)
                return [S("store", [(name + "[{0}] = {1}", [index, value], None)])]
        if k == "field":
            ss = [(v, t) for t in self.structs for v in self.vars_of(scope, t, reading=True)
                  if scope.all()[v][1] == "own" or self.wide]
            if ss:
                name, ty = r.choice(ss)
                f, ft = r.choice(self.structs[ty])
                return [simple("field", name + "." + f + " = {0}", self.pure(ft, scope, 1))]
        if k == "remove":
            ms = [v for t in MAPS for v in self.vars_of(scope, t, reading=True)
                  if scope.all()[v][1] == "own" or self.wide]
            if ms:
                name = r.choice(ms)
                key = X(str(r.randint(MAP_KEYS, MAP_KEYS + 2)), ty="Int")
                return [simple("remove", (name + ".remove({0})") if self.chance(0.5) else
                               ("map_remove(" + name + ", {0})"), key)]
        return [self.print_stmt(scope)]

    def print_stmt(self, scope):
        # Without failing-print, no argument fails (no raw index or division).
        was = self.in_try
        self.in_try = was and self.on("failing-print")
        try:
            return self.print_args(scope, was)
        finally:
            self.in_try = was

    def print_args(self, scope, in_try):
        r = self.rng
        n = r.randint(1, 4)
        args = []
        for _ in range(n):
            ty = self.pick_type(with_structs=False, scalar_weight=6)
            if ty.startswith("Map[String"):
                ty = "Int"
            if r.random() < 0.15:
                args.append(X(quote(r.choice(["=", "x:", "->", "|"])), ty="String"))
            elif ty == "Float" or (r.random() < 0.05):
                args.append(self.expr_Float("Float", scope, 1))
            else:
                x = self.expr(ty, scope)
                if x.effect and not self.on("print-effects"):
                    x = self.pure(ty, scope)
                args.append(x)
        if self.structs and self.on("print-struct") and self.chance(self.p("print-struct", 0.08)):
            s = r.choice(list(self.structs))
            args.append(self.expr(s, scope, 1))
        if self.on("print-null") and self.chance(self.p("print-null", 0.03)):
            args.append(X("null", ty="Any"))
        if self.on("map-values-bool") and self.chance(self.p("map-values-bool", 0.05)):
            ms = self.vars_of(scope, "Map[Int, Bool]", reading=True)
            if ms:
                args.append(X("map_values(" + r.choice(ms) + ")", ty="List[Any]"))
        if self.on("failing-print") and in_try and self.chance(self.p("failing-print", 0.3)):
            failing = [f for f in self.fns if f.may_fail and f.ret is not None and f is not self.in_fn and self.affordable(f)]
            if failing:
                args.insert(r.randint(0, len(args)), self.call(r.choice(failing), scope, 1))
        return simple("print", "print(" + ", ".join("{%d}" % i for i in range(len(args))) + ")", *args)

    # -- the forms of the later kinds ---------------------------------------

    def nan_expr(self, scope, depth):
        r = self.rng
        choice = r.choice(["nan", "sqrt", "inf", "-inf", "conv", "floor"])
        if choice == "nan":
            return X("(0.0 / 0.0)", ty="Float")
        if choice == "sqrt":
            return X("sqrt({0})", [X(r.choice(["-1.0", "-0.5", "-2.25"]), ty="Float")], ty="Float")
        if choice == "inf":
            return X("(1.0 / 0.0)", ty="Float")
        if choice == "-inf":
            return X("(-1.0 / 0.0)", ty="Float")
        if choice == "conv":
            return X("(to_float({0}) / 0.0)", [self.pure("Int", scope, depth + 1)], ty="Float")
        return X("%s({0})" % r.choice(["math_floor", "math_ceil", "math_round"]), [X("(0.0 / 0.0)", ty="Float")],
                 ty="Float")

    def nan_stmt(self, scope):
        args = [self.nan_expr(scope, 1) for _ in range(self.rng.randint(1, 3))]
        if self.chance(0.4):
            args.insert(0, X(quote(self.rng.choice(["=", "x:", "f"])), ty="String"))
        return [simple("print", "print(" + ", ".join("{%d}" % i for i in range(len(args))) + ")", *args)]

    def nul_expr(self):
        return X("json_get_str({0}, {1})", [X(quote(NUL_JSON), ty="String"),
                                             X(quote(self.rng.choice(["a", "b", "c"])), ty="String")], ty="String")

    def nul_stmt(self, scope):
        r = self.rng
        v = self.fresh("z")
        scope.vars[v] = ("String", "local")
        x = X(v, ty="String")
        shown = r.choice([[X("len({0})", [x], ty="Int"), X('({0} + "|")', [x], ty="String")],
                          [x], [X("[{0}, {1}]", [x, self.expr("String", scope, 1)], ty="List[String]")],
                          [X("({0} == {1})", [x, self.nul_expr()], ty="Bool"), X("str_contains({0}, {1})",
                                                                                  [x, X('"y"', ty="String")], ty="Bool")]])
        return [simple("let", "let %s = {0}" % v, self.nul_expr()),
                simple("print", "print(" + ", ".join("{%d}" % i for i in range(len(shown))) + ")", *shown)]

    def long_stmt(self, scope):
        r = self.rng
        word = r.choice([w for w in WORDS if w])
        n = -(-r.choice(LONG_LENGTHS) // len(word))
        v, e = self.fresh("l"), self.fresh("e")
        scope.vars[v] = ("String", "local")
        how = r.choice(["throw", "throw", "panic", "suffix"])
        text = X(v, ty="String")
        if how == "panic":
            fail, expect = "panic({0})", '"Panic: " + ' + v
        elif how == "suffix":
            fail, expect = "throw {0} + \"!\"", v + ' + "!"'
        else:
            fail, expect = "throw {0}", v
        catch = [simple("print", "print(len(%s), %s == %s)" % (e, e, expect))]
        if self.loop_mult == 1 and self.chance(0.3):  # the text itself, where it prints once
            catch.append(simple("print", "print(%s)" % e))
        return [simple("let", "let %s = longtext(%s, %d)" % (v, quote(word), n)),
                S("try", [("try:", [], [S("call", [(fail, [text], None)])]), ("catch %s:" % e, [], catch)])]

    def thread_stmt(self, scope):
        r = self.rng
        name = r.choice(self.threads)
        arg = r.choice([0, 1, 2, 3, 5, 9])
        spawn = 'thread_spawn("%s", %d)' % (name, arg)
        if self.chance(0.5):
            t = self.fresh("t")
            body = [simple("let", "let %s = %s" % (t, spawn)),
                    simple("print", 'print("joined", thread_join(%s))' % t)]
        else:
            body = [simple("print", 'print("joined", thread_join(%s))' % spawn)]
        if not self.chance(0.5):
            return body
        if self.chance(0.3):
            body.append(simple("throw", "throw {0}", X('"after the join"', ty="String")))
        e = self.fresh("e")
        return [S("try", [("try:", [], body), ("catch %s:" % e, [], [simple("print", 'print("caught", %s)' % e)])])]

    def stop_stmt(self, scope):
        r = self.rng
        name, how, ret = r.choice(self.stops)
        # Outside try only arguments for which the function returns.
        arg = r.choice([0, 1, 2, 7] + ([3, 5, 9] if self.in_try and how == "panic" else []))
        call = X("%s(%d)" % (name, arg), ty=ret)
        if ret == "Int" and self.chance(0.4):
            call = X("({0} + {1})", [call, self.pure("Int", scope, 1)], ty="Int")
        return [simple("print", "print({0}, {1})", X(quote(name), ty="String"), call)]

    def reassign_stmt(self, scope):
        r = self.rng
        g, ty, re_fn, lookers = r.choice(self.reassigns)
        call = X(re_fn + "()", ty="Int", effect=True)
        before, after = self.on("reassign-before"), self.on("reassign-after")
        form, name, read = r.choice(lookers)
        if form == "last" and not after or form in ("first", "method", "store") and not before:
            form, name, read = r.choice([lk for lk in lookers if lk[0] not in ("first", "method", "store", "last")])
        gx = X(read, ty=ty if read == g else "Int")
        # The read before the call, or after it.
        first = r.choice([o for o, on in ((True, before), (False, after)) if on])
        if form == "first":  # the global read before the call
            out = [S("call", [("%s({0}, {1})" % name, [gx, call], None)])]
        elif form == "last":  # the call before the global read
            out = [S("call", [("%s({0}, {1})" % name, [call, gx], None)])]
        elif form == "method":
            out = [S("call", [("{0}.%s({1})" % name, [gx, call], None)])]
        elif form == "print":
            args = [gx, call] if first else [call, gx]
            out = [simple("print", "print({0}, {1})", *args)]
        elif form == "operand":  # name: a read of the global giving an Int
            read = X(name.replace("G", g) if name else read, ty="Int")
            args = [read, call] if first else [call, read]
            out = [simple("print", "print({0})", X("({0} %s {1})" % r.choice(["+", "-"]), args, ty="Int"))]
        else:  # "store": an element of the global given the call's result
            out = [simple("store", g + "[{0}] = {1}", X("0", ty="Int"), call)]
        if self.chance(0.5):
            out.append(simple("print", "print({0})", X(g, ty=ty)))
        return out

    def later_kinds(self):
        """The declarations of the later kinds' forms (before the program's functions)."""
        r = self.rng
        items = []
        if (self.on("reassign-before") or self.on("reassign-after")) and \
                self.chance(max(self.p("reassign-before", 0.5), self.p("reassign-after", 0.5))):
            for i in range(r.randint(1, 2)):
                ty = r.choice(list(self.structs) + ["List[Int]", "List[String]", "Map[Int, Int]", "Map[Int, Bool]"])
                g, count = "gr%d" % i, "gn%d" % i  # the global, and how often it was assigned
                items.append(Item("global", g, stmt=simple("let", "let %s = {0}" % g, self.expr(ty, Scope(), 1))))
                items.append(Item("global", count, stmt=simple("let", "let %s = 0" % count)))
                self.globals[g] = ty
                self.global_scope.vars[g] = (ty, "global")
                fn = "renew%d" % i
                items.append(Item("fn", fn, header="fn %s() -> Int:" % fn, body=[
                    simple("print", "print(%s)" % quote(fn)),
                    simple("assign", g + " = {0}", self.expr(ty, Scope(), 1)),
                    simple("assign", "%s = %s + 1" % (count, count)),
                    simple("return", "return %d" % r.randint(0, 3))]))
                f = Fn(fn, [], "Int")
                f.effects = True
                if self.on("reassign-before"):  # any call of it may come after a read of the global
                    self.fns.append(f)
                look, after = "look%d" % i, "look_after%d" % i
                items.append(Item("fn", look, header="fn %s(a: %s, k: Int):" % (look, ty), body=[
                    simple("print", 'print("%s", a, k)' % look)]))
                items.append(Item("fn", after, header="fn %s(k: Int, a: %s):" % (after, ty), body=[
                    simple("print", 'print("%s", k, a)' % after)]))
                pair = "pair%d" % i
                items.append(Item("fn", pair, header="fn %s(a: Int, b: Int):" % pair, body=[
                    simple("print", 'print("%s", a, b)' % pair)]))
                lookers = [("first", look, g), ("last", after, g), ("print", "", g), ("first", pair, count),
                           ("last", pair, count), ("operand", "", count), ("print", "", count)]
                if ty in self.structs:
                    m = "%s_peek%d" % (ty, i)
                    items.append(Item("fn", m, header="fn %s(self: %s, k: Int):" % (m, ty), body=[
                        simple("print", 'print("peek", self, k)')]))
                    lookers.append(("method", "peek%d" % i, g))
                    lookers += [("operand", "G.%s" % f, g) for f, t in self.structs[ty] if t == "Int"]
                else:
                    lookers.append(("operand", "len(G)", g))
                    if ty in ("List[Int]", "Map[Int, Int]"):
                        lookers += [("operand", "G[0]", g), ("store", "", g)]
                self.reassigns.append((g, ty, fn, lookers))
        if self.on("thread-failure") and self.chance(self.p("thread-failure", 0.3)):
            items.append(Item("fn", "sink", header="fn sink(n: Int) -> Int:", body=[
                S("if", [("if n <= 0:", [], [simple("return", "return 0")])]),
                simple("return", "return 1 + sink(n - 1)")]))
            for i in range(r.randint(1, 2)):
                name = "th%d" % i
                how = r.choice(["panic", "index", "throw", "deep"])
                fail = {"panic": [S("call", [('panic("%s " + json_stringify_int(n))' % name, [], None)])],
                        "index": [simple("let", "let xs = [1, 2]"), simple("return", "return xs[n]")],
                        "throw": [simple("throw", 'throw "%s " + json_stringify_int(n)' % name)],
                        "deep": [simple("return", "return sink(n * 400)")]}[how]
                body = [simple("print", 'print("%s", n)' % name)] if self.chance(0.5) else []
                body += [S("if", [("if n > 2:", [], fail)]), simple("return", "return n * 2")]
                items.append(Item("fn", name, header="fn %s(n: Int) -> Int:" % name, body=body))
                self.threads.append(name)
        if self.on("long-message") and self.chance(self.p("long-message", 0.25)):
            items.append(Item("fn", "longtext", header="fn longtext(w: String, n: Int) -> String:", body=[
                simple("let", 'let s = ""'), simple("let", "let i = 0"),
                S("while", [("while i < n:", [], [simple("assign", "s = s + w"), simple("assign", "i = i + 1")])]),
                simple("return", "return s")]))
            self.has_longtext = True
        if self.on("never-returns") and self.chance(self.p("never-returns", 0.3)):
            for i in range(r.randint(1, 2)):
                name = "stop%d" % i
                how = r.choice(["panic", "panic", "exit"])
                ret = r.choice(["Int", "String"])
                value = "k + 1" if ret == "Int" else "json_stringify_int(k)"
                parts = [("if k < 3:", [], [simple("return", "return " + value)]),
                         ("elif k == 7:", [], [simple("return", "return " + value)])]
                end = S("call", [('panic("%s " + json_stringify_int(k))' % name, [], None)]) if how == "panic" else \
                    S("call", [("os_exit(%d)" % r.randint(2, 5), [], None)])
                items.append(Item("fn", name, header="fn %s(k: Int) -> %s:" % (name, ret), body=[S("if", parts), end]))
                self.stops.append((name, how, ret))
        return items

    def failing_stmt(self, scope):
        """A statement that fails when it runs (inside try)."""
        r = self.rng
        options = ["throw", "div", "index", "mapkey", "call", "two", "two"]
        if self.on("caught-assert"):
            options.append("assert")
        if self.on("caught-panic"):
            options.append("panic")
        if self.on("range-step-zero"):
            options.append("range0")
        if self.on("deep-recursion") and any(f.name == "deep" for f in self.fns):
            options.append("deep")
        focused = {"caught-assert": "assert", "caught-panic": "panic", "range-step-zero": "range0",
                   "deep-recursion": "deep"}.get(self.focus)
        k = focused if focused in options and self.chance(0.7) else r.choice(options)
        if k == "throw":
            return simple("throw", "throw {0}", self.expr("String", scope, 1))
        if k == "two":
            # Two operands that fail, each its own way: the left one's failure is caught.
            ls = self.vars_of(scope, "List[Int]")
            n = r.choice(ls) if ls else None
            index = X("%s[len(%s) + %d]" % (n, n, r.randint(0, 3)) if n else "[1, 2][%d]" % r.randint(2, 5), ty="Int")
            fails = [index, X("(%s / 0)" % r.choice(["1", "7"]), ty="Int")]
            if self.chance(0.25):
                fails.reverse()
            how = r.choice(["range({0}, {1})", "[{0}, {1}]", "({0} + {1})"])
            return simple("print", "print(len(%s))" % how if how != "({0} + {1})" else "print(%s)" % how, *fails)
        if k == "div":
            return simple("print", "print({0})", X("({0} %s 0)" % r.choice(["/", "%"]), [self.pure("Int", scope)],
                                                   ty="Int"))
        if k == "index":
            ls = [v for t in LISTS for v in self.vars_of(scope, t)]
            if ls:
                name = r.choice(ls)
                return simple("print", "print({0})", X("%s[len(%s) + {0}]" % (name, name),
                                                       [X(str(r.randint(0, 3)), ty="Int")], ty="Int"))
            return simple("print", "print({0})", X("[1, 2][{0}]", [X("5", ty="Int")], ty="Int"))
        if k == "mapkey":
            ms = [v for t in MAPS for v in self.vars_of(scope, t, reading=True)]
            if ms:
                return simple("print", "print({0})", X(r.choice(ms) + "[{0}]", [X("99", ty="Int")], ty="Int"))
            return simple("throw", "throw {0}", X('"no map"', ty="String"))
        if k == "call":
            failing = [f for f in self.fns if f.may_fail and f is not self.in_fn and self.affordable(f)]
            if failing:
                return S("call", [("{0}", [self.call(r.choice(failing), scope, 0)], None)])
            return simple("throw", "throw {0}", X('"plain"', ty="String"))
        if k == "assert":
            f = r.choice(["assert_eq", "assert_ne"])
            t = r.choice(["Int", "String", "Bool"]) if self.wide else "Int"
            a = self.pure(t, scope)
            b = a.copy() if f == "assert_ne" else self.pure(t, scope)
            return S("call", [(f + "({0}, {1})", [a, b], None)])
        if k == "panic":
            return S("call", [("panic({0})", [self.expr("String", scope, 1)], None)])
        if k == "range0":
            return S("for", [("for q in range(0, 3, {0}):", [X("0", ty="Int")], [simple("print", "print(q)")])])
        return simple("print", "print({0})", X("deep({0})", [X("1100", ty="Int")], ty="Int"))

    def try_stmt(self, scope, ret):
        r = self.rng
        was = self.in_try
        self.in_try = True
        body = self.block(scope, r.randint(0, 2), ret)
        insert_apart(body, r.randint(0, len(body)), self.failing_stmt(Scope(scope)) if self.chance(0.8) else
                     self.print_stmt(scope))
        self.in_try = was
        inner = Scope(scope)
        if self.chance(0.8):
            # Only printed: the engines word some faults differently.
            e = self.fresh("e")
            catch = [simple("print", "print({0}, {1})", X('"caught"', ty="String"), X(e, ty="String"))]
            head = "catch %s:" % e
        else:
            catch = [simple("print", "print({0})", X('"caught"', ty="String"))]
            head = "catch:"
        catch += self.block(inner, r.randint(0, 1), ret)
        return S("try", [("try:", [], body), (head, [], catch)])

    # -- declarations ------------------------------------------------------

    def make_struct(self):
        name = "S%d" % len(self.structs)
        fields = []
        for i in range(self.rng.randint(1, 3)):
            ty = self.rng.choice(SCALARS + SCALARS + ["List[Int]", "List[String]", "Map[Int, Int]"] +
                                 list(self.structs))
            fields.append(("f%d" % i, ty))
        self.structs[name] = fields
        return Item("struct", name, lines=["struct %s:" % name] + [INDENT + "%s: %s" % f for f in fields])

    def make_function(self, index):
        r = self.rng
        method_of = None
        if self.structs and self.chance(0.3):
            method_of = r.choice(list(self.structs))
            name = "%s_m%d" % (method_of, index)
            params = [("self", method_of)]
        else:
            name = "f%d" % index
            params = []
        for i in range(r.randint(0, 2)):
            params.append(("p%d" % i, self.pick_type(scalar_weight=3)))
        ret = None if self.chance(0.2) else self.pick_type(scalar_weight=3)
        fn = Fn(name, params, ret, method_of)
        self.in_fn = fn
        self.cost = 1
        scope = Scope(self.global_scope)
        for p, t in params:
            scope.vars[p] = (t, "param")
        body = []
        # Effects: prints and global updates, so calls side by side show their order.
        if self.chance(0.6):
            fn.effects = True
            ints = [g for g, t in self.globals.items() if t == "Int"]
            if ints and self.chance(0.7):
                g = r.choice(ints)
                body.append(simple("assign", g + " = {0}", X("(%s + %d) %% 1000" % (g, r.randint(1, 9)), ty="Int")))
            label = quote(name)
            shown = [p for p, t in params if t in SCALARS]
            if shown and self.chance(0.8):
                body.append(simple("print", "print({0}, {1})", X(label, ty="String"), X(r.choice(shown), ty="String")))
            else:
                body.append(simple("print", "print({0})", X(label, ty="String")))
        if self.chance(0.2):
            fn.may_fail = True
            cond = self.pure("Bool", scope)
            body.append(S("if", [("if {0}:", [cond],
                                  [simple("throw", "throw {0}", X(quote("fail in " + name), ty="String"))])]))
        body += self.block(scope, r.randint(1, 4), ret)
        if ret is not None:
            body.append(simple("return", "return {0}", self.expr(ret, scope)))
        fn.cost = self.cost
        fn.effects = fn.effects or self.body_effects(body)
        fn.may_fail = fn.may_fail or self.body_effects(body)
        self.in_fn = None
        head = "fn %s(%s)%s:" % (name, ", ".join("%s: %s" % p for p in params), "" if ret is None else " -> " + ret)
        self.fns.append(fn)
        return Item("fn", name, header=head, body=body)

    @staticmethod
    def body_effects(body):
        # Any call in the body counts as an effect: it may print or fail.
        found = []

        def visit_x(x):
            if x.effect:
                found.append(x)
            for k in x.kids:
                visit_x(k)

        def visit(stmts):
            for s in stmts:
                if s.tag in ("print", "call", "throw", "assign", "store", "field", "remove"):
                    found.append(s)
                for _, exprs, b in s.parts:
                    for x in exprs:
                        visit_x(x)
                    if b:
                        visit(b)

        visit(body)
        return bool(found)

    def generate(self):
        r = self.rng
        items = []
        if self.on("extern-abs-float") and self.chance(self.p("extern-abs-float", 0.05)):
            items.append(Item("extern", "abs", lines=["extern fn abs(x: Float) -> Float"]))
            self.has_abs = True
        for _ in range(r.randint(1, 3)):
            items.append(self.make_struct())
        self.global_scope = Scope()
        for i in range(r.randint(2, 5)):
            ty = self.pick_type(scalar_weight=3)
            name = "g%d" % i
            x = self.expr(ty, Scope(), 2)
            self.globals[name] = ty
            self.global_scope.vars[name] = (ty, "global")
            items.append(Item("global", name, stmt=simple("let", "let %s = {0}" % name, x)))
        if "Int" not in self.globals.values():
            self.globals["gc"] = "Int"
            self.global_scope.vars["gc"] = ("Int", "global")
            items.append(Item("global", "gc", stmt=simple("let", "let gc = 0")))
        if self.on("null-struct") and self.chance(self.p("null-struct", 0.05)):
            s = r.choice(list(self.structs))
            items.append(Item("global", "gnull", stmt=simple("let", "let gnull: %s = null" % s)))
            if self.chance(0.5):  # a written type naming no struct, in a function never called
                items.append(Item("fn", "unused_none", header="fn unused_none(p: Nope) -> Int:",
                                  body=[simple("return", "return 1")]))
        items += self.later_kinds()
        if self.on("deep-recursion") and self.chance(self.p("deep-recursion", 0.3)):
            items.append(Item("fn", "deep", header="fn deep(n: Int) -> Int:", body=[
                S("if", [("if n <= 0:", [], [simple("return", "return 0")])]),
                simple("return", "return 1 + deep(n - 1)")]))
            fn = Fn("deep", [("n", "Int")], "Int")
            self.fns.append(fn)
        for i in range(r.randint(3, 7)):
            items.append(self.make_function(i))
        builtin = None
        if self.on("builtin-name") and self.chance(self.p("builtin-name", 0.06)):
            builtin = r.choice(BUILTIN_NAMES)
            items.append(Item("decl", builtin[1], lines=builtin[2]))
        # The forms beside the program, run before its top level (which may end in a failure).
        includes, form_marks, refused = self.beside_forms(items)
        # The top level, then main.
        top = Scope(self.global_scope)
        for _ in range(r.randint(3, 8)):
            for s in self.stmt(top, None):
                items.append(Item("top", stmt=s))
        if builtin is not None:
            items += [Item("top", stmt=simple("use", line)) for line in builtin[3]]
        late = self.late_rng
        if self.on("builtin-variable") and late.random() < self.p("builtin-variable", 0.12):
            items.append(Item("decl", "bv", lines=late.choice(BUILTIN_VARIABLES)))
        main_scope = Scope(self.global_scope)
        self.in_fn = Fn("main", [], "Int")
        body = self.block(main_scope, r.randint(4, 10), "Int")
        if self.on("uncaught") and self.chance(self.p("uncaught", 0.1)):
            body.append(self.failing_stmt(main_scope))
        if self.stops and self.chance(self.p("never-returns", 0.1)):
            name, _, ret = r.choice(self.stops)
            body.append(simple("print", "print({0})", X("%s(5)" % name, ty=ret)))
        if not (self.on("missing-return") and self.chance(self.p("missing-return", 0.05))):
            body.append(simple("return", "return {0}", X(str(r.choice([0, 0, 0, 3])), ty="Int")))
        self.in_fn = None
        items.append(Item("fn", "main", header="fn main() -> Int:", body=body))
        items[:0] = includes
        marks = []
        if builtin is not None or refused:
            marks.append(REFUSED_MARK)
        if self.stops:
            marks.append(NEVER_RETURNS_MARK + ", ".join(n for n, _, _ in self.stops))
        marks += form_marks
        if marks:
            items.insert(0, Item("mark", lines=marks))
        return Program(items)


    def beside_forms(self, items):
        """The forms of the kinds of kind_forms.FORMS, appended to items; each
        kind draws from a stream of its own (so a seed keeps the program it
        made before the kind came). Gives the includes and externs they need
        (for the program's top), their marks, and whether one must be refused."""
        includes, marks, refused = [], [], False
        for kind, form in kind_forms.FORMS.items():
            r = random.Random("%d:%s" % (self.seed, kind))
            if not self.on(kind) or r.random() >= self.p(kind, 0.1):
                continue
            lines, refuse = form(r, {"abs"} if self.has_abs else set()) if kind in kind_forms.TAKES_DECLARED else form(r)
            refused = refused or refuse
            for item in parse_items(lines):
                if item.tag == "mark":
                    marks += item.lines
                else:
                    (includes if item.tag == "decl" else items).append(item)
        return includes, marks, refused


DECLARATIONS = ("fn ", "struct ", "include ")


def parse_block(lines, i, depth):
    """The statements of lines[i:] indented `depth` levels (a header ending in
    ":" takes the deeper lines after it; elif, else and catch join the
    statement before): (statements, the index after them)."""
    out = []
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
            continue
        if (len(line) - len(line.lstrip(" "))) // len(INDENT) < depth or line.startswith(DECLARATIONS):
            break
        text = line.strip()
        if not text.endswith(":"):
            out.append(simple(text.split("(")[0].split()[0], text))
            i += 1
            continue
        body, i = parse_block(lines, i + 1, depth + 1)
        if text.split()[0].rstrip(":") in ("elif", "else", "catch") and out:
            out[-1].parts.append((text, [], body))
        else:
            out.append(S(text.split()[0], [(text, [], body)]))
    return out, i


def parse_items(lines):
    """Top-level source lines as items: structs, functions, includes (tag
    "decl") and statements, so that the shrinker can cut them."""
    items = []
    i = 0
    while i < len(lines):
        text = lines[i]
        if not text.strip():
            i += 1
        elif text.startswith(("include ", "extern ")):
            items.append(Item("decl", lines=[text]))
            i += 1
        elif text.startswith("# "):
            items.append(Item("mark", lines=[text]))
            i += 1
        elif text.startswith("struct "):
            j = i + 1
            while j < len(lines) and lines[j].startswith(INDENT):
                j += 1
            items.append(Item("struct", text.split()[1].rstrip(":"), lines=lines[i:j]))
            i = j
        elif text.startswith("fn "):
            body, j = parse_block(lines, i + 1, 1)
            items.append(Item("fn", text[3:].split("(")[0], header=text, body=body))
            i = j
        else:
            stmts, i = parse_block(lines, i, 0)
            items += [Item("top", stmt=s) for s in stmts]
    return items


def generate(seed, disabled=(), focus=None):
    return Gen(seed, disabled, focus).generate()


if __name__ == "__main__":
    disabled = sys.argv[2].split(",") if len(sys.argv) > 2 else ()
    sys.stdout.write(generate(int(sys.argv[1]), disabled).render())
