# A kernel's texts are joined as on the machine: sums kept as values, sums
# appended to, a sum in a function nobody calls, numbers written as text.
# The kernel object builds; the same program runs on the machine.
# (tests/unit/native/driver runs such kernels against an emulated serial port
# and compares them with the machine.)
# platform: linux
# command: compile {file} --freestanding
# command: run {file}
#> AOT compiled freestanding kernel object 'text_sums.ol' -> 'text_sums.o'
#> n=0 n=1 n=2
#> total: 0 1 2
#> "quoted\n" -42
#> [a, bc] bc

fn never_called(s: String) -> String:
    return s + "!"

fn label(n: Int) -> String:
    return "n=" + json_stringify_int(n)

fn main() -> Int:
    let line = label(0) + " " + label(1)
    print(line, label(2))
    let total = "total:"
    for i in range(3):
        total = total + " " + json_stringify_int(i)
    print(total)
    print(json_stringify_str("quoted\n"), json_stringify_int(-42))
    let parts = ["a", "b" + "c"]
    print(parts, parts[1])
    return 0
