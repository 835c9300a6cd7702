# An image records the format it needs. One of the first format that
# already holds a counting loop and a text walk (as builds wrote them before
# the loop instructions had a version of their own) still runs; this
# program, the same one built now, runs alike from its image, which an
# orlith of the first format refuses before running anything; a version
# this orlith does not know is refused the same way.
# command: run images/first_format_loops.olbc
# command: build {file}
# command: run image_versions.olbc
# command: run images/version_3.olbc
# exit: 0 0 0 1
#> 6 [h][é][!]ab
#> Compiled 'image_versions.ol' -> 'image_versions.olbc'
#> 6 [h][é][!]ab
#! Bytecode error: Unsupported bytecode version 3; expected 1 or 2

fn main() -> Int:
    let total = 0
    for i in range(1, 4):
        total = total + i
    let shown = ""
    for ch in "hé!":
        shown = shown + "[" + ch + "]"
    let words = ["a", "b"]
    for w in words:
        shown = shown + w
    print(total, shown)
    return 0
