# Layout that runs: CR LF line ends, tabs between tokens, blocks of any
# indentation width, blank and comment-only lines at any indentation,
# bracketed literals continued at the statement's own indentation, elif and
# else after comment lines, and a last line with no line feed. The program
# writes that source (its tabs and CR LF are easier to see as escapes), then
# runs it.
# command: run {file}
# command: run written.ol
#n> written
#n! Native compile error: 18:13: in function 'main': a map with String keys cannot be compiled natively
# native exit: 0 1
#> written
#> 6 3 two
#> small
#> big
#> [1, 2, 3] (4, 5) {k: 6}
#> done

fn main() -> Int:
    let lines = [
    "fn size(n: Int) -> String:",
    " if n < 5:",
    "   return 'small'",
    "      # a comment deeper than the block",
    "",
    "   ",
    " # a comment between the clauses",
    " elif n == 5:",
    "         return \"five\"",
    " else:",
    "  return\t'big'",
    "fn main() -> Int:",
    "    let total = 1 +\t2 + 3",
    "    let xs = [1,",
    "    2,",
    "    3,",
    "    ]",
    "    let m = {",
    "    'k':",
    "    6,",
    "    }",
    "    print(total, xs[2], 'two')",
    "    print(size(1))",
    "    print(size(9))",
    "    print(xs, (4,",
    "    5), m)",
    "    print(\"done\")",
    "    return 0",
    ]
    let text = ""
    for line in lines:
        if text != "":
            text = text + "\r\n"
        text = text + line
    fs_write_to_string("written.ol", text)
    print("written")
    return 0
