# std:json: the module's functions read one value out of a JSON text by
# path and write single values as JSON text.
# differs: native-display
#n> true false
#n> Ada Ada 36 1.75 true
#n> object array string number bool null undefined
#n> 0 0.0 false ''
#n> "a\"b" 42 true 2.5
#n> {"name":"Ada","age":36}
#> true false
#> Ada Ada 36 1.75 true
#> object array string number bool null undefined
#> 0 0 false ''
#> "a\"b" 42 true 2.5
#> {"name":"Ada","age":36}

include "std:json"

fn quoted(s: String) -> String:
    return "'" + s + "'"

fn main() -> Int:
    let doc = '{"name": "Ada", "age": 36, "height": 1.75, "admin": true, "tags": ["x"], "note": null}'
    print(is_valid(doc), is_valid("{'a': 1}"))
    print(get(doc, "name"), get_str(doc, "name"), get_int(doc, "age"), get_float(doc, "height"), get_bool(doc, "admin"))
    print(get_type(doc, ""), get_type(doc, "tags"), get_type(doc, "tags[0]"), get_type(doc, "age"), get_type(doc, "admin"), get_type(doc, "note"), get_type(doc, "missing"))
    print(get_int(doc, "name"), get_float("not json", "x"), get_bool(doc, "age"), quoted(get_str(doc, "tags[1]")))
    print(stringify_str("a\"b"), stringify_int(42), stringify_bool(true), stringify_float(2.5))
    print("{\"name\":" + stringify_str(get_str(doc, "name")) + ",\"age\":" + stringify_int(get_int(doc, "age")) + "}")
    return 0
