# Missing arguments take the defaults: the empty text for the document and
# the path (an empty document does not parse, an empty path is the whole
# document), 0, 0.0 and false for the values written.
#n! Native compile error: 9:1: the extern function 'json_is_valid' is named like a built-in, so this program cannot be compiled natively
# native exit: 1
#> false array [1] 0 false
#> "" 0 0 false

extern fn json_is_valid() -> Bool
extern fn json_get_type(document: String) -> String
extern fn json_get_str(document: String) -> String
extern fn json_get_int() -> Int
extern fn json_get_bool() -> Bool
extern fn json_stringify_str() -> String
extern fn json_stringify_int() -> String
extern fn json_stringify_float() -> String
extern fn json_stringify_bool() -> String

fn main() -> Int:
    print(json_is_valid(), json_get_type("[1]"), json_get_str("[1]"), json_get_int(), json_get_bool())
    print(json_stringify_str(), json_stringify_int(), json_stringify_float(), json_stringify_bool())
    return 0
