# One document read field by field, as a program reads a large file: the
# document is read once and kept with its text, which no other text may
# stand for. Texts made and dropped each round where the last one was, a
# text that grows, two documents in turn and objects large enough to be
# searched through their sorted keys (duplicates, escapes, other scripts)
# each answer for the text given now.
#> 44850 150 1090 undefined {"id":299,"name":"n299","even":false}
#> 14950
#> 123456789012
#> 30 -30 57
#> 7 39 5 undefined 1 object 5 2 -2
#> false true 2

fn main() -> Int:
    let n = 300
    let doc = "{\"items\": ["
    for i in range(n):
        if i > 0:
            doc = doc + ", "
        doc = doc + "{\"id\": " + json_stringify_int(i) + ", \"name\": \"n" + json_stringify_int(i) + "\", \"even\": " + json_stringify_bool(i % 2 == 0) + "}"
    doc = doc + "]}"
    let sum = 0
    let evens = 0
    let chars = 0
    for i in range(n):
        let at = "items[" + json_stringify_int(i) + "]"
        sum = sum + json_get_int(doc, at + ".id")
        chars = chars + len(json_get_str(doc, at + ".name"))
        if json_get_bool(doc, at + ".even"):
            evens = evens + 1
    print(sum, evens, chars, json_get_type(doc, "items[300]"), json_get_str(doc, "items[299]"))

    # A text of the same length made each round, where the last one was.
    let total = 0
    for i in range(100):
        let d = "{\"v\": " + json_stringify_int(100 + i) + "}"
        total = total + json_get_int(d, "v")
    print(total)

    # A text read, then grown by one digit.
    let s = "1"
    let digits = 0
    for i in range(12):
        digits = json_get_int(s, "")
        s = s + json_stringify_int((i + 2) % 10)
    print(digits)

    # Two documents in turn.
    let a = "{\"x\": 10, \"y\": [1, 2]}"
    let b = "{\"y\": [-1, -2], \"x\": -10}"
    let ax = 0
    let bx = 0
    let both = 0
    for i in range(3):
        ax = ax + json_get_int(a, "x")
        bx = bx + json_get_int(b, "x")
        both = both + json_get_int(a, "y[1]") * 10 + json_get_int(b, "y[0]")
    print(ax, bx, both)

    # Large objects: the first of equal keys counts; a key written with an
    # escape is found by its text.
    let obj = "{"
    for i in range(40):
        obj = obj + "\"k" + json_stringify_int(i) + "\": " + json_stringify_int(i) + ", "
    obj = obj + "\"k7\": -1, \"\": 99, \"é\": 5, \"k\": 1, \"k3x\": {\"\": 0}}"
    let escaped = "{\"a\\u0062\": 2, " + str_substring(obj, 1, len(obj) - 1) + ", \"ab\": -2, \"\\u00e9\": 6}"
    print(json_get_int(obj, "k7"), json_get_int(obj, "k39"), json_get_int(obj, "é"), json_get_type(obj, "k40"), json_get_int(obj, "k"), json_get_type(obj, "k3x."), json_get_int(escaped, "é"), json_get_int(escaped, "ab"), json_get_int("{\"ab\": -2, \"a\\u0062\": 2}", "ab"))

    # A document that stops reading well when it grows.
    let v = "[1, 2]"
    let before = json_is_valid(v + " x")
    print(before, json_is_valid(v), json_get_int(v, "[1]"))
    return 0
