# A kernel gives back to its pool the texts a hosted build gives back: a
# text only measured, one a variable, a struct's field or a list's slot holds
# until the next, one no name holds. The kernel object builds; the same
# program runs on the machine. (tests/unit/native/driver runs it for 400,000
# rounds in the 1 MiB pool against an emulated serial port.)
# platform: linux
# command: compile {file} --freestanding
# command: run {file}
#> AOT compiled freestanding kernel object 'texts_given_back.ol' -> 'texts_given_back.o'
#> 788890 1 r99999 k99999 99999 n99999 n99997 n99998 3
#> 104 0 6 1

struct Named:
    name: String
    n: Int

fn main() -> Int:
    let total = 0
    let hits = 0
    let last = "start" + "!"
    let held = Named("a" + "b", 0)
    let names = array_new(3, "")
    let log = "log:"
    let i = 0
    while i < 100000:
        let t = "abc" + json_stringify_int(i)
        total = total + len(t)
        last = "r" + json_stringify_int(i)
        held = Named("k" + json_stringify_int(i), i)
        names[i % 3] = "n" + json_stringify_int(i)
        let hit = "q" + json_stringify_int(i) == "q99999"
        if hit:
            hits = hits + 1
        if i % 1000 == 0:
            log = log + json_stringify_int(i % 7)
        i = i + 1
    print(total, hits, last, held.name, held.n, names[0], names[1], names[2], len(names))
    print(len(log), log[4], log[5], log[10])
    return 0
