# Lexer errors reach check through the loader as "In '{path}': Lexer error at
# line:column: message", columns counted in characters. The program writes
# the broken sources first, so tabs, CR LF line ends and stray bytes stay
# visible here as escapes.
# command: run {file}
# command: check tab_indent.ol
# command: check tab_on_comment_line.ol
# command: check dedent.ol
# command: check crlf_columns.ol
# command: check unexpected_after_text.ol
# command: check bang.ol
# command: check escape.ol
# command: check escape_at_line_end.ol
# command: check open_string.ol
# command: check open_string_at_end.ol
# command: check open_escape_at_end.ol
# command: check int_overflow.ol
# exit: 0 1 1 1 1 1 1 1 1 1 1 1 1
#> 12 sources written
#! In '{dir}/tab_indent.ol': Lexer error at 2:3: Tabs are not permitted in indentation; use spaces
#! In '{dir}/tab_on_comment_line.ol': Lexer error at 3:1: Tabs are not permitted in indentation; use spaces
#! In '{dir}/dedent.ol': Lexer error at 4:1: Inconsistent dedent: indentation of 2 spaces does not match any outer level
#! In '{dir}/crlf_columns.ol': Lexer error at 2:20: Unexpected character: '$'
#! In '{dir}/unexpected_after_text.ol': Lexer error at 1:14: Unexpected character: '€'
#! In '{dir}/bang.ol': Lexer error at 1:13: Unexpected character '!'; did you mean '!=' or 'not'?
#! In '{dir}/escape.ol': Lexer error at 1:13: Unknown escape sequence '\x' in string literal
#! In '{dir}/escape_at_line_end.ol': Lexer error at 1:14: Unknown escape sequence '\\u000a' in string literal
#! In '{dir}/open_string.ol': Lexer error at 2:13: Unterminated string literal before newline
#! In '{dir}/open_string_at_end.ol': Lexer error at 1:9: Unterminated string literal at end of file
#! In '{dir}/open_escape_at_end.ol': Lexer error at 1:14: Unterminated escape sequence in string literal
#! In '{dir}/int_overflow.ol': Lexer error at 1:13: Invalid integer literal '9223372036854775808': number too large to fit in target type

fn main() -> Int:
    let sources = [
    ("tab_indent.ol", "fn main() -> Int:\n  \treturn 0\n"),
    ("tab_on_comment_line.ol", "fn main() -> Int:\n    return 0\n\t# note\n"),
    ("dedent.ol", "fn main() -> Int:\n    if true:\n        return 1\n  return 0\n"),
    ("crlf_columns.ol", "fn main() -> Int:\r\n    let s = 'é\t' + $\r\n    return 0\r\n"),
    ("unexpected_after_text.ol", "let s = \"日本\" € 1\n"),
    ("bang.ol", "let x = 1 + !y\n"),
    ("escape.ol", "let s = 'ab\\xy'\n"),
    ("escape_at_line_end.ol", "let s = 'abc\\\nd'\n"),
    ("open_string.ol", "let a = 1\nlet b = 2 + \"abc\nlet c = 3\n"),
    ("open_string_at_end.ol", "let s = \"abc"),
    ("open_escape_at_end.ol", "let s = 'abc\\"),
    ("int_overflow.ol", "let x = 1 + 9223372036854775808\n"),
    ]
    for entry in sources:
        fs_write_to_string(entry.0, entry.1)
    print(len(sources), "sources written")
    return 0
# platform: linux
