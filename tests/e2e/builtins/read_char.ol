# io_read_char reads one character: the bytes of a multi-byte character come
# back together; the line feed is a character too; at the end of input the
# result is the one-character text U+0000, on every engine. (Bytes that are
# not UTF-8: builtins_core/not_utf8_outside.ol.)
#< hé
#> h
#> é
#> true
#> 1 true

fn main() -> Int:
    print(io_read_char())
    print(io_read_char())
    print(io_read_char() == "\n")
    let end = io_read_char()
    print(end.len, end == json_get_str("{\"a\": \"\\u0000\"}", "a"))
    return 0
