# Memory refused in main and caught by nobody ends the program with the
# engine's own runtime error and status 1, though a global still holds the
# small texts that fill the memory when the line is written.
# address space: 150 MiB
# exit: 1
#> filling
#! VM runtime error: Out of memory

let kept = array_new(4000000, "")

fn main() -> Int:
    print("filling")
    for i in range(len(kept)):
        kept[i] = "item number " + json_stringify_int(i)
    print(len(kept))
    return 0
