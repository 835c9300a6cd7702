"""The source of the generator's kinds that stand beside the random program
(gen_programs.py parses it into items the shrinker can cut): each form takes
the kind's own random stream and gives the lines of top-level declarations
and statements, with every name it declares under the kind's own prefix.

FORMS maps a kind to its form; a form gives (lines, refused): refused is true
for a program every route must refuse (a declaration the checker rejects).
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


FORMS = {
    "redeclared": redeclared,
    "many-messages": many_messages,
    "many-threads": many_threads,
    "machine": machine,
    "long-append": long_append,
    "function-value": function_value,
    "field-method": field_method,
}
