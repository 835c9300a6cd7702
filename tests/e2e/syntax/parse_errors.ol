# Parse errors reach check as "In '{path}': Parse error at line:column:
# message", at the start of the offending token; an error inside an included
# file names that file. The program writes the broken sources first.
# command: run {file}
# command: check block_on_same_line.ol
# command: check comment_only_body.ol
# command: check deeper_continuation.ol
# command: check call_over_two_lines.ol
# command: check assign_through_index.ol
# command: check tuple_index_chain.ol
# command: check misplaced_else.ol
# command: check nested_function.ol
# command: check trailing_parameter_comma.ol
# command: check trailing_type_comma.ol
# command: check try_without_catch.ol
# command: check let_without_value.ol
# command: check includes_broken.ol
# command: check too_deep.ol
# exit: 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1
#> 14 sources written
#! In '{dir}/block_on_same_line.ol': Parse error at 2:14: Expected newline before indented block, found 'return'
#! In '{dir}/comment_only_body.ol': Parse error at 4:1: Expected indentation block, found 'fn'
#! In '{dir}/deeper_continuation.ol': Parse error at 3:1: Expected expression, found '<indent>'
#! In '{dir}/call_over_two_lines.ol': Parse error at 2:20: Expected expression, found '<newline>'
#! In '{dir}/assign_through_index.ol': Parse error at 3:13: Expected newline after statement, found '='
#! In '{dir}/tuple_index_chain.ol': Parse error at 3:13: Expected field name or tuple index after '.', found '0.1'
#! In '{dir}/misplaced_else.ol': Parse error at 4:9: Expected expression, found 'else'
#! In '{dir}/nested_function.ol': Parse error at 2:5: Expected expression, found 'fn'
#! In '{dir}/trailing_parameter_comma.ol': Parse error at 1:23: Expected parameter name, found ')'
#! In '{dir}/trailing_type_comma.ol': Parse error at 1:24: Expected type name, found ']'
#! In '{dir}/try_without_catch.ol': Parse error at 4:5: Expected 'catch' block after 'try', found 'return'
#! In '{dir}/let_without_value.ol': Parse error at 2:10: Expected '=' in variable declaration, found '<newline>'
#! In '{dir}/lib/broken.ol': Parse error at 3:15: Expected expression, found '<newline>'
#! In '{dir}/too_deep.ol': Parse error at 1:209: Expression nested too deeply

fn main() -> Int:
    let deep = "let x = "
    let i = 0
    while i < 300:
        deep = deep + "("
        i = i + 1
    let sources = [
    ("block_on_same_line.ol", "fn main() -> Int:\n    if true: return 1\n    return 0\n"),
    ("comment_only_body.ol", "fn helper():\n    # to do\n\nfn main() -> Int:\n    return 0\n"),
    ("deeper_continuation.ol", "fn main() -> Int:\n    let xs = [1,\n        2]\n    return 0\n"),
    ("call_over_two_lines.ol", "fn main() -> Int:\n    print(\"a\", \"b\",\n        \"c\")\n    return 0\n"),
    ("assign_through_index.ol", "fn main() -> Int:\n    let ps = [(1, 2)]\n    ps[0].x = 3\n    return 0\n"),
    ("tuple_index_chain.ol", "fn main() -> Int:\n    let t = ((1, 2), 3)\n    print(t.0.1)\n    return 0\n"),
    ("misplaced_else.ol", "fn main() -> Int:\n    if true:\n        print(1)\n        else:\n            print(2)\n    return 0\n"),
    ("nested_function.ol", "fn main() -> Int:\n    fn inner() -> Int:\n        return 1\n    return 0\n"),
    ("trailing_parameter_comma.ol", "fn add(a: Int, b: Int,) -> Int:\n    return a + b\n"),
    ("trailing_type_comma.ol", "let m: Map[String, Int,] = {}\n"),
    ("try_without_catch.ol", "fn main() -> Int:\n    try:\n        print(1)\n    return 0\n"),
    ("let_without_value.ol", "fn main() -> Int:\n    let x\n    return 0\n"),
    ("includes_broken.ol", "include \"lib/broken.ol\"\nfn main() -> Int:\n    return 0\n"),
    ("too_deep.ol", deep + "1\n"),
    ]
    for entry in sources:
        fs_write_to_string(entry.0, entry.1)
    print(len(sources), "sources written")
    return 0
# platform: linux
