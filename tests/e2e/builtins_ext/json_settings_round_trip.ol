# A settings text written by another tool, with 64-bit numbers and an emoji
# escaped as a surrogate pair, read, changed and written back: every Int
# keeps its digits, the pair reads as its one character (a half alone as
# U+FFFD), and a non-finite Float writes null, so the text reads back.
#> 1234567890123456789 1234567890123456789 1700000000123456790
#> 9223372036854775807 -9223372036854775808 9223372036854775807 9223372036854775807
#> 😀 ok 7
#> 4 "�\n"
#> {"id":1234567890123456790,"started_ns":1700000000123456789,"min":-9223372036854775808,"name":"😀 ok","ratio":null,"limit":null}
#> true 1234567890123456790 -9223372036854775808 true null
#> 9223372036854775807 -9223372036854775808 9007199254740992

fn main() -> Int:
    let text = "{\"id\": 1234567890123456789, \"started_ns\": 1700000000123456789, \"max\": 9223372036854775807, \"min\": -9223372036854775808, \"name\": \"\\ud83d\\ude00 ok\", \"broken\": \"\\ud83d\\n\"}"
    let id = json_get_int(text, "id")
    let started = json_get_int(text, "started_ns")
    print(id, json_get_str(text, "id"), started + 1)
    let max = json_get_int(text, "max")
    let min = json_get_int(text, "min")
    print(max, min, json_get_str(text, "max"), json_stringify_int(max))
    let name = json_get_str(text, "name")
    print(name, len(name))
    let broken = json_get_str(text, "broken")
    print(len(broken), json_stringify_str(broken))

    let out = "{\"id\":" + json_stringify_int(id + 1) + ",\"started_ns\":" + json_stringify_int(started) + ",\"min\":" + json_stringify_int(min) + ",\"name\":" + json_stringify_str(name) + ",\"ratio\":" + json_stringify_float(0.0 / 0.0) + ",\"limit\":" + json_stringify_float(-1.0 / 0.0) + "}"
    print(out)
    print(json_is_valid(out), json_get_int(out, "id"), json_get_int(out, "min"), json_get_str(out, "name") == name, json_get_type(out, "ratio"))

    # Past the Int range, or with a point or an exponent, a number is a float.
    let edges = "[9223372036854775808, -9223372036854775809, 9007199254740993.0]"
    print(json_get_int(edges, "[0]"), json_get_int(edges, "[1]"), json_get_int(edges, "[2]"))
    return 0
