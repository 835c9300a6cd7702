# JSON on the virtual machine: validity, reading one value by path and
# writing single values.
#n! Native compile error: 56:19: in function 'main': a value of type String where Any (an Int in native code) is declared cannot be compiled natively
# native exit: 1
#> valid: false true true false false false true
#> a[1]=20 a[2]=0 a=array a[0]=number b=undefined str(a)=[10,20]
#> 3 -3 0 0 7
#> say "hi" | 2 | {"x":[true,null]} | null | (empty) | (empty)
#> null bool number string array object
#> undefined undefined undefined
#> true false false
#> deep: 42 42 first 1.5
#> "line\nquote\"tab\tback\\ctl\u0001é"
#> 42 -7 9007199254740993 1.5 2 -0.25 0
#> true false true
#> 0 0 0 false undefined ""

fn show_text(t: String) -> String:
    if t == "":
        return "(empty)"
    return t

fn main() -> Int:
    print("valid:", json_is_valid(""), json_is_valid("[1, 2]"), json_is_valid(" {\"a\": null} "), json_is_valid("[1, 2,]"), json_is_valid("{} x"), json_is_valid("tru"), json_is_valid("\"\""))

    let doc = "{\"a\": [10, 20]}"
    print("a[1]=" + json_get_str(doc, "a[1]"), "a[2]=" + json_stringify_int(json_get_int(doc, "a[2]")), "a=" + json_get_type(doc, "a"), "a[0]=" + json_get_type(doc, "a[0]"), "b=" + json_get_type(doc, "b"), "str(a)=" + json_get_str(doc, "a"))

    # Numbers truncate toward zero; a string value is not a number.
    let nums = "{\"p\": 3.9, \"n\": -3.9, \"s\": \"12\", \"i\": 7}"
    print(json_get_int(nums, "p"), json_get_int(nums, "n"), json_get_float(nums, "s"), json_get_int(nums, "s"), json_get_int(nums, " i "))

    # Strings come back unescaped; other values as compact JSON text.
    let mixed = "{\"q\": \"say \\\"hi\\\"\", \"n\": 2.0, \"o\": {\"x\": [true, null]}, \"z\": null}"
    print(json_get_str(mixed, "q"), "|", json_get_str(mixed, "n"), "|", json_get_str(mixed, "o"), "|", json_get_str(mixed, "z"), "|", show_text(json_get_str(mixed, "missing")), "|", show_text(json_get_str("{", "")))

    # Kinds, with the empty path selecting the whole document.
    print(json_get_type("null", ""), json_get_type("true", ""), json_get_type("1e3", ""), json_get_type("\"s\"", ""), json_get_type("[]", ""), json_get_type("{}", ""))
    print(json_get_type("", ""), json_get_type("[1]", "a"), json_get_type("{\"a\": 1}", "a[0]"))

    print(json_get_bool("{\"f\": true}", "f"), json_get_bool("{\"f\": 1}", "f"), json_get_bool("oops", ""))

    # Dotted paths with indexes at several levels; duplicate keys: the first wins.
    let deep = "{\"a\": {\"b\": [[0, 42]]}, \"k\": [{\"v\": 42}], \"d\": \"first\", \"d\": \"second\", \"f\": 1.5}"
    print("deep:", json_get_int(deep, "a.b[0][1]"), json_get_int(deep, "k[+0].v"), json_get_str(deep, "d"), json_get_float(deep, "f"))

    # A control character other than the named ones comes from a JSON escape.
    let ctl = json_get_str("\"\\u0001\"", "")
    print(json_stringify_str("line\nquote\"tab\tback\\ctl" + ctl + "é"))
    print(json_stringify_int(42), json_stringify_int(-7), json_stringify_int(9007199254740993), json_stringify_float(1.5), json_stringify_float(2.0), json_stringify_float(-0.25), json_stringify_float(0.0))
    print(json_stringify_bool(true), json_stringify_bool(false), json_is_valid(json_stringify_str("x")))

    # Arguments of another type than the built-in reads take its default.
    let any = {}
    any["int"] = 3
    any["text"] = "[1]"
    print(json_get_int(map_get(any, "text"), map_get(any, "int")), json_get_int(map_get(any, "int"), ""), json_stringify_float(map_get(any, "int")), json_stringify_bool(map_get(any, "int")), json_get_type(map_get(any, "int"), ""), show_text(json_stringify_str(map_get(any, "int"))))
    return 0
