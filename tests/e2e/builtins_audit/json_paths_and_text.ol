# JSON paths as the query reads them (blanks around the path, empty
# segments, text between index groups, bad indexes), numbers beyond the Int
# range, escapes (a surrogate pair is one character), and the writer's
# escapes and number texts (NaN and the infinities write null).

fn main() -> Int:
    let doc = "{\"a\": [[1, 2], [3, 4]], \"b\": {\"c\": \"x\"}, \"big\": 1e300, \"neg\": -1e999}"
    print(json_get_int(doc, " a[1][0] "), json_get_int(doc, "..a..[1].[1].."), json_get_int(doc, "a[1]x[1]"), json_get_int(doc, "a[+0][1]"))
    print(json_get_type(doc, "a[ 1]"), json_get_type(doc, "a[-1]"), json_get_type(doc, "a[1"), json_get_type(doc, "a]1[0]"), json_get_type(doc, "a[]"))
    print(json_get_type(doc, "a.b"), json_get_type(doc, "b.c[0]"), json_get_str(doc, "b.c"), json_get_type(doc, "   "))
    print(json_get_int(doc, "big"), json_get_int(doc, "neg"), json_get_float(doc, "neg"), json_get_str(doc, "big") == json_stringify_float(json_get_float(doc, "big")))

    # An escaped surrogate pair reads as its one character; other escapes as themselves.
    let text = json_get_str("\"\\ud83d\\ude00 \\x \\/ \\u00e9\"", "")
    print(text, len(text))
    print(json_get_str("{\"k\": [1.50, -0.0, 1E2, 007]}", "k"))

    # The writer escapes control characters; '/', DEL and non-ASCII stay raw.
    let controls = json_get_str("\"\\u001f\\u000b\\b\\f\\r\"", "")
    print(json_stringify_str(controls + "/é" + json_get_str("\"\\u007f\"", "")) == "\"\\u001f\\u000b\\b\\f\\r/é" + json_get_str("\"\\u007f\"", "") + "\"")
    print(json_stringify_str(controls))
    print(json_stringify_float(0.0000001), json_stringify_float(-0.0), json_stringify_float(sqrt(-1.0)), json_stringify_float(json_get_float("1e999", "")))
    print(json_stringify_int(-9223372036854775807 - 1), json_stringify_float(100000000000000000000000.0))
    return 0

#> 3 4 4 2
#> undefined undefined undefined undefined undefined
#> undefined undefined x object
#> 9223372036854775807 -9223372036854775808 -inf true
#> 😀 x / é 11
#> [1.5,-0,100,7]
#> true
#> "\u001f\u000b\b\f\r"
#> 0.0000001 -0 null null
#> -9223372036854775808 99999999999999991611392
