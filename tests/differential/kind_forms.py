"""The source of the generator's kinds that stand beside the random program
(gen_programs.py parses it into items the shrinker can cut): each form takes
the kind's own random stream and gives the lines of top-level declarations
and statements, with every name it declares under the kind's own prefix.

FORMS maps a kind to its form; a form gives (lines, refused): refused is true
for a program every route must refuse (a declaration the checker rejects).
Lines that begin with "# " are marks for the program's top (engines.py reads
them: the fixtures a program reads, the modules native code must not refuse
it over).
"""

# Addresses, values and ports of the machine built-ins: the edges of the
# 64-bit address space and of the 16-bit port space among them.
ADDRESSES = ["0", "8", "4096", "4099", "753664", "65539", "-1", "-8", "1099511627776", "9223372036854775807",
             "(-9223372036854775807 - 1)"]
VALUES = ["0", "1", "255", "256", "65535", "305419896", "-1", "-2", "4294967301", "9223372036854775807"]
PORTS = ["100", "101", "1016", "233", "1021", "65535", "65536", "-1", "0"]
WIDTHS = ["u8", "u16", "u32", "u64"]
PORT_WIDTHS = ["b", "w", "l"]
# Built-in names a variable holding a function may try to take, with a
# function of the program for it (its parameters, result and body) and a call.
FUNCTION_NAMES = [
    ("sqrt", "x: Float", "Float", "return x + 1.0", "sqrt(2.0)"),
    ("str_trim", "s: String", "String", 'return s + "!"', 'str_trim(" ab ")'),
    ("str_to_upper", "s: String", "String", 'return s + "?"', 'str_to_upper("ab")'),
    ("json_stringify_int", "n: Int", "String", 'return "mine"', "json_stringify_int(7)"),
    ("to_int", "x: Float", "Int", "return 99", "to_int(2.5)"),
    ("math_floor", "x: Float", "Float", "return x", "math_floor(2.5)"),
    ("len", "s: String", "Int", "return 99", 'len("abc")'),
    ("show", "n: Int", "Int", "return n", "show(5)"),
    ("fs_write_to_string", "a: String, b: String", "Bool", "return a == b", 'fs_write_to_string("fv_out.txt", "data")'),
]
# A plain variable under a built-in's name passed to that built-in:
# (declaration, the call and what else is printed).
PLAIN_NAMES = [
    ("let sqrt = 16.0", "to_int(sqrt(sqrt)), sqrt"),
    ("let str_trim = \" x \"", "str_trim(str_trim) + \"|\", len(str_trim)"),
    ("let str_to_upper = \"abc\"", "str_to_upper(str_to_upper), str_to_upper"),
    ("let json_stringify_int = 42", "json_stringify_int(json_stringify_int) + \"!\", json_stringify_int + 1"),
    ("let math_floor = 2.5", "to_int(math_floor(math_floor) * 10.0)"),
    ("let to_int = 7.75", "to_int(to_int), to_int(to_int + 1.0)"),
    ("let str_replace = \"a-b-c\"", "str_replace(str_replace, \"-\", \"+\")"),
    ("let len = \"four\"", "len(len), len"),
]


# The functions reached only through `extern`, each with a function of the
# program of the same shape and a use of the name: (name, declaration, the
# parameters, the result or None, the function's body, the use).
EXTERNS = [
    ("abs", "extern fn abs(x: Int) -> Int", "x: Int", "Int", "return x * 2", "print(abs(-4))"),
    ("abs", "extern fn abs(x: Float) -> Float", "x: Float", "Float", "return x + 1.0", "print(abs(-2.5))"),
    ("puts", "extern fn puts(s: String) -> Int", "s: String", "Int", "return len(s) * 10", 'print(puts("ab"))'),
    ("usleep", "extern fn usleep(us: Int)", "us: Int", None, 'print("ev mine", us)', "usleep(2)"),
    ("sleep", "extern fn sleep(seconds: Int)", "seconds: Int", None, 'print("ev mine", seconds)', "sleep(0)"),
    ("Beep", "extern fn Beep(frequency: Int, ms: Int) -> Int", "frequency: Int, ms: Int", "Int",
     "return frequency + ms", "print(Beep(440, 1))"),
    ("MessageBoxA", "extern fn MessageBoxA(window: Int, text: String, caption: String, kind: Int) -> Int",
     "window: Int, text: String, caption: String, kind: Int", "Int", "return kind + len(text)",
     'print(MessageBoxA(0, "ev", "c", 3))'),
]
# Texts a loop walks character by character: ASCII, two-, three- and
# four-byte characters, controls and quotes, the empty text.
LOOP_TEXTS = ["", "a", "abc", "a-b", "\u00e9\u20ac\U0001F600z", "h\u00e9\n\u20ac!", " \\\"", "\u00c0\u00c9\u00ce",
              "\t\r", "a\u00e9\u20acb", "\U0001F600\U0001F600", "x\u00e9"]
# JSON texts whose strings hold escapes that read as U+FFFD (a lone half of
# a surrogate pair) beside a pair that reads as one character.
REPLACED_JSON = [r'{"a": "x\ud800y"}', r'{"a": "\udc00\ud83d\ude00"}', r'{"a": "\ud83d\ud83d!"}']
# The standard modules a program may include, with calls into them that
# native code takes (none for the modules whose functions reach a device,
# the network or the clock): the expression's text, or a statement.
MODULE_CALLS = {
    "string": ['repeat_str("ab", 3)', "int_to_str(-1205)", 'is_empty_str("")', 'split_str("a,b,,c", ",")',
               'trim_str(" x ")', 'replace_str("a-b-c", "-", "+")', 'starts_with("abc", "ab")', 'to_upper("\u00e9a")',
               'contains_str("abc", "z")', 'index_of("abc", "c")', 'substring("hello", 1, 3)', '"abc".index_of("c")'],
    "math": ["abs_int(-5)", "min_int(3, -2)", "max_int(3, -2)", "clamp_int(15, 0, 10)", "pow_int(3, 5)",
             "pow_int(2, 70)", "is_even(-4)", "sign_int(-9)", "floor(2.5)", "round(-2.5)", "PI"],
    "json": ['is_valid("[1, 2")', 'get_int("{\\"a\\": 7}", "a")', 'get_str("{\\"a\\": \\"t\\"}", "a")',
             "stringify_int(-3)", 'stringify_str("q\\"")'],
    "fs": ['write_file("sm_f.txt", "abc")', 'read_file("sm_none.txt")', 'file_exists("sm_none.txt")',
           'file_size("sm_none.txt")'],
    "os": ["is_unix()", "is_windows() or is_unix()", "len(PATH_SEP)"],
    "sys": ["VERSION", "VENDOR"],
    "test": ['assert_true(true, "sm")', 'assert_eq_int(2, 2, "sm")'],
    "thread": ["sm_channel()"],
    "net": ['HttpResponse("b", 200).status_code'],
    "time": [], "io": [], "audio": [], "hw": [],
}
# Modules that cannot be included together (each declares a function of
# the same name).
MODULE_CLASHES = [{"io", "json"}, {"os", "time"}]
# Int limits for range's arguments (the most negative Int written as a sum).
INT_MAX = "9223372036854775807"
INT_MIN = "(-9223372036854775807 - 1)"


def text_literal(text):
    """`text` as an Orlith string literal (the characters as they are)."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace(
        "\t", "\\t").replace("\r", "\\r") + '"'


def indent(lines, depth=1):
    return ["    " * depth + line if line else line for line in lines]


def redeclared(r):
    """A `let` declared again in one scope: at the top level, in a block, over a
    parameter, with the same type or another; a variable under a built-in's
    name in one branch beside a call of that built-in in another."""
    out = []
    forms = r.sample(["top", "param", "block", "loop", "branch", "top-branch"], r.randint(1, 3))
    if "top" in forms:
        first = r.choice(["5", "-3", "12"])
        again = r.choice(['"s"', "rd_x + 1", "true", '"t" + json_stringify_int(rd_x)', "[rd_x, 2]"])
        out += ["let rd_x = " + first, "let rd_kept = rd_x", "let rd_x = " + again, 'print("rd top", rd_x, rd_kept)']
    if "param" in forms:
        k = r.randint(1, 9)
        other = r.choice(["len(s) + a", "s + json_stringify_int(a)", "a > 3"])
        out += ["fn rd_shadow(a: Int, s: String) -> String:",
                "    let a = a + %d" % k,
                "    let s = " + other,
                '    return json_stringify_int(a) + ":" + ' +
                ("s" if other.startswith("s +") else "json_stringify_%s(s)" % ("int" if "len" in other else "bool")),
                'print("rd param", rd_shadow(%d, "ab"), rd_shadow(0, ""))' % r.randint(0, 5)]
    if "block" in forms:
        out += ["fn rd_block(k: Int) -> String:",
                "    let x = k",
                "    if k > 1:",
                '        let x = "big"',
                '        let x = x + "!"',
                "        return x",
                "    let x = json_stringify_int(x * 2)",
                "    let x = x + \"" + r.choice(["", "?", "abc"]) + "\"",
                "    return x",
                'print("rd block", rd_block(0), rd_block(1), rd_block(5))']
    if "loop" in forms:
        n = r.randint(2, 4)
        out += ["fn rd_loop(n: Int) -> Int:",
                "    let total = 0",
                "    let i = 0",
                "    while i < n:",
                "        let y = i * 3",
                "        let y = y + 1",
                '        let z = "z"',
                "        let z = len(z) + y",
                "        total = total + z",
                "        i = i + 1",
                "    return total",
                'print("rd loop", rd_loop(%d))' % n]
    name, value, call = r.choice([("sqrt", "2.0", "json_stringify_float(sqrt(16.0))"),
                                  ("str_trim", '" v "', 'str_trim(" t ")'),
                                  ("len", "3", "json_stringify_int(len([1, 2]))")])
    shown = "json_stringify_float(%s)" % name if value == "2.0" else \
        name if value.startswith('"') else "json_stringify_int(%s)" % name
    if "branch" in forms:
        out += ["fn rd_branch(k: Int) -> String:",
                "    if k > 0:",
                "        let %s = %s" % (name, value),
                '        return "v=" + ' + shown,
                "    else:",
                '        let s = "r=" + ' + call,
                "        return s",
                'print("rd branch", rd_branch(1), rd_branch(0))']
    if "top-branch" in forms:
        out += ["let rd_k = %d" % r.randint(0, 1),
                "if rd_k > 0:",
                "    let %s = %s" % (name, value),
                '    print("v=" + %s)' % shown,
                "else:",
                '    let rd_s = "r=" + ' + call,
                "    print(rd_s)"]
    return out, False


def many_messages(r):
    """More than 256 messages queued on one channel before any is received,
    sent by the program or by a thread; the channel closed, then one message
    more asked for than was sent."""
    n = r.choice([257, 260, 300])
    kind = r.choice(["int", "int", "string", "bool"])
    send = {"int": "channel_send_int(ch, i)", "string": 'channel_send_string(ch, "m" + json_stringify_int(i))',
            "bool": "channel_send_bool(ch, i % 3 == 0)"}[kind]
    take = {"int": "got = got + channel_recv_int(ch)", "string": "got = got + len(channel_recv_string(ch))",
            "bool": "if channel_recv_bool(ch):\n        got = got + 1"}[kind]
    out = ["fn cq_fill(ch: Int) -> Int:",
           "    let sent = 0",
           "    let i = 0",
           "    while i < %d:" % n,
           "        if %s:" % send,
           "            sent = sent + 1",
           "        i = i + 1",
           "    return sent",
           "",
           "fn cq_drain(ch: Int, n: Int) -> Int:",
           "    let got = 0",
           "    let i = 0",
           "    while i < n:"] + ["        " + line.strip() if j == 0 else "    " + line
                                  for j, line in enumerate(take.split("\n"))] + [
           "        i = i + 1",
           "    return got"]
    if r.random() < 0.5:
        out += ["let cq_ch = channel_new()", "let cq_sent = thread_join(thread_spawn(\"cq_fill\", cq_ch))"]
    else:
        out += ["let cq_ch = channel_new()", "let cq_sent = cq_fill(cq_ch)"]
    out += ["channel_close(cq_ch)",
            'print("cq sent", cq_sent, "got", cq_drain(cq_ch, %d))' % (n + 1)]
    if r.random() < 0.4:  # a second channel, drained by a worker thread after it was filled
        out += ["fn cq_worker(ch: Int) -> Int:", "    return cq_drain(ch, %d)" % n,
                "let cq_jobs = channel_new()", "let cq_queued = cq_fill(cq_jobs)", "channel_close(cq_jobs)",
                'print("cq worker", cq_queued, thread_join(thread_spawn("cq_worker", cq_jobs)))']
    return out, False


def many_threads(r):
    """More than 255 threads, and more than 255 channels, made over one run
    (each joined or closed before the next is made)."""
    out = []
    if r.random() < 0.7:
        n = r.choice([256, 260, 300])
        k = r.randint(1, 3)
        out += ["fn tc_one(n: Int) -> Int:", "    return n * %d" % k,
                "let tc_sum = 0", "let tc_i = 1",
                "while tc_i <= %d:" % n,
                '    tc_sum = tc_sum + thread_join(thread_spawn("tc_one", tc_i))',
                "    tc_i = tc_i + 1",
                'print("tc threads", tc_sum)']
    if not out or r.random() < 0.6:
        n = r.choice([256, 260, 290])
        out += ["let tc_total = 0", "let tc_sent = 0", "let tc_j = 0",
                "while tc_j < %d:" % n,
                "    let c = channel_new()",
                "    if channel_send_int(c, tc_j):",
                "        tc_sent = tc_sent + 1",
                "    tc_total = tc_total + channel_recv_int(c)",
                "    channel_close(c)",
                "    tc_j = tc_j + 1",
                'print("tc channels", tc_sent, tc_total)']
    return out, False


def threads_alive(r):
    """12 to 20 threads alive at once, each waiting on a channel until all
    have been spawned, then joined (in order or backward): every engine
    starts them all under engines.ADDRESS_SPACE.
    Found: threads of the machine and the interpreter that reserve 64 MiB of
    stack each, so that most cannot start and go unreported, in
    corpus/threads_alive.ol (no seed below 30 has the kind; with focus on it,
    seeds 0 to 4)."""
    n = r.choice([12, 16, 20])
    k = r.randint(1, 5)
    wait = r.choice(["channel_recv_int(gate)", "len(channel_recv_string(gate))"])
    send = "channel_send_int(ta_gate, 1)" if wait.startswith("channel_recv_int") else \
        'channel_send_string(ta_gate, "go")'
    order = r.choice(["k", "ta_n - 1 - k"])
    return ["fn ta_work(packed: Int) -> Int:", "    let gate = packed / 1000", "    let got = " + wait,
            "    return (packed %% 1000) * %d + got" % k,
            "let ta_n = %d" % n, "let ta_gate = channel_new()", "let ta_ids = array_new(ta_n, 0)",
            "for k in range(ta_n):", '    ta_ids[k] = thread_spawn("ta_work", ta_gate * 1000 + k)',
            "for k in range(ta_n):", "    if not %s:" % send, '        print("ta not sent", k)',
            "let ta_sum = 0", "for k in range(ta_n):", "    ta_sum = ta_sum + thread_join(ta_ids[%s])" % order,
            'print("ta sum", ta_sum)'], False


def machine(r):
    """The memory, port and processor built-ins: bytes written at the edges of
    the address and port spaces and read back in other widths, the status
    port, characters on the console ports; through std:hw now and then."""
    hw = r.random() < 0.4
    out = ['include "std:hw"'] if hw else []
    reads = []
    for _ in range(r.randint(2, 5)):
        a, v, w = r.choice(ADDRESSES), r.choice(VALUES), r.choice(WIDTHS)
        if hw and r.random() < 0.5:
            out.append("poke%s(%s, %s)" % (w[1:], a, v))
        else:
            out.append("mem_write_%s(%s, %s)" % (w, a, v))
        reads.append(a)
    shown = []
    for _ in range(r.randint(2, 5)):
        a = r.choice(reads + ADDRESSES[:3])
        off = r.choice(["", " + 1", " + 3", " - 1"])
        w = r.choice(WIDTHS)
        shown.append(("peek%s(%s%s)" % (w[1:], a, off)) if hw and r.random() < 0.5 else
                     "mem_read_%s(%s%s)" % (w, a, off))
    out.append('print("hw mem", %s)' % ", ".join(shown))
    ports = []
    for _ in range(r.randint(1, 3)):
        p, w = r.choice([p for p in PORTS if p not in ("1016", "233")]), r.choice(PORT_WIDTHS)
        out.append("out%s(%s, %s)" % (w, p, r.choice(VALUES)))
        ports.append(p)
    out.append('print("hw ports", %s)' % ", ".join(
        "in%s(%s)" % (r.choice(PORT_WIDTHS), p) for p in ports + [r.choice(PORTS), "1021"]))
    if r.random() < 0.6:  # characters on the console ports, a line end last
        text = r.choice(["Hi", "ok!", "a\u00e9b"])
        for ch in text:
            out.append("out%s(%s, %d)" % ("b" if ord(ch) < 128 or r.random() < 0.5 else "w",
                                          r.choice(["1016", "233"]), ord(ch)))
        out.append("outb(%s, 10)" % r.choice(["1016", "233"]))
    if r.random() < 0.4:
        out += (["halt()", "cli()", "sti()", "pause()"] if hw else ["cpu_halt()", "cpu_cli()", "cpu_sti()", "cpu_pause()"])
        out.append('print("hw after halt")')
    if r.random() < 0.3:  # a thread starts with spaces of its own
        out += ["fn hw_thread(n: Int) -> Int:",
                "    let before = mem_read_u32(%s)" % reads[0],
                "    mem_write_u8(8192, n)",
                "    print(\"hw thread\", before, mem_read_u8(8192), inb(100))",
                "    return n",
                'print("hw joined", thread_join(thread_spawn("hw_thread", 7)), mem_read_u8(8192))']
    return out, False


def long_append(r):
    """A text appended to one piece at a time, 16,000 to 20,000 times (about
    200 KB in the end; were each append a copy, about 1 GB copied); its length
    and a few of its bytes printed."""
    n = r.choice([16000, 18000, 20000])
    word = r.choice(["abcdefgh", "0123456789", "x y z w v u", "line one\n"])
    how = r.choice(["while", "for", "numbers"])
    # In a function: appends to a global copy the text on the machine too.
    out = ["fn ap_build(n: Int) -> String:", '    let s = ""']
    if how == "while":
        out += ["    let i = 0", "    while i < n:", '        s = s + "%s"' % word.replace("\n", "\\n"), "        i = i + 1"]
    elif how == "for":
        out += ["    for i in range(0, n):", '        s = s + "%s"' % word.replace("\n", "\\n")]
    else:
        out += ["    let i = 0", "    while i < n:", '        s = s + json_stringify_int(i * 7 % 100000)', '        s = s + ","', "        i = i + 1"]
    out += ["    return s", "let ap_t = ap_build(%d)" % n]
    out.append('print("ap", len(ap_t), ap_t[0], str_substring(ap_t, len(ap_t) - 4, len(ap_t)), '
               'str_substring(ap_t, len(ap_t) / 2, len(ap_t) / 2 + 5))')
    return out, False


def function_value(r):
    """A variable or loop variable holding a function under a built-in's name
    (refused by every route alike), or a plain variable under a built-in's
    name passed to the built-in by that name."""
    if r.random() < 0.5:
        decl, shown = r.choice(PLAIN_NAMES)
        if r.random() < 0.5:
            return [decl, 'print("fv", %s)' % shown], False
        return ["fn fv_plain() -> String:", "    " + decl, '    print("fv", %s)' % shown, '    return "done"',
                "print(fv_plain())"], False
    name, params, ret, body, call = r.choice(FUNCTION_NAMES)
    out = ["fn fv_mine(%s) -> %s:" % (params, ret), "    " + body]
    where = r.choice(["top", "fn", "loop"])
    if where == "top":
        out += ["let %s = fv_mine" % name, "print(%s)" % call]
    elif where == "fn":
        out += ["fn fv_use():", "    let %s = fv_mine" % name, "    print(%s)" % call, "fv_use()"]
    else:
        out += ["fn fv_each():", "    for %s in [fv_mine, fv_mine]:" % name, "        print(%s)" % call, "fv_each()"]
    return out, True


def field_method(r):
    """A struct field beside a method of the same name: the call takes the
    method and the member read takes the field, on every engine."""
    ty, value, shown = r.choice([("Int", "0", "self.size"), ("String", '"label"', "len(self.size)"),
                                 ("Bool", "false", "len(self.items)")])
    out = ["struct Fm:", "    items: List[Int]", "    size: %s" % ty,
           "", "fn Fm_size(self: Fm) -> Int:", "    return len(self.items) * 10 + %s" % (
               shown if ty != "Bool" else "1"),
           "let fm = Fm([1, 2, 3], %s)" % value,
           'print("fm", fm.size(), fm.size)']
    if r.random() < 0.5:  # through a parameter, the method taking an argument beside a field
        out += ["struct Fm2:", "    tag: String", "    scale: Int",
                "", "fn Fm2_scale(self: Fm2, k: Int) -> Int:", "    return self.scale * k",
                "fn fm_use(f: Fm, g: Fm2) -> Int:", "    return f.size() + g.scale(3) + g.scale",
                'print("fm use", fm_use(fm, Fm2("t", 4)))']
    if r.random() < 0.3:  # the field read inside the method, of a struct made by a call
        out += ["fn fm_make(n: Int) -> Fm:", "    return Fm([n, n, n, n], %s)" % value,
                'print("fm made", fm_make(2).size(), fm_make(5).size)']
    return out, False


def temporaries(r):
    """Long loops that make a temporary on each round and drop it: a copy of a
    growing text (about 32 KB) beside the append to it, with str_replace
    results; channels made, sent one text, closed and drained; now and then
    beside them, a function called often whose range loop stops early (a
    range of 100,000 on every engine but native code, which counts). The
    texts and the channels each make about 300 MB of temporaries over their
    rounds, a few MB at a time: a runtime that never gives memory back passes
    engines.NATIVE_MEMORY, the machine holds a few MB. (The ranges make 50 MB:
    building that many lists takes the interpreter long.)
    Found: a native runtime without a collector runs out of memory in seed 27
    and corpus/temporaries_dropped.ol."""
    out = []
    forms = r.sample(["texts", "channels"], r.randint(1, 2)) + (["ranges"] if r.random() < 0.4 else [])
    for form in forms:
        if form == "texts":
            word = r.choice(["abcdefgh", "x y z w ", "\u00e9\u00e9\u00e9\u00e9"])
            made = r.choice(['s + "."', '"<" + s', "s + json_stringify_int(i)", "str_substring(s, 2, len(s))"])
            loop = r.choice(["while", "for"])
            out += ["fn mt_texts(n: Int) -> Int:",
                    "    let s = " + text_literal(word),
                    "    let k = 0",
                    "    while k < 12:",
                    "        s = s + s",
                    "        k = k + 1",
                    "    let total = 0"]
            body = ['s = s + "x"',
                    "let t = " + made,
                    "total = total + len(t)",
                    "if i % 16 == 0:",
                    '    let u = str_replace(s, "%s", "-")' % word[0],
                    "    total = total + len(u)"]
            if loop == "while":
                out += ["    let i = 0", "    while i < n:"] + indent(body + ["i = i + 1"], 2)
            else:
                out += ["    for i in range(n):"] + indent(body, 2)
            out += ["    return total", 'print("mt texts", mt_texts(%d))' % r.choice([9000, 10000])]
        elif form == "ranges":
            how = r.choice(["return", "break", "down"])
            out += ["fn mt_first(n: Int) -> Int:"]
            if how == "return":
                out += ["    for i in range(0, n):", "        if i > 2:", "            return i", "    return -1"]
            elif how == "break":
                out += ["    let last = -1", "    for i in range(n):", "        last = i", "        if i == 3:",
                        "            break", "    return last"]
            else:
                out += ["    for i in range(n, 0, -1):", "        if i < n - 1:", "            return i", "    return 0"]
            out += ["fn mt_calls(rounds: Int) -> Int:",
                    "    let total = 0",
                    "    for r in range(rounds):",
                    "        total = total + mt_first(100000 + r)",
                    "    return total",
                    'print("mt ranges", mt_calls(%d))' % r.choice([60, 70])]
        else:
            out += ["fn mt_channels(n: Int) -> Int:",
                    '    let big = "0123456789abcdef"',
                    "    let k = 0",
                    "    while k < 11:",
                    "        big = big + big",
                    "        k = k + 1",
                    "    let got = 0",
                    "    for i in range(n):",
                    "        let c = channel_new()",
                    "        if channel_send_string(c, big + json_stringify_int(i)):",
                    "            got = got + 1",
                    "        channel_close(c)",
                    "        got = got + len(channel_recv_string(c))",
                    "    return got",
                    'print("mt channels", mt_channels(%d))' % r.choice([9000, 10000])]
    return out, False


def extern_variable(r, declared=()):
    """A variable or loop variable holding a function under a name an extern
    declares (every route must refuse it alike): a call by the name runs the
    extern on some engines and the variable on others. `declared`: the
    externs the program declares already (their declaration is not repeated).
    Found: a checker that accepts such a variable (the machine then runs the
    extern, the interpreter the variable) in seeds 13 and 25 and
    corpus/extern_variable_call.ol."""
    name, decl, params, ret, body, use = r.choice([e for e in EXTERNS if e[0] not in declared or
                                                   e[1].startswith("extern fn abs(x: Float)")])
    out = [] if name in declared else [decl]
    out += ["fn ev_mine(%s)%s:" % (params, " -> " + ret if ret else ""), "    " + body]
    where = r.choice(["top", "fn", "loop", "block"])
    if where == "top":
        out += ["let %s = ev_mine" % name, use]
    elif where == "fn":
        out += ["fn ev_use():", "    let %s = ev_mine" % name, "    " + use, "ev_use()"]
    elif where == "loop":
        out += ["fn ev_each():", "    for %s in [ev_mine, ev_mine]:" % name, "        " + use, "ev_each()"]
    else:
        out += ["fn ev_block(k: Int):", "    if k > 0:", "        let %s = ev_mine" % name, "        " + use,
                "    else:", "        " + use, "ev_block(1)"]
    return out, True


def failing_writes(r):
    """Writes that fail (to /dev/full, a device that takes no byte): the
    Bool results of fs_write_to_string, fs_append_to_string and fs_copy_file
    printed, for an empty, a short and a long text (one the system's buffer
    cannot hold), beside writes to a file that succeed.
    Found: native writes that give true when the bytes never reach the file
    (a failed flush or close unread) in seed 0 and corpus/failing_write_full.ol."""
    out = ["fn fw_text(n: Int) -> String:", '    let s = ""', "    while len(s) < n:", '        s = s + "full? "',
           "    return s"]
    std = r.random() < 0.3
    if std:
        out.insert(0, 'include "std:fs"')
    write, append, copy = ("write_file", "append_file", "copy_file") if std else \
        ("fs_write_to_string", "fs_append_to_string", "fs_copy_file")
    for k in range(r.randint(1, 3)):
        how = r.choice(["write", "append", "copy", "if"])
        # An empty file copied to /dev/full is a copy onto a device (device-copy).
        size = r.choice([3, 100, 10000, 70000] if how == "copy" else [0, 3, 100, 10000, 70000])
        text = "fw_text(%d)" % size
        if how == "write":
            out.append('print("fw write %d", %s("/dev/full", %s))' % (size, write, text))
        elif how == "append":
            out.append('print("fw append %d", %s("/dev/full", %s))' % (size, append, text))
        elif how == "copy":
            out += ['let fw_src%d = fs_write_to_string("fw_src.txt", %s)' % (k, text),
                    'print("fw copy %d", fw_src%d, %s("fw_src.txt", "/dev/full"))' % (size, k, copy)]
        else:
            out += ['if %s("/dev/full", %s):' % (r.choice([write, append]), text), '    print("fw written %d")' % size,
                    "else:", '    print("fw not written %d")' % size]
    if r.random() < 0.5:  # a write that succeeds, read back
        out += ['print("fw ok", fs_write_to_string("fw_ok.txt", "abc"), fs_append_to_string("fw_ok.txt", "d"), '
                'fs_read_to_string("fw_ok.txt"), fs_copy_file("fw_ok.txt", "fw_ok2.txt"), fs_file_size("fw_ok2.txt"))']
    return out, False


def device_copy(r):
    """A file copied onto a device that takes every byte (/dev/null) or takes
    none but an empty file's (/dev/full): the copy writes no byte that fails.
    Found: the machine and the interpreter refuse to copy onto a file that is
    not a regular one, native code copies: seed 22 and corpus/copy_to_device.ol."""
    out = ['print("dc", fs_write_to_string("dc_src.txt", "%s"))' % r.choice(["", "abc"])]
    for _ in range(r.randint(1, 2)):
        out.append('print("dc copy", fs_copy_file("dc_src.txt", "%s"))' % r.choice(["/dev/null", "/dev/full"]))
    out.append('print("dc after", fs_read_to_string("dc_src.txt"))')
    return out, False


def range_loops(r):
    """for over range(...) with one, two and three arguments: steps up and
    down, empty and backward ranges, bounds at the Int limits, arguments
    with effects (read once, in order), a zero step (caught), a store into
    the loop variable (lasting for its round, inside a try too), break,
    continue and return, nested loops, a bound changed in the body.
    Found: native code that loses a store into the loop variable made in a try
    whose throw is caught in the body, in seed 27 and
    corpus/loop_variable_try_store.ol (with text-loops)."""
    out = ["fn rl_arg(label: String, v: Int) -> Int:", '    print("rl arg", label, v)', "    return v",
           "fn rl_show(start: Int, stop: Int, step: Int) -> String:", '    let out = ""',
           "    for v in range(start, stop, step):", '        out = out + " " + json_stringify_int(v)',
           '    return "[" + out + " ]"']
    small = lambda: str(r.choice([-3, -1, 0, 1, 2, 3, 5, 8]))
    for k in range(r.randint(2, 4)):
        v = "rv%d" % k
        form = r.choice(["one", "two", "three", "three", "limits", "args", "store", "jump", "try", "nested",
                         "bound", "zero", "return"])
        if form == "one":
            out += ['let %s = ""' % v, "for i in range(%s):" % small(), '    %s = %s + " " + json_stringify_int(i)' % (v, v),
                    'print("rl one", %s)' % v]
        elif form == "two":
            out += ['let %s = ""' % v, "for i in range(%s, %s):" % (small(), small()),
                    '    %s = %s + " " + json_stringify_int(i)' % (v, v), 'print("rl two", %s)' % v]
        elif form == "three":
            step = r.choice(["1", "2", "3", "7", "-1", "-2", "-3"])
            out.append('print("rl three", rl_show(%s, %s, %s))' % (
                r.choice(["0", "10", "-5", "3"]), r.choice(["0", "10", "-5", "4"]), step))
        elif form == "limits":
            start, stop, step = r.choice([
                ("9223372036854775805", INT_MAX, "1"), (INT_MIN, "-9223372036854775800", "3"),
                (INT_MAX, INT_MIN, "-4611686018427387904"), ("-" + INT_MAX, INT_MAX, INT_MAX),
                (INT_MAX, INT_MIN, INT_MIN), (INT_MAX + " - 2", INT_MAX, "5"), (INT_MIN, INT_MIN + " + 3", "-1")])
            out.append('print("rl limits", rl_show(%s, %s, %s))' % (start, stop, step))
        elif form == "args":
            n = r.randint(1, 3)
            args = ['rl_arg("start", %s)' % small(), 'rl_arg("end", %s)' % small(), 'rl_arg("step", %s)' %
                    r.choice(["1", "2", "-1"])][:n] if n > 1 else ['rl_arg("end", %s)' % small()]
            out += ["for i in range(%s):" % ", ".join(args), '    print("rl round", i)']
        elif form == "store":
            out += ["for i in range(%s):" % r.choice(["4", "1, 5", "6, 0, -2"]), "    i = i * 10 + 1",
                    '    print("rl stored", i)']
        elif form == "jump":
            out += ["for i in range(%s):" % r.choice(["8", "0, 20, 3", "10, -10, -4"]),
                    "    i = i + 1" if r.random() < 0.5 else "    let rl_keep = i",
                    "    if i %% %d == 0:" % r.choice([2, 3]), "        continue",
                    "    if i > %d:" % r.choice([4, 6, 12]), "        break", '    print("rl jump", i)']
        elif form == "try":
            out += ["for i in range(%s):" % r.choice(["2", "3, 0, -1", "0, 10, 4"]), "    try:",
                    "        i = i + 100", '        throw "rl"', "    catch e:", '        print("rl after throw", i, e)']
        elif form == "nested":
            out += ["for a in range(3):", "    for b in range(a, %s):" % r.choice(["3", "4", "0"]),
                    "        if b == 1:", "            continue", '        print("rl cell", a, b)']
        elif form == "bound":
            out += ["let %s = %s" % (v, r.choice(["3", "0", "-2"])), "for i in range(%s):" % v,
                    "    %s = %s + 10" % (v, v), 'print("rl bound", %s)' % v]
        elif form == "zero":
            out += ["try:", "    for i in range(%s, 3, %s):" % (r.choice(["0", 'rl_arg("zero start", 5)']),
                                                          r.choice(["0", 'rl_arg("zero step", 0)'])),
                    '        print("rl never", i)', "catch e:", '    print("rl caught", e)']
        else:
            fn = "rl_over%d" % k
            out += ["fn %s(limit: Int) -> Int:" % fn, "    for i in range(0, 1000, 7):", "        if i > limit:",
                    "            return i", "    return -1", 'print("rl over", %s(%s), %s(5000))' % (fn, small(), fn)]
    return out, False


def text_loops(r):
    """for over a text: ASCII, two-, three- and four-byte characters, controls,
    the empty text, U+FFFD from JSON escapes that are half a surrogate pair;
    characters counted, compared, kept and joined; a store into the loop
    variable (lasting for its round, inside a try too), break and continue;
    the text changed during the loop; nested loops; a text's characters by
    index beside the loop's. Found: the lost store into the loop variable in a
    try (see range_loops), with focus on the kind in seeds 0, 1, 6 and 9."""
    out = ["fn tl_spell(text: String) -> String:", '    let out = ""', "    for ch in text:",
           '        out = out + "[" + ch + "]"', "    return out"]
    pick = lambda: text_literal(r.choice(LOOP_TEXTS))
    for k in range(r.randint(2, 4)):
        v = "tv%d" % k
        form = r.choice(["spell", "count", "compare", "store", "changed", "try", "nested", "replaced", "index", "made"])
        if form == "spell":
            out.append('print("tl", %s)' % ", ".join("tl_spell(%s)" % pick() for _ in range(r.randint(1, 3))))
        elif form == "count":
            out += ["let %s = 0" % v, "let %s_bytes = 0" % v, "for ch in %s:" % pick(), "    %s = %s + 1" % (v, v),
                    "    %s_bytes = %s_bytes + len(ch)" % (v, v), 'print("tl count", %s, %s_bytes)' % (v, v)]
        elif form == "compare":
            text = pick()
            out += ["let %s = 0" % v, 'let %s_last = ""' % v, "for ch in %s:" % text,
                    "    if ch == %s or str_contains(%s, ch):" % (text_literal(r.choice(["a", "\u00e9", "\u20ac", "z"])),
                                                                 text_literal(r.choice(["aeiou", "\u00e9\u20ac", "-"]))),
                    "        %s = %s + 1" % (v, v), "    %s_last = ch" % v,
                    'print("tl compare", %s, %s_last, %s_last == %s)' % (v, v, v, text)]
        elif form == "store":
            out += ['let %s = ""' % v, "for ch in %s:" % pick(), "    ch = ch + ch",
                    "    if ch == %s:" % text_literal(r.choice(["bb", "\u00e9\u00e9", "--"])), "        continue",
                    "    if len(%s) > %d:" % (v, r.choice([4, 8, 20])), "        break", "    %s = %s + ch" % (v, v),
                    'print("tl stored", %s)' % v]
        elif form == "changed":
            out += ["let %s = %s" % (v, pick()), "for ch in %s:" % v, "    %s = %s + ch" % (v, v),
                    'print("tl changed", %s)' % v]
        elif form == "try":
            out += ["for ch in %s:" % pick(), "    try:", '        ch = ch + "!"', '        throw "tl"', "    catch e:",
                    '        print("tl after throw", ch, e)']
        elif form == "nested":
            out += ["let %s = 0" % v, "for a in %s:" % pick(), "    for b in %s:" % pick(), "        if a == b:",
                    "            %s = %s + 1" % (v, v), 'print("tl pairs", %s)' % v]
        elif form == "replaced":
            out += ["let %s = json_get_str(%s, \"a\")" % (v, text_literal(r.choice(REPLACED_JSON))),
                    'print("tl replaced", tl_spell(%s), len(%s))' % (v, v)]
        elif form == "index":
            text = r.choice([t for t in LOOP_TEXTS if t])
            out += ["let %s = %s" % (v, text_literal(text)), "let %s_at = 0" % v, "for ch in %s:" % v,
                    "    if ch != %s[%s_at]:" % (v, v), '        print("tl differs", %s_at)' % v,
                    "    %s_at = %s_at + 1" % (v, v), 'print("tl index", %s_at, %s[0], %s[%s_at - 1])' % (v, v, v, v)]
        else:
            out += ["let %s = %s" % (v, r.choice(['str_to_upper(%s)' % pick(), "%s + %s" % (pick(), pick()),
                                                  'str_replace(%s, "a", "\u00e9")' % pick(),
                                                  'json_stringify_str(%s)' % pick()])),
                    'print("tl made", tl_spell(%s))' % v]
    return out, False


def any_loops(r):
    """for over values of type Any that hold texts (map_values, map_keys and
    map_get of maps of texts), multi-byte characters among them: characters
    counted by number and bytes, spelt, compared with the text's own by
    index; a value typed String or List[String] that holds a text; a list of
    Any holding texts beside lists; break, continue and a store into the
    loop variable; a value holding an Int walked inside a try. Found: the
    machine walked such a value by its length in bytes and read characters,
    so a multi-byte text failed past its last character."""
    out = []
    pick = lambda: text_literal(r.choice(LOOP_TEXTS))
    for k in range(r.randint(2, 4)):
        v = "al_v%d" % k
        form = r.choice(["spell", "count", "keys", "typed", "index", "mixed", "flow", "other"])
        if form == "spell":
            out += ['let %s = ""' % v, "for t in map_values({1: %s, 2: %s})" % (pick(), pick()) + ":",
                    "    for ch in t:", "        let c: String = ch", '        %s = %s + "[" + c + "]"' % (v, v),
                    'print("al spell", %s)' % v]
        elif form == "count":
            key = r.randint(-3, 3)
            out += ["let %s = 0" % v, "let %s_bytes = 0" % v, "for ch in map_get({%d: %s}, %d):" % (key, pick(), key),
                    "    let c: String = ch", "    %s = %s + 1" % (v, v), "    %s_bytes = %s_bytes + len(c)" % (v, v),
                    'print("al count", %s, %s_bytes)' % (v, v)]
        elif form == "keys":
            out += ["let %s = 0" % v, "for key in map_keys({%s: 1, %s: 2}):" % (pick(), pick()), "    for ch in key:",
                    "        %s = %s + 1" % (v, v), 'print("al keys", %s)' % v]
        elif form == "typed":
            typed = r.choice(["String", "List[String]"])
            out += ["let %s: %s = map_values({1: %s})[0]" % (v, typed, pick()), 'let %s_out = ""' % v,
                    "for ch in %s:" % v, '    %s_out = %s_out + ch + "|"' % (v, v), 'print("al typed", %s_out)' % v]
        elif form == "index":
            text = r.choice([t for t in LOOP_TEXTS if t])
            out += ["let %s: String = %s" % (v, text_literal(text)), "let %s_at = 0" % v,
                    "for ch in map_values({1: %s})[0]:" % v, "    let c: String = ch", "    if c != %s[%s_at]:" % (v, v),
                    '        print("al differs", %s_at)' % v, "    %s_at = %s_at + 1" % (v, v),
                    'print("al index", %s_at)' % v]
        elif form == "mixed":
            parts = ["map_values({1: %s})[0]" % (pick() if r.random() < 0.6 else "[%d, %d]" % (r.randint(0, 9), r.randint(0, 9)))
                     for _ in range(r.randint(1, 3))]
            out += ["let %s = 0" % v, "for value in [%s]:" % ", ".join(parts), "    for part in value:",
                    "        %s = %s + 1" % (v, v), 'print("al mixed", %s)' % v]
        elif form == "flow":
            stop = text_literal(r.choice(["\u00e9", "\u20ac", "b", "!"]))
            out += ['let %s = ""' % v, "for ch in map_values({1: %s})[0]:" % pick(), "    let c: String = ch",
                    '    if c == "a":', "        continue", "    if c == %s:" % stop, "        break",
                    '    ch = "<" + c + ">"', "    let shown: String = ch", "    %s = %s + shown" % (v, v),
                    'print("al flow", %s)' % v]
        else:
            out += ["try:", "    for ch in map_values({1: %s})[0]:" % r.choice(["5", "true", "(1, 2)"]),
                    '        print("al never")', "catch e:", '    print("al other", e)']
    return out, False


# Values of the element types native lists and maps hold, for lists and
# maps first made empty.
EMPTY_LIST_VALUES = {"String": ['"a"', '"bc"', '""', '"\u00e9\u20ac"'], "Int": ["0", "7", "-3", "12"],
                     "Bool": ["true", "false"]}
EMPTY_MAP_KINDS = ["Int", "Bool"]


def empty_literals(r):
    """Empty literals ([] and {}, of type List[Any] and Map[Any, Any] to the
    checker) where a type is declared or expected: a `let` with a type (in
    a function, and a global a function reads), an assignment, a call's
    argument, a struct's fields in the constructor and in a field store, a
    list walked while empty; lists of texts, Ints and Bools and maps of Int
    and Bool keys and values, filled or replaced afterwards and printed.
    Now and then an empty literal bound with no type and filled with texts
    (natively refused: its elements are Ints there). Found: natively `let
    xs: List[String] = []` and `count([])` for a List[String] parameter
    were refused, and the untyped one printed the texts' addresses."""
    out = []

    def values(ty, n):
        return ", ".join(r.choice(EMPTY_LIST_VALUES[ty]) for _ in range(n))

    def pairs(key, value, n):
        keys = ["true", "false"] if key == "Bool" else [str(r.randint(-5, 9)) for _ in range(3)]
        return ", ".join("%s: %s" % (k, r.choice(EMPTY_LIST_VALUES[value])) for k in keys[:n])

    for k in range(r.randint(2, 4)):
        v = "el_v%d" % k
        ty = r.choice(sorted(EMPTY_LIST_VALUES))
        key, value = r.choice(EMPTY_MAP_KINDS), r.choice(EMPTY_MAP_KINDS)
        map_ty = "Map[%s, %s]" % (key, value)
        form = r.choice(["let", "global", "argument", "field", "assign", "map", "loop", "returned", "untyped"])
        if form == "let":
            out += ["fn el_f%d() -> Int:" % k, "    let xs: List[%s] = []" % ty, "    let m: %s = {}" % map_ty,
                    '    print("el let", xs, len(xs), m, len(m))', "    xs = [%s]" % values(ty, r.randint(1, 3)),
                    "    m = {%s}" % pairs(key, value, r.randint(1, 2)), '    print("el let", xs, m)',
                    "    return len(xs)", 'print("el let", el_f%d())' % k]
        elif form == "global":
            out += ["let %s: List[%s] = []" % (v, ty), "let %s_m: %s = {}" % (v, map_ty),
                    "fn el_size%d() -> Int:" % k, "    return len(%s) * 10 + len(%s_m)" % (v, v),
                    'print("el global", el_size%d())' % k, "%s = [%s]" % (v, values(ty, r.randint(1, 3))),
                    "%s_m = {%s}" % (v, pairs(key, value, 1)), 'print("el global", el_size%d(), %s, %s_m)' % (k, v, v)]
        elif form == "argument":
            out += ["fn el_count%d(xs: List[%s], m: %s) -> Int:" % (k, ty, map_ty), "    return len(xs) * 10 + len(m)",
                    'print("el argument", el_count%d([], {}), el_count%d(([]), {%s}), el_count%d([%s], {}))'
                    % (k, k, pairs(key, value, 1), k, values(ty, 2))]
        elif form == "field":
            out += ["struct El_bag%d:" % k, "    items: List[%s]" % ty, "    flags: %s" % map_ty, "    n: Int",
                    "let %s = El_bag%d([], {}, %d)" % (v, k, r.randint(0, 9)),
                    'print("el field", len(%s.items), len(%s.flags), %s.n)' % (v, v, v),
                    "%s.items = [%s]" % (v, values(ty, 2)), "%s.flags = {}" % v,
                    "%s = El_bag%d(%s.items, {}, 1)" % (v, k, v) if r.random() < 0.5 else "%s.items = []" % v,
                    'print("el field", %s.items, %s.flags)' % (v, v)]
        elif form == "assign":
            out += ["let %s: List[%s] = [%s]" % (v, ty, values(ty, 2)), "%s = []" % v,
                    'print("el assign", %s, len(%s))' % (v, v), "%s = [%s]" % (v, values(ty, 1)),
                    'print("el assign", %s)' % v]
        elif form == "map":
            first = "true" if key == "Bool" else str(r.randint(-5, 9))
            out += ["let %s: %s = {}" % (v, map_ty), "%s[%s] = %s" % (v, first, r.choice(EMPTY_LIST_VALUES[value])),
                    'print("el map", %s, len(%s), map_keys(%s), map_values(%s), map_get(%s, %s))'
                    % (v, v, v, v, v, first), "%s = {}" % v, 'print("el map", %s, len(%s))' % (v, v)]
        elif form == "loop":
            out += ["let %s: List[%s] = []" % (v, ty), "let %s_n = 0" % v, "for x in %s:" % v,
                    "    %s_n = %s_n + 1" % (v, v), "%s = [%s]" % (v, values(ty, 3)), "for x in %s:" % v,
                    '    print("el loop", x, %s_n)' % v]
        elif form == "returned":
            out += ["fn el_make%d(n: Int) -> List[%s]:" % (k, ty), "    let xs: List[%s] = []" % ty,
                    "    if n > 0:", "        xs = [%s]" % values(ty, 2), "    return xs",
                    'print("el returned", el_make%d(0), el_make%d(1), len(el_make%d(0)))' % (k, k, k)]
        else:
            out += ["let %s = []" % v, "let %s_m = {}" % v, 'print("el untyped", %s, len(%s), %s_m)' % (v, v, v)]
            if r.random() < 0.2:
                out += ['%s = ["a", "b"]' % v, 'print("el untyped", %s)' % v]
    return out, False


# Maps of Bools and what takes a value out of them: the expressions (with
# {m} the map of Bool values and {k} the map of Bool keys) and whether the
# checker types them Any (the methods give Bool).
MAP_BOOL_SOURCES = [("map_get({m}, {key})", True), ("{m}.get({key})", False), ("map_values({m})[{i}]", True),
                    ("map_keys({k})[{j}]", True), ("{m}.values()[{i}]", False), ("{k}.keys()[{j}]", False)]


def map_bools_any(r):
    """Values of maps of Bools (map_get, map_values and map_keys, the get,
    values and keys methods, an element of a list of them, a variable or a
    loop variable bound to one) used everywhere a value of type Any can go:
    printed, shown, bound with and without a type, assigned, passed to a
    Bool parameter, stored in a struct's field, a list's element and a map's
    value, used as a key to read, test and remove, compared with Bools and
    with each other, asserted, sent on a channel, repeated by array_new,
    spelt as JSON. Now and then one walked by a for or counted by range
    inside a try (the machine fails; natively refused). Found: such a for
    passed the native check and failed in gcc, and array_new of one
    printed 1 natively."""
    n_values = r.randint(2, 4)
    bools = [r.choice(["true", "false"]) for _ in range(n_values)]
    out = ["struct Mb_box:", "    b: Bool", "    n: Int",
           "fn mb_flip(b: Bool) -> Bool:", "    return not b",
           "let mb_m = {%s}" % ", ".join("%d: %s" % (i + 1, b) for i, b in enumerate(bools)),
           "let mb_k = {true: %d, false: %d}" % (r.randint(0, 9), r.randint(10, 19))]

    def source(n):
        """(setup lines, the expression, the loop header or None, whether Any)."""
        form = r.choice(["plain", "plain", "variable", "list", "loop"])
        key, i, j = r.randint(1, n_values), r.randint(0, n_values - 1), r.randint(0, 1)
        if form == "plain":
            text, any_typed = r.choice(MAP_BOOL_SOURCES)
            return [], text.format(m="mb_m", k="mb_k", key=key, i=i, j=j), None, any_typed
        if form == "variable":
            text, any_typed = r.choice(MAP_BOOL_SOURCES)
            return ["let mb_a%d = %s" % (n, text.format(m="mb_m", k="mb_k", key=key, i=i, j=j))], "mb_a%d" % n, None, \
                any_typed
        if form == "list":
            listed = r.choice(["map_values(mb_m)", "map_keys(mb_k)"])
            return ["let mb_l%d = %s" % (n, listed)], "mb_l%d[%d]" % (n, 0 if "keys" in listed else i), None, True
        return [], "mb_x%d" % n, "for mb_x%d in %s:" % (n, r.choice(["map_values(mb_m)", "map_keys(mb_k)"])), True

    for n in range(r.randint(2, 5)):
        setup, a, loop, any_typed = source(n)
        t = "mb %d" % n
        sinks = [
            ['print("%s", %s, [%s])' % (t, a, a)],
            ["show(%s)" % a],
            ["let mb_z%d = %s" % (n, a), "let mb_y%d: Bool = %s" % (n, a), 'print("%s", mb_z%d, mb_y%d)' % (t, n, n)],
            ["let mb_z%d = true" % n, "mb_z%d = %s" % (n, a), 'print("%s", mb_z%d)' % (t, n)],
            ['print("%s", mb_flip(%s), Mb_box(%s, 1).b)' % (t, a, a)],
            ["let mb_bx%d = Mb_box(false, 2)" % n, "mb_bx%d.b = %s" % (n, a), 'print("%s", mb_bx%d.b, mb_bx%d.n)' % (t, n, n)],
            ["let mb_bs%d = [false, true]" % n, "mb_bs%d[1] = %s" % (n, a), 'print("%s", mb_bs%d)' % (t, n)],
            ["let mb_s%d = {7: false}" % n, "mb_s%d[7] = %s" % (n, a), "mb_s%d[8] = %s" % (n, a), 'print("%s", mb_s%d)' % (t, n)],
            ['print("%s", map_get(mb_k, %s), mb_k[%s], map_has(mb_k, %s), mb_k.has(%s))' % (t, a, a, a, a)],
            ["let mb_r%d = {true: 1, false: 2}" % n, "map_remove(mb_r%d, %s)" % (n, a), 'print("%s", mb_r%d)' % (t, n)],
            ['print("%s", %s == true, %s != false, %s == %s, true == %s)' % (t, a, a, a, a, a)],
            ["assert(%s == %s)" % (a, a), "assert_eq(%s, %s)" % (a, a), 'print("%s asserted")' % t],
            ["let mb_c%d = channel_new()" % n, "let mb_sent%d = channel_send_bool(mb_c%d, %s)" % (n, n, a),
             'print("%s", mb_sent%d, channel_recv_bool(mb_c%d))' % (t, n, n)],
            ['print("%s", array_new(%d, %s), len(array_new(2, %s)))' % (t, r.randint(0, 3), a, a)],
            ['print("%s", json_stringify_bool(%s))' % (t, a)],
        ]
        use = r.choice(sinks)
        if any_typed and r.random() < 0.06:  # the machine fails; natively refused
            use = r.choice([["try:", "    for mb_e in %s:" % a, '        print("mb never", mb_e)', "catch e:",
                             '    print("%s", e)' % t],
                            ["try:", "    print(range(%s))" % a, "catch e:", '    print("%s", e)' % t]])
        out += setup
        if loop:
            out += [loop] + indent(use) + ["    break" if r.random() < 0.5 else '    print("%s round")' % t]
        else:
            out += use
    return out, False


def map_missing_keys(r):
    """Maps of Ints and Bools holding 0 and false, read (map_get and the get
    method) at keys they hold and keys they do not: compared with null and
    with values, printed, read under map_has (if, elif, else after `not`, a
    loop that goes on past a missing key, while), in a loop over the map's
    keys, after a store, and compared again after a removal; in functions
    and at the top level, on globals and locals. Now and then a read no test
    guards is put in a list, or stored where an Int is declared and added to
    inside a try (the machine shows null or fails; natively refused). Found:
    natively a stored 0 or false read as missing and a missing key as 0."""
    n = r.randint(2, 4)
    ints = ", ".join("%d: %d" % (i + 1, r.choice([0, 0, 1, 5, -3])) for i in range(n))
    bools = ", ".join("%d: %s" % (i + 1, r.choice(["false", "false", "true"])) for i in range(n))
    out = ["let mk_gi = {%s}" % ints, "let mk_gb = {%s}" % bools]
    body = ["let mk_li = {%s}" % ints, "let mk_lb = {%s}" % bools]
    top = []

    def key():
        return str(r.randint(-1, n + 2))

    def value(ints_map):
        return r.choice(["0", "1", "5"]) if ints_map else r.choice(["true", "false"])

    for u in range(r.randint(3, 7)):
        in_function = r.random() < 0.6
        m = r.choice(["mk_li", "mk_lb", "mk_gi", "mk_gb"] if in_function else ["mk_gi", "mk_gb"])
        ints_map = m.endswith("i")
        k, t = key(), "mk %d" % u
        form = r.choice(["null", "null", "value", "printed", "guard", "guard", "elif", "else", "skip", "while", "loop",
                         "store", "remove"] + (["unguarded"] if r.random() < 0.1 else []))
        if form == "null":
            lines = ['print("%s", map_get(%s, %s) == null, map_get(%s, %s) != null, null == map_get(%s, %s))'
                     % (t, m, k, m, k, m, k)]
        elif form == "value":
            v = value(ints_map)
            lines = ['print("%s", map_get(%s, %s) == %s, %s.get(%s) != %s, %s == %s.get(%s))'
                     % (t, m, k, v, m, k, v, v, m, k)]
        elif form == "printed":
            lines = ['print("%s", map_get(%s, %s), %s.get(%s), %s)' % (t, m, k, m, k, r.choice(["1", "len(\"ab\")", k]))]
        elif form == "guard":
            test = "map_has(%s, %s)" % (m, k) if r.random() < 0.5 else "%s.has(%s)" % (m, k)
            read = "map_get(%s, %s)" % (m, k) if r.random() < 0.5 else "%s.get(%s)" % (m, k)
            lines = ["if %s:" % test, "    let mk_v%d: %s = %s" % (u, "Int" if ints_map else "Bool", read),
                     '    print("%s", mk_v%d, %s)' % (t, u, read), "else:", '    print("%s absent")' % t]
        elif form == "elif":
            lines = ["if %s == 0:" % k, '    print("%s zero")' % t, "elif map_has(%s, %s):" % (m, k),
                     '    print("%s", map_get(%s, %s))' % (t, m, k)]
        elif form == "else":
            lines = ["if not map_has(%s, %s):" % (m, k), '    print("%s absent")' % t, "else:",
                     '    print("%s", %s.get(%s))' % (t, m, k)]
        elif form == "skip":
            lines = ["for mk_j%d in range(-1, %d):" % (u, n + 2), "    if not map_has(%s, mk_j%d):" % (m, u),
                     "        continue", '    print("%s", mk_j%d, map_get(%s, mk_j%d))' % (t, u, m, u)]
        elif form == "while":
            lines = ["let mk_w%d = %s" % (u, k), "while map_has(%s, mk_w%d):" % (m, u),
                     '    print("%s", mk_w%d, map_get(%s, mk_w%d))' % (t, u, m, u), "    mk_w%d = mk_w%d + 1" % (u, u)]
        elif form == "loop":
            lines = ["for mk_k%d in %s:" % (u, "map_keys(%s)" % m if r.random() < 0.5 else "%s.keys()" % m),
                     '    print("%s", mk_k%d, map_get(%s, mk_k%d), map_get(%s, %d) == null)' % (t, u, m, u, m, n + 1)]
        elif form == "store":
            lines = ["%s[%s] = %s" % (m, k, value(ints_map)), 'print("%s", %s.get(%s), map_get(%s, %s) == null)'
                     % (t, m, k, m, k)]
        elif form == "remove":
            lines = ["map_remove(%s, %s)" % (m, k), 'print("%s", map_get(%s, %s) == null, len(%s))' % (t, m, k, m)]
        elif ints_map and r.random() < 0.5:  # the machine fails; natively refused
            lines = ["try:", "    let mk_x%d: Int = map_get(%s, %s)" % (u, m, k), '    print("%s", mk_x%d + 1)' % (t, u),
                     "catch e:", '    print("%s", e)' % t]
        else:  # the machine shows null for a missing key; natively refused
            lines = ['print("%s", [map_get(%s, %s)])' % (t, m, k)]
        if in_function:
            body += lines
        else:
            top += lines
    out += ["fn mk_run():"] + indent(body) + top + ["mk_run()"]
    return out, False


def std_modules(r):
    """Standard modules included (one or two, std:net most often), with a call
    into one of their functions or none; native code must not refuse the
    program over a module's functions the program does not call.
    Found: native code that refuses every program including std:net (one of
    its functions gives a tuple) in seed 19 and corpus/std_net_unreached.ol."""
    names = sorted(MODULE_CALLS)
    chosen = ["net"] if r.random() < 0.4 else [r.choice(names)]
    if r.random() < 0.5:
        other = r.choice(names)
        if other not in chosen and {other} | set(chosen) not in MODULE_CLASHES:
            chosen.append(other)
    out = ["# Native code must not refuse it over these modules: " + ", ".join("std:" + m for m in chosen)]
    out += ['include "std:%s"' % m for m in chosen]
    for m in chosen:
        calls = MODULE_CALLS[m]
        if not calls or r.random() < 0.25:
            continue
        call = r.choice(calls)
        if call == "sm_channel()":
            out += ["fn sm_channel() -> Int:", "    let c = new_channel()", "    send_int(c, 41)", "    close(c)",
                    "    return recv_int(c) + 1"]
        if call.startswith("assert_"):
            out += [call, 'print("sm passed")']
        elif r.random() < 0.5:
            out.append('print("sm %s", %s)' % (m, call))
        else:
            out += ["fn sm_use_%s() -> String:" % m, '    print("sm in", %s)' % call, '    return "%s"' % m,
                    'print("sm used", sm_use_%s())' % m]
    return out, False


def not_utf8(r):
    """Files holding bytes that are not UTF-8 (fixtures laid beside the
    program: no text of the language holds such bytes) read with
    fs_read_to_string (or std:fs read_file), printed, measured, walked
    character by character and written back; copied byte for byte; and
    such bytes given as the standard input, read line by line.
    Found: such a file read as the empty text on the machine and the
    interpreter and as its raw bytes natively, in seeds 1, 3, 17, 25 and 27
    and corpus/not_utf8_read.ol."""
    name = r.choice(["nu_latin1.txt", "nu_mixed.txt", "nu_lines.txt"])
    out = ["# Beside this program: " + name]
    std = r.random() < 0.25
    if std:
        out.append('include "std:fs"')
    out += ['let nu_t = %s("%s")' % ("read_file" if std else "fs_read_to_string", name),
            'print("nu", len(nu_t), nu_t)']
    for form in r.sample(["walk", "search", "back", "copy", "made"], r.randint(1, 3)):
        if form == "walk":
            out += ["let nu_n = 0", "let nu_chars = 0", "for ch in nu_t:", "    nu_chars = nu_chars + 1",
                    '    if ch == "\ufffd":', "        nu_n = nu_n + 1", 'print("nu walk", nu_chars, nu_n)']
        elif form == "search":
            out.append('print("nu search", str_contains(nu_t, "\ufffd"), str_index_of(nu_t, "\ufffd"), '
                       'str_split(nu_t, "\ufffd"), nu_t[%d])' % r.choice([0, 1, 2]))
        elif form == "back":
            out.append('print("nu back", fs_write_to_string("nu_back.txt", nu_t), fs_file_size("nu_back.txt") == '
                       'len(nu_t), fs_read_to_string("nu_back.txt") == nu_t)')
        elif form == "copy":
            out.append('print("nu copy", fs_copy_file("%s", "nu_copy.txt"), fs_file_size("nu_copy.txt"), '
                       'fs_file_size("%s"), fs_read_to_string("nu_copy.txt") == nu_t)' % (name, name))
        else:
            out.append('print("nu made", str_to_upper(nu_t), json_stringify_str(nu_t), str_trim(nu_t) + "|")')
    if r.random() < 0.4:
        given = r.choice(["nu_lines.txt", "nu_latin1.txt"])
        out += ["# Standard input: " + given, 'let nu_line = ""', "let nu_k = 0", "while nu_k < 3:",
                "    nu_line = %s" % r.choice(["io_read_line()", 'input("")', 'enter("")']),
                '    print("nu line", len(nu_line), nu_line)', "    nu_k = nu_k + 1"]
    return out, False


def early_globals(r):
    """Globals a function reads or assigns, run from the top level before the
    globals' first declaration (from a statement, a block, a loop, or the
    first declaration's own value) and again after it. The machine fails
    there; the interpreter fails sooner, at the call of a function not bound
    yet; both failures are caught and only "eg caught" printed, so the two
    agree. Native code would read the zero value (no read here fails on
    one): its check refuses the program."""
    globals_ = [("eg_g0", "Int", str(r.choice([0, 7, -3])))]
    extra = [("String", '"%s"' % r.choice(["", "ab", "x y"])), ("List[Int]", "[%d, 2]" % r.choice([1, 5])),
             ("List[String]", '["%s"]' % r.choice(["a", ""])), ("EgP", "EgP(%d)" % r.choice([4, 9]))]
    for i, (ty, value) in enumerate(r.sample(extra, r.randint(1, 3))):
        globals_.append(("eg_g%d" % (i + 1), ty, value))
    uses, assigns = [], []
    for name, ty, _ in globals_:
        read = {"Int": name, "String": "len(%s)" % name, "List[Int]": "len(%s)" % name, "List[String]": "len(%s)" % name,
                "EgP": "%s.x" % name}[ty]
        if r.random() < 0.3:
            assigns.append({"Int": "%s = %s + 1" % (name, name), "String": '%s = %s + "!"' % (name, name),
                            "List[Int]": "%s = [3, 4, 5]" % name, "List[String]": '%s = ["b", "c"]' % name,
                            "EgP": "%s = EgP(11)" % name}[ty])
        uses.append(read)
    via = r.random() < 0.4
    out = []
    if any(ty == "EgP" for _, ty, _ in globals_):
        out += ["struct EgP:", "    x: Int"]
    out += ["fn eg_safe(k: Int) -> Int:", "    try:", "        return %s(k)" % ("eg_via" if via else "eg_read"),
            "    catch e:", '        print("eg caught", k)', "    return -1"]
    for k in range(r.randint(1, 3)):
        where = r.choice(["print", "if", "while", "let"])
        if where == "print":
            out.append('print("eg early", eg_safe(%d))' % k)
        elif where == "if":
            out += ["if eg_safe(%d) < 100:" % k, '    print("eg early in if")']
        elif where == "while":
            out += ["let eg_n%d = 0" % k, "while eg_n%d < 2:" % k, '    print("eg early in while", eg_safe(%d))' % k,
                    "    eg_n%d = eg_n%d + 1" % (k, k)]
        else:
            out.append('let eg_e%d = eg_safe(%d)' % (k, k))
    # The first declaration's own value may run the function too.
    first_value = "eg_safe(10)" if r.random() < 0.3 else globals_[0][2]
    for i, (name, _, value) in enumerate(globals_):
        out.append("let %s = %s" % (name, first_value if i == 0 else value))
    out += ["fn eg_read(k: Int) -> Int:"] + ["    " + a for a in assigns] + \
        ["    return k + " + " + ".join(uses)]
    if via:
        out += ["fn eg_via(k: Int) -> Int:", "    return eg_read(k) * 2"]
    out.append('print("eg late", eg_safe(20), %s)' % ", ".join(uses))
    return out, False


def map_removals(r):
    """Maps with many removals: Int keys on strides (negative ones, and the
    prime below a table size, which crowds one probe start), Int or Bool
    values, Bool keys; keys removed in scattered order, removed twice and
    missing, set again (going last) and new ones set after; a map emptied
    and filled again; a sliding window of keys over many rounds. Printed
    whole when small, else by length, a sum over map_keys and the first and
    last keys; map_has and reads of removed and kept keys."""
    out = ["fn mr_sum(keys: List[Int]) -> Int:", "    let total = 0", "    let at = 0", "    for k in keys:",
           "        total = total + k * (at % 7 + 1)", "        at = at + 1", "    return total",
           "fn mr_ends(keys: List[Int]) -> String:", "    if len(keys) == 0:", '        return "none"',
           '    return json_stringify_int(keys[0]) + ".." + json_stringify_int(keys[len(keys) - 1])']
    for k in range(r.randint(1, 3)):
        m = "mr_m%d" % k
        form = r.choice(["scatter", "scatter", "refill", "window", "small", "bools"])
        if form == "small":
            keys = r.sample(range(-3, 12), r.randint(2, 8))
            out.append("let %s: Map[Int, Int] = {%s}" % (m, ", ".join("%d: %d" % (key, key * 10) for key in keys)))
            for key in r.sample(keys + [99, -50], r.randint(1, len(keys))):
                out.append("map_remove(%s, %d)" % (m, key))
            for key in r.sample(keys + [7, 20], r.randint(0, 3)):
                out.append("%s[%d] = %d" % (m, key, r.randint(-5, 5)))
            out.append('print("mr small", %s, len(%s), map_keys(%s), map_values(%s))' % (m, m, m, m))
            continue
        if form == "bools":
            out += ["let %s: Map[Bool, Int] = {true: 1, false: 0}" % m,
                    "map_remove(%s, %s)" % (m, r.choice(["true", "false"])),
                    "%s[%s] = %d" % (m, r.choice(["true", "false"]), r.randint(2, 9)),
                    'print("mr bools", %s, len(%s), map_has(%s, true), map_has(%s, false))' % (m, m, m, m)]
            continue
        n = r.choice([11, 12, 13, 40, 300, 2000, 5000])
        stride = r.choice(["1", "3", "7", "-5", "4093", "65521", "1000003"])
        value = r.choice(["Int", "Bool"])
        val = "mr_k % 3 == 0" if value == "Bool" else "mr_k * 2 - 7"
        out += ["let %s: Map[Int, %s] = {}" % (m, value), "let %s_i = 0" % m, "while %s_i < %d:" % (m, n),
                "    let mr_k = %s_i" % m, "    %s[mr_k * %s] = %s" % (m, stride, val), "    %s_i = %s_i + 1" % (m, m)]
        if form == "window":
            width = r.choice([1, 5, 100])
            rounds = r.choice([1000, 20000])
            out += ["let %s_w = 0" % m, "while %s_w < %d:" % (m, rounds),
                    "    %s[(%d + %s_w) * %s] = %s" % (m, n, m, stride, "true" if value == "Bool" else "%s_w" % m),
                    "    map_remove(%s, (%d + %s_w - %d) * %s)" % (m, n, m, width, stride),
                    "    %s_w = %s_w + 1" % (m, m)]
        else:
            mod, keep = r.choice([(2, 0), (3, 1), (10, 0), (7, 3), (1000, 999)])
            step = r.choice([1, 7, 13, 1237])
            out += ["%s_i = 0" % m, "while %s_i < %d:" % (m, n),
                    "    let mr_k = (%s_i * %d) %% %d" % (m, step, n),
                    "    if mr_k %% %d != %d:" % (mod, keep), "        map_remove(%s, mr_k * %s)" % (m, stride),
                    "    %s_i = %s_i + 1" % (m, m),
                    "map_remove(%s, %d * %s)" % (m, n + 1, stride), "map_remove(%s, 1 * %s)" % (m, stride)]
            if form == "refill":
                out += ["%s_i = 0" % m, "while %s_i < %d:" % (m, n), "    map_remove(%s, %s_i * %s)" % (m, m, stride),
                        "    %s_i = %s_i + 1" % (m, m), 'print("mr emptied", len(%s), %s)' % (m, m)]
            for key in r.sample(range(n + 5), 3):
                out.append("%s[%d * %s] = %s" % (m, key, stride, "false" if value == "Bool" else str(-key)))
        out.append('print("mr %s", len(%s), mr_sum(map_keys(%s)), mr_ends(map_keys(%s)), map_has(%s, 0), '
                   'map_has(%s, %s), map_has(%s, 2 * %s))' % (form, m, m, m, m, m, stride, m, stride))
        if value == "Int":
            out.append('print("mr values", mr_sum(map_values(%s)))' % m)
        if n <= 40:
            out.append('print("mr whole", %s)' % m)
    return out, False


def remove_newest(r):
    """The newest pair of a map removed again and again ("add, test, take
    back"): maps of Int keys (on strides, the prime below a table size among
    them) or text keys, of sizes around the points where a map starts and
    grows its index, a fresh key stored, looked up beside absent keys and
    removed each round; the last key taken back and stored again; values
    marked and unmarked in nested loops. Printed by length, an order-weighted
    sum over map_keys, map_has of kept and removed keys, whole when small."""
    out = ["fn rn_sum(keys: List[Int]) -> Int:", "    let total = 0", "    let at = 0", "    for k in keys:",
           "        total = total + k * (at % 5 + 1)", "        at = at + 1", "    return total"]
    for k in range(r.randint(1, 2)):
        m = "rn_m%d" % k
        size = r.choice([0, 1, 11, 12, 13, 20, 33, 64, 200])
        rounds = r.choice([50, 300, 3000])
        # Text keys are rarer: native code refuses the whole program over them.
        if r.random() < 0.15:
            out += ["let %s: Map[String, Int] = {}" % m, "for rn_i in range(%d):" % size,
                    '    %s["w" + json_stringify_int(rn_i)] = rn_i' % m,
                    "let %s_seen = 0" % m, "for rn_r in range(%d):" % rounds,
                    '    let rn_key = "n" + json_stringify_int(rn_r %% %d)' % r.choice([1, 7, rounds]),
                    "    %s[rn_key] = rn_r" % m,
                    '    if map_has(%s, rn_key) and not map_has(%s, rn_key + "x"):' % (m, m),
                    "        %s_seen = %s_seen + 1" % (m, m), "    map_remove(%s, rn_key)" % m,
                    'print("rn text", len(%s), %s_seen, map_has(%s, "n0"), map_has(%s, "w0"))' % (m, m, m, m)]
            if size <= 13:
                out.append('print("rn text whole", %s)' % m)
            continue
        stride = r.choice(["1", "3", "-7", "4093", "65521"])
        value = r.choice(["Int", "Bool"])
        val = "rn_i % 2 == 0" if value == "Bool" else "rn_i * 3"
        fresh = r.choice(["(%d + rn_r) * %s" % (size + 1000, stride), "-1 - rn_r", "rn_r %% 3 + %d" % (size * 2 + 5)])
        out += ["let %s: Map[Int, %s] = {}" % (m, value), "for rn_i in range(%d):" % size,
                "    %s[rn_i * %s] = %s" % (m, stride, val), "let %s_seen = 0" % m,
                "for rn_r in range(%d):" % rounds, "    let rn_key = %s" % fresh,
                "    %s[rn_key] = %s" % (m, "true" if value == "Bool" else "rn_r"),
                "    if map_has(%s, rn_key) and not map_has(%s, rn_key + 1) and not map_has(%s, -2 - rn_r):" % (m, m, m),
                "        %s_seen = %s_seen + 1" % (m, m), "    map_remove(%s, rn_key)" % m]
        if size > 0 and r.random() < 0.5:
            # The last key taken back and stored again: it stays last.
            last = "%d * %s" % (size - 1, stride)
            out += ["for rn_r in range(%d):" % r.choice([10, 500]), "    map_remove(%s, %s)" % (m, last),
                    "    if not map_has(%s, %s):" % (m, last),
                    "        %s[%s] = %s" % (m, last, "false" if value == "Bool" else "rn_r")]
        out.append('print("rn ints", len(%s), %s_seen, rn_sum(map_keys(%s)), map_has(%s, 0), map_has(%s, %s))'
                   % (m, m, m, m, m, stride))
        if size <= 13:
            out.append('print("rn whole", %s)' % m)
    if r.random() < 0.5:
        width = r.choice([3, 5, 8])
        out += ["let rn_used: Map[Int, Bool] = {}", "let rn_pairs = 0", "for rn_a in range(%d):" % width,
                "    rn_used[rn_a] = true", "    for rn_b in range(%d):" % width,
                "        if not map_has(rn_used, rn_b):", "            rn_used[rn_b] = true",
                "            rn_pairs = rn_pairs + 1", "            map_remove(rn_used, rn_b)",
                "    map_remove(rn_used, rn_a)", 'print("rn marks", rn_pairs, len(rn_used), rn_used)']
    return out, False


# Built-ins given a name that holds a NUL: {P} a file's path, {D} a folder's, in
# the kind's own files (np_victim beside np_dir/f).
NUL_NAME_CALLS = [
    'fs_write_to_string({P}, "lost")', 'fs_append_to_string({P}, "lost")', 'fs_read_to_string({P}) == ""',
    "fs_file_exists({P})", "os_file_exists({P})", "fs_file_size({P})", "fs_is_file({P})", "fs_is_dir({D})",
    'fs_copy_file({P}, "np_copy")', 'fs_copy_file("np_dir/f", {P})', 'fs_move_file({P}, "np_moved")',
    'fs_move_file("np_dir/f", {P})', "fs_remove_file({P})", "os_remove_file({P})", 'fs_create_dir({D} + "/x")',
    "len(fs_list_dir({D}))", 'os_set_env("NP_VAR" + np_z, "v")', 'os_set_env("NP_VAR", "a" + np_z + "b")',
    'os_get_env("NP_SET" + np_z + "x")', 'os_exec("echo np > np_ran.txt" + np_z + "; exit 3")',
]


def nul_names(r):
    """Paths, command lines and environment names and values built with a NUL
    (from json_get_str of \\u0000) where the text before the NUL names a file,
    a folder or a variable: each built-in fails and touches nothing, which
    the closing line shows.
    Found: native code that cut such a name at the NUL, so that writes,
    copies, moves and removals hit "np_victim"."""
    cut = r.choice(['"np_victim" + np_z + ".bak"', '"np_victim" + np_z', 'np_z + "np_victim"'])
    folder = r.choice(['"np_dir" + np_z', '"np_dir" + np_z + "/f"'])
    # (fs_create_dir's result is not printed: the engines run one after the
    # other in one folder, and a native build gives false for a folder that
    # exists.)
    out = ['let np_z = json_get_str("{\\"a\\": \\"\\\\u0000\\"}", "a")', 'fs_create_dir("np_dir")',
           'print("np made", fs_write_to_string("np_victim", "precious"), '
           'fs_write_to_string("np_dir/f", "1"), os_set_env("NP_SET", "v"))']
    calls = [c.format(P=cut, D=folder) for c in r.sample(NUL_NAME_CALLS, r.randint(3, 8))]
    if r.random() < 0.3:
        out += ["fn np_calls() -> Int:"] + ['    print("np", %s)' % c for c in calls] + ["    return 0",
                                                                                      "np_calls()"]
    else:
        out += ['print("np", %s)' % c for c in calls]
    out.append('print("np after", fs_read_to_string("np_victim"), fs_read_to_string("np_dir/f"), '
               'fs_file_exists("np_copy"), fs_file_exists("np_moved"), fs_file_exists("np_ran.txt"), '
               'fs_is_dir("np_dir/x"), os_get_env("NP_VAR"))')
    return out, False


def outside_text(r):
    """Text from outside that is not UTF-8, besides files: environment values
    (engines.ENVIRONMENT), the names of a folder's entries (engines.FOLDERS)
    and standard input read a character at a time. Each byte that is not
    part of valid UTF-8 reads as U+FFFD on every engine.
    Found: the machine giving "" for such a value and leaving such an entry
    out, native code giving their raw bytes, and io_read_char giving a byte's
    Latin-1 character on the machine and the raw byte natively."""
    out = []
    for form in r.sample(["env", "list", "chars"], r.randint(1, 3)):
        if form == "env":
            name = r.choice(["OT_LATIN", "OT_MIXED"])
            out += ['let ot_e = os_get_env("%s")' % name,
                    'print("ot env", len(ot_e), ot_e, str_contains(ot_e, "\ufffd"), json_stringify_str(ot_e))']
            if r.random() < 0.5:
                out += ["let ot_n = 0", "for ch in ot_e:", '    if ch == "\ufffd":', "        ot_n = ot_n + 1",
                        'print("ot env walk", ot_n)']
        elif form == "list":
            out += ["# Folders beside this program: ot_dir", 'let ot_names = fs_list_dir("ot_dir")',
                    "let ot_len = 0", "let ot_bad = 0", "let ot_open = 0", "for ot_name in ot_names:",
                    "    ot_len = ot_len + len(ot_name)", '    if str_contains(ot_name, "\ufffd"):',
                    "        ot_bad = ot_bad + 1", '    if fs_file_exists("ot_dir/" + ot_name):',
                    "        ot_open = ot_open + 1",
                    'print("ot list", len(ot_names), ot_len, ot_bad, ot_open)']
        else:
            given = r.choice(["nu_lines.txt", "nu_mixed.txt", "nu_latin1.txt"])
            out += ["# Standard input: " + given, 'let ot_end = json_get_str("{\\"a\\": \\"\\\\u0000\\"}", "a")',
                    "let ot_c = io_read_char()", 'let ot_all = ""', "let ot_k = 0",
                    "while ot_c != ot_end and ot_k < %d:" % r.choice([5, 20, 80]),
                    "    ot_all = ot_all + ot_c + \"|\"", "    ot_k = ot_k + 1", "    ot_c = io_read_char()",
                    'print("ot chars", ot_k, len(ot_all), ot_all)']
    return out, False


# Uses of a text sum bound by a `let` in a loop's body, each a statement or
# two over `d` (the text), `i` (the round), `n` (the rounds) and the
# function's variables: those that keep nothing of it, then those that keep
# it (or a value that may share its bytes) past its round.
TEMPORARY_MEASURES = [
    ["total = total + len(d)"],
    ["total = total + len(str_substring(d, i % 50, 60))"],
    ['total = total + str_index_of(d, "j") + str_index_of(d, "9")'],
    ["total = total + len(d[3]) + len(d[len(d) - 1])"],
    ["total = total + tu_measure(d)"],
    ["total = total + len(str_to_upper(str_substring(d, 0, 3)))"],
    ["total = total + tu_deep(d, 3)"],
    ['if d == tu_base or str_contains(d, "7") or d != "b":', "    total = total + 1"],
    ["if i == n - 1:", '    print("tu last", len(d), d[len(d) - 1], d)'],
    ['total = total + len(str_replace(d, "a", "xy")) + len(str_trim(d)) + len(str_split(d, "e"))'],
    ['total = total + d.len() + len(d.to_upper()) + d.index_of("c")'],
    ['while total % 3 != 0 and str_ends_with(d, "1"):', "    total = total + 1"],
    ["try:", "    total = total + len(d[i % 7])", "catch e:", "    total = total - 1"],
    ["total = total + len(str_substring(tu_base + json_stringify_int(i % 10), i % 50, 60)) + len(d + tu_digit(i))"],
    # Named again through a function that returns it or a `let`, cut, and
    # chains of sums no `let` binds.
    ["let e = tu_same(d)", "total = total + tu_last(e) + len(tu_same(tu_same(e)))"],
    ["let e = d", "let es = [e, d]", "total = total + tu_last(es[0])"],
    ["let c = str_substring(d, 1, len(d))", "total = total + tu_last(c) + len(str_trim(c))"],
    ['total = total + tu_last(tu_base + "r" + json_stringify_int(i % 10) + "s") + len(d + "x" + d)'],
]
TEMPORARY_KEEPS = [
    ["kept[i] = d"],
    ["let e = d", "names[i] = e"],
    ["kept[i] = tu_same(d)"],
    ["total = total + tu_keep(kept, d, i)"],
    ["total = total + tu_pass(kept, d, i)"],
    ["last = d"],
    ["acc = acc + d[len(d) - 1]"],
    ["acc = acc + tu_end(d)"],
    ["try:", "    throw d", "catch e:", "    last = e"],
    ["for c in d:", "    walked = walked + 1", '    if c == "9":', "        last = c"],
    ["if i % 3 == 0:", "    continue"],
    ["if i == n - 2:", "    break"],
    ["names[i] = d + tu_base"],
    ["kept[i] = tu_base + json_stringify_int(i % 10)"],
    ["total = total + tu_keep(kept, tu_base + tu_digit(i), i) + len(str_trim(tu_base + tu_digit(i + 1)))"],
    ["if len(last) > 0:", "    total = total + tu_measure(last) + tu_last(last)", "last = d"],
    ["held = d", "if i % 4 == 0:", "    held = tu_base"],
    ["held = tu_base + tu_digit(i + 3)", "total = total + tu_last(held)"],
    ["let e2 = tu_base + tu_digit(i + 1)", "total = total + tu_last(e2) + tu_last(held)", "held = e2"],
    ["ring[i % 4] = d"],
    ["let e = tu_same(d)", "kept[i] = e"],
    ["let e = d", "let es = [e]", "names[i] = es[0]"],
    ["last = str_substring(d, 1, len(d))"],
    ["let c = str_trim(d)", "names[i] = c"],
    ['held = tu_base + "r" + tu_digit(i + 4)', "total = total + tu_last(held)"],
    ['let e3 = tu_base + "q" + json_stringify_int(i % 10)', "kept[i] = e3"],
]
TEMPORARY_PARTS = [
    # A struct rebuilt each round and a list of four slots, whose text parts
    # nothing else keeps (natively each part's old text is given back as it
    # gets the next: read before it is replaced, given a sum of its own or
    # the round's `let`, or a shared text some rounds) ...
    ["hold = TuHold(d, tu_base, i)"],
    ["if len(hold.text) > 0:", "    total = total + tu_last(hold.text) + tu_measure(hold.other)",
     "hold = TuHold(d, tu_base + tu_digit(i + 1), i)"],
    ["hold = TuHold(tu_base + tu_digit(i + 2), d, hold.n + 1)"],
    ["slots[i % 4] = d"],
    ["if len(slots[i % 4]) > 0:", "    total = total + tu_last(slots[i % 4])", "slots[i % 4] = tu_base + tu_digit(i + 5)"],
    ["slots[(i + 1) % 4] = tu_base", "slots[i % 4] = d"],
    # ... and the same kept in ways that keep the part's text or the holder.
    ["hold = TuHold(d, d, i)"],
    ["hold = TuHold(d, tu_base, i)", "let h2 = hold", "names[i] = h2.text"],
    ["hold = TuHold(d, tu_base, i)", "kept[i] = hold.text"],
    ["try:", "    hold = TuHold(d, tu_base, i)", "catch e:", "    total = total - 1"],
    ["hold = TuHold(d, tu_base, i)", "total = total + tu_hold(hold)"],
    ["hold = TuHold(d, tu_base, i)", "hold.other = hold.text"],
    ["slots[i % 4] = d", "names[i] = slots[i % 4]"],
    ["try:", "    slots[i % 4] = d", "catch e:", "    total = total - 1"],
    ["slots[i % 4] = d", "slots[(i + 2) % 4] = d"],
    ["slots[i % 4] = d", "total = total + tu_count(slots)"],
    ["slots[i % 4] = d", "for s in slots:", "    total = total + len(s) % 3"],
    ["slots[i % 4] = d", "names[i] = str_substring(slots[i % 4], 1, len(slots[i % 4]))"],
]


def temporaries_uses(r):
    """A text sum bound by a `let` in a loop of 500 to 3,000 rounds (a text
    of 100 to 400 bytes whose last digit changes each round), used in one to
    four ways drawn from every way a block can use a text: measured,
    compared, printed, searched, cut, indexed, split, changed in case,
    passed to functions that only measure it (recursion included), inside a
    try, named again through a function that returns it or a `let`, cut or
    trimmed; and kept: stored in a list directly or through a function (or two),
    bound to another name, returned, assigned to an outer variable (kept
    until the next round, measured before it is replaced, replaced by a
    shared text some rounds, given a sum of its own), kept in a slot of a
    ring of four, in a text field of a struct rebuilt each round or a slot
    of a list of four (read before it is replaced, given a sum of its own
    or a shared text; and the struct aliased, passed or rebuilt in a `try`,
    one text in two fields or two slots, a field or slot read and kept, the
    list passed or walked), thrown and caught, walked, its character appended,
    appended to, a jump past the block's end; and sums no `let` binds, cut,
    stored or passed on beside them. At the end every kept text's last characters are
    printed: natively a text nothing keeps is given back as its block ends
    and the next round's of the same length takes its memory, so a text
    given back while kept would read as a later round's."""
    rounds = r.choice([500, 1000, 3000])
    size = r.choice([100, 200, 400])
    made = r.choice(["tu_base + json_stringify_int(i % 10)", 'tu_base + tu_digit(i)',
                     'tu_base + "r" + json_stringify_int(i % 10)', "str_substring(tu_base + tu_digit(i), 0, %d)" % (size + 1)])
    out = ["fn tu_measure(s: String) -> Int:", '    return len(s) % 7 + str_index_of(s, "c")',
           "fn tu_deep(s: String, k: Int) -> Int:", "    if k == 0:", "        return len(s) % 5",
           "    return tu_deep(s, k - 1) + 1",
           "fn tu_keep(xs: List[String], s: String, i: Int) -> Int:", "    xs[i] = s", "    return len(s) % 3",
           "fn tu_pass(xs: List[String], s: String, i: Int) -> Int:", "    return tu_keep(xs, s, i) + 1",
           "fn tu_same(s: String) -> String:", "    return s",
           "fn tu_end(s: String) -> String:", "    return str_substring(s, len(s) - 2, len(s))",
           "fn tu_last(s: String) -> Int:", "    if len(s) == 0:", "        return -1",
           '    return str_index_of("0123456789", s[len(s) - 1])',
           "fn tu_digit(i: Int) -> String:", '    return ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9"][i % 10]',
           "struct TuHold:", "    text: String", "    other: String", "    n: Int",
           "fn tu_hold(h: TuHold) -> Int:", "    return len(h.text) % 3 + h.n % 2",
           "fn tu_count(xs: List[String]) -> Int:", "    return len(xs[0]) % 3",
           "fn tu_run(n: Int, tu_base: String) -> String:",
           '    let kept = array_new(n, "")', '    let names = array_new(n, "")', "    let total = 0",
           '    let acc = ""', '    let last = ""', '    let held = ""', '    let ring = array_new(4, "")',
           "    let walked = 0", '    let hold = TuHold("", "", 0)', '    let slots = array_new(4, "")']
    uses = r.sample(TEMPORARY_MEASURES, r.randint(1, 3))
    if r.random() < 0.7:
        uses += r.sample(TEMPORARY_KEEPS, r.randint(1, 2))
    if r.random() < 0.6:
        uses += r.sample(TEMPORARY_PARTS, r.randint(1, 2))
    r.shuffle(uses)
    body = ["let d = " + made] + [line for use in uses for line in use]
    nested = r.random() < 0.3
    if nested:
        body = ["if i % 2 == 0 or i > 5:"] + indent(body)
    if r.choice(["for", "while"]) == "for":
        out += ["    for i in range(n):"] + indent(body, 2)
    else:
        # The round's count moves first, so that a `continue` in the body
        # does not loop for ever.
        out += ["    let i = -1", "    while i < n - 1:", "        i = i + 1"] + indent(body, 2)
    out += ['    let ends = ""', "    for k in kept:", "        ends = ends + tu_end(k)", "    for k in names:",
            "        ends = ends + tu_end(k)", "    for k in ring:", "        ends = ends + tu_end(k)",
            "    ends = ends + json_stringify_int(tu_last(hold.text)) + json_stringify_int(tu_last(hold.other))",
            "    for k in range(len(slots)):", "        ends = ends + json_stringify_int(tu_last(slots[k]))",
            '    return json_stringify_int(total) + " " + ends + " " + json_stringify_int(len(acc)) + " " + acc + " " '
            '+ json_stringify_int(tu_last(last)) + " " + json_stringify_int(tu_last(held)) + " " '
            '+ json_stringify_int(walked)',
            'print("tu", tu_run(%d, repeat_str("abcdefghij", %d)))' % (rounds, size // 10),
            'include "std:string"']
    return out, False


def index_after_threads(r):
    """A text read by index in order (s[i], then s[i + 1], ...; by one or by
    two) in the main thread before any thread starts, in one to three
    threads at once (each reading texts of its own, one pair of them in
    turn), and after they ended; texts of 30,000 to 100,000 one-, two- and
    three-byte characters. Natively the place of the last read was kept
    only while no thread had started, so every read after one walked the
    text from its start (100,000 characters: seconds instead of
    milliseconds)."""
    out = ["fn it_text(n: Int, k: Int) -> String:", '    let s = ""', "    let i = 0", "    while i < n:",
           "        if (i + k) % 7 == 0:", '            s = s + "\u00e9"', "        elif (i + k) % 11 == 0:",
           '            s = s + "\u20ac"', "        else:", '            s = s + "a"', "        i = i + 1", "    return s",
           "fn it_walk(t: String, step: Int) -> Int:", "    let sum = 0", "    let i = 0", "    while i < len(t) / 3:",
           '        if t[i] == "\u00e9":', "            sum = sum + 2 + i % 3", '        elif t[i] == "\u20ac":',
           "            sum = sum + 5", "        else:", "            sum = sum + 1", "        i = i + step",
           "    return sum",
           "fn it_worker(n: Int) -> Int:", "    let t = it_text(n, n % 5)", "    let u = it_text(200, 1)",
           "    let v = it_text(201, 2)", "    let turn = 0", "    let i = 0", "    while i < 200:",
           "        if u[i] != v[i]:", "            turn = turn + 1", "        i = i + 1",
           "    return it_walk(t, 1) * 1000 + turn"]
    n = r.choice([30000, 60000, 100000])
    threads = r.randint(1, 3)
    step = r.choice([1, 2])
    out += ["let it_t = it_text(%d, %d)" % (n, r.randint(0, 6))]
    if r.random() < 0.5:
        out.append('print("it before", it_walk(it_t, %d))' % step)
    names = ["it_th%d" % k for k in range(threads)]
    for k, name in enumerate(names):
        out.append('let %s = thread_spawn("it_worker", %d)' % (name, r.choice([20000, 30000]) + k))
    out.append('print("it threads", %s)' % ", ".join("thread_join(%s)" % name for name in names))
    out.append('print("it after", it_walk(it_t, %d), it_walk(it_text(%d, 3), 1))' % (step, n // 2))
    return out, False


# Names a program may give its variables that imitate the C names native
# code makes for its own values: a holder's name with a field's number or
# name after it, the older and the newer forms of loop counters, held
# operands, try frames and give-back flags.
IMITATED_NAMES = ["h_0", "h_1", "h_2", "h_a", "h_b", "h_n", "s_0", "s_1", "_or_iter_0", "_or_idx_0", "_or_end_1",
                  "ol__iter0", "ol__idx1", "ol__own0_h_a", "ol__marks1_s", "ol_t0", "ol_sum_text0",
                  "ol_old_text0", "ol_own_ol_var_h_0", "__try_frame", "ol__try0"]


def generator_names(r):
    """Variables named as native code would name its own values (`h_0`
    beside a struct `h`, `s_0` beside a list `s`, `_or_iter_0`, `ol__own0_h_a`,
    ...): texts refilled with sums of their own, lists of texts stored into,
    structs rebuilt, declared in the loop's block (in an `if` or not) or
    beside the holders they imitate, a text all rounds keep handed to some
    of them first; loops over texts and `try`s beside them. At the end the
    kept text, a text made after the loop and every variable's last text are
    printed: natively a give-back under a name another variable's flag also
    had freed a text still held (wrong output, a crash, or no build at all).
    Found: a list `h_0` beside a rebuilt struct `h`, in the loop's block (a
    crash: corpus/generator_names_marks_inner.ol) and beside it (no build:
    corpus/generator_names_marks_beside.ol); a text `h_0` beside it."""
    two = r.random() < 0.5
    out = ["struct GnH:", "    a: String", "    n: Int"] + (["    b: String"] if two else [])
    extra = ', gn_base + "y"' if two else ""
    rounds = r.choice([2, 3, 50, 400])
    out += ["fn gn_run(rounds: Int, gn_base: String) -> Int:",
            '    let keep = gn_base + "k"',
            '    let h = GnH(gn_base + "x", 0%s)' % extra,
            '    let s = [gn_base + "s", "t"]',
            '    let total = 0']
    before, inner, inner_uses, uses, ends = [], [], [], [], []
    # Most often the holder's name and the number of a text field (0, or 2 for b).
    first = r.choice(["h_0", "h_0", "h_2" if two else "h_0", "s_0"] + IMITATED_NAMES[:4])
    names = [first] + r.sample([n for n in IMITATED_NAMES if n != first], r.randint(0, 3))
    for name in names:
        what = r.choice(["text", "text", "list", "struct", "int"])
        beside = r.random() < 0.5
        if what == "text":
            made = ["let %s = %s" % (name, r.choice(["keep", '"v" + gn_base', "keep"]))]
            use = ['%s = "e" + json_stringify_int(i)' % name, "total = total + len(%s)" % name]
            end = name
        elif what == "list":
            made = ['let %s = [gn_base + "l", %s]' % (name, r.choice(["keep", '"c"']))]
            use = ['%s[i %% 2] = "f" + json_stringify_int(i)' % name, "total = total + len(%s[0])" % name]
            end = "%s[1]" % name
        elif what == "struct":
            made = ['let %s = GnH(gn_base + "g", 1%s)' % (name, extra)]
            use = ['%s = GnH("m" + json_stringify_int(i), i%s)' % (name, ', "w" + gn_base' if two else ""),
                   "total = total + len(%s.a)" % name]
            end = "%s.a" % name
        else:
            made = ["let %s = 7" % name]
            use = ["%s = %s + i" % (name, name)]
            end = name
        if beside:
            before += made
            ends.append(end)
            uses += use
        else:
            # Declared in the loop's block: the round's last value is measured.
            inner += made
            inner_uses += use[:1] + ([] if what == "int" else ["total = total + len(%s)" % end])
    rebuild = ['h = GnH(gn_base + json_stringify_int(i), i%s)' % (', "z" + json_stringify_int(i)' if two else ""),
               's[i % 2] = "r" + json_stringify_int(i)']
    # Most often the holders are rebuilt while the variables declared in the
    # round still hold their first values (a kept text among them).
    if r.random() < 0.6:
        body = inner + rebuild + inner_uses
    else:
        body = inner + inner_uses
        at = r.randint(0, len(body))
        body[at:at] = rebuild
    body += uses
    if r.random() < 0.4:
        body += ["for c in keep:", "    total = total + len(c)"]
    if r.random() < 0.3:
        body = ["try:"] + indent(body) + ["catch e:", "    total = total - 1"]
    if r.random() < 0.3:
        body = ["if i % 2 == 0 or i > 1:"] + indent(body)
    out += indent(before)
    if r.random() < 0.5:
        out += ["    for i in range(rounds):"] + indent(body, 2)
    else:
        out += ["    let i = -1", "    while i < rounds - 1:", "        i = i + 1"] + indent(body, 2)
    # Printed, not joined: a sum may share its right side, which would keep it.
    out += ['    let other = gn_base + "o"',
            '    print("gn", ' + ", ".join(["keep", "other", "h.a", "s[0]", "s[1]", "total"] + ends +
                                       (["h.b"] if two else [])) + ")",
            "    return total",
            'let gn_total = gn_run(%d, "ab")' % rounds]
    return out, False


# Names the system headers a native build includes define as object-like
# macros (signal.h's, which gc.h brings in, first), keywords of C, and names
# of the C library: a struct field written into C as it stands under one of
# them does not build.
MACRO_FIELD_NAMES = ["si_pid", "si_uid", "si_status", "si_addr", "si_value", "si_int", "si_ptr", "si_band",
                     "si_fd", "si_utime", "si_stime", "si_timerid", "si_overrun", "si_call_addr", "si_syscall",
                     "si_arch", "si_lower", "si_upper", "si_pkey", "sa_handler", "sa_sigaction",
                     "sigev_notify_function", "sigev_notify_attributes", "sigev_notify_thread_id", "st_atim",
                     "st_mtim", "st_ctim", "st_atime", "st_mtime", "st_ctime", "errno", "stdin", "stdout",
                     "stderr", "environ", "h_addr", "h_errno", "s_addr", "s6_addr", "d_fileno", "math_errhandling",
                     "sched_priority", "EOF", "NULL", "BUFSIZ", "RAND_MAX", "SIGINT", "SIG_DFL", "EINTR",
                     "CLOCKS_PER_SEC", "linux", "unix", "int", "char", "static", "register", "_inst", "_f0"]


def macro_fields(r):
    """A struct whose fields are named like macros of the system headers
    (si_pid, sa_handler, errno, EOF, ...) or C's keywords: made, stored into
    directly and through a parameter, read, compared and printed, on every
    engine alike.
    Found: a field si_pid (or sa_handler, sigev_notify_function) made gcc fail
    ("'ol_struct_Mf' has no member named '_sifields'")."""
    names = r.sample(MACRO_FIELD_NAMES, r.randint(2, 5))
    kinds = [r.choice(["Int", "Int", "String", "Bool"]) for _ in names]
    fields = list(zip(names, kinds))
    values = [str(i * 7 - 3) if k == "Int" else '"m%d"' % i if k == "String" else r.choice(["true", "false"])
              for i, k in enumerate(kinds)]
    out = ["struct Mf:"] + ["    %s: %s" % f for f in fields]
    parts = ["m.%s" % n if k == "Int" else "len(m.%s)" % n for n, k in fields if k != "Bool"]
    total = " + ".join(parts + ["k"])
    # One function reads its parameter's fields; another stores into the
    # fields of a struct of its own (made, or a copy the parameter gives).
    out += ["fn mf_sum(m: Mf, k: Int) -> Int:", "    return " + total]
    out += ["fn mf_bump(k: Int) -> Int:", "    let m = Mf(%s)" % ", ".join(values)]
    out += ["    m.%s = m.%s + k" % (n, n) for n, k in fields if k == "Int"]
    out += ['    m.%s = m.%s + "+"' % (n, n) for n, k in fields if k == "String"]
    out += ["    m.%s = not m.%s" % (n, n) for n, k in fields if k == "Bool"]
    out += ["    return mf_sum(m, k)"]
    out += ["let mf = Mf(%s)" % ", ".join(values)]
    n, k = r.choice(fields)
    out += [{"Int": "mf.%s = mf.%s * 2 + 1", "String": 'mf.%s = mf.%s + "!"', "Bool": "mf.%s = not mf.%s"}[k]
            % (n, n)]
    if r.random() < 0.5:
        out += ["for mf_i in range(%d):" % r.randint(1, 4), '    print("mf bump", mf_bump(mf_i), mf_sum(mf, mf_i))']
    else:
        out += ['print("mf bump", mf_bump(2), mf_sum(mf, 2))']
    out += ['print("mf", %s)' % ", ".join("mf.%s" % n for n in names)]
    for n, k in fields:
        if k == "Int":
            out += ['print("mf compare", mf.%s == %s, mf.%s > 0)' % (n, values[names.index(n)], n)]
            break
    return out, False


FORMS = {
    "redeclared": redeclared,
    "many-messages": many_messages,
    "many-threads": many_threads,
    "threads-alive": threads_alive,
    "machine": machine,
    "long-append": long_append,
    "function-value": function_value,
    "field-method": field_method,
    "temporaries": temporaries,
    "extern-variable": extern_variable,
    "failing-write": failing_writes,
    "device-copy": device_copy,
    "range-loops": range_loops,
    "text-loops": text_loops,
    "any-loops": any_loops,
    "empty-literals": empty_literals,
    "map-bools-any": map_bools_any,
    "map-missing-keys": map_missing_keys,
    "std-modules": std_modules,
    "not-utf8": not_utf8,
    "early-globals": early_globals,
    "map-removals": map_removals,
    "remove-newest": remove_newest,
    "nul-names": nul_names,
    "outside-text": outside_text,
    "temporary-uses": temporaries_uses,
    "index-after-threads": index_after_threads,
    "generator-names": generator_names,
    "macro-fields": macro_fields,
}
# Forms that take the names of the externs the program declares already.
TAKES_DECLARED = {"extern-variable"}
