# Threads on the virtual machine: each runs one function of the program on a
# machine of its own, with the program's functions and struct constructors
# defined but no top-level statement run; the join gives its Int result.
#> worker(5) joined: 10, again: 0
#> helpers and structs: 49
#> thread got 4
#> thread got true
#> thread got seven
#> thread got ()
#> thread got ()
#> no parameters: 99 99, text result: 0
#> missing: -1
#> unknown ids: 0 0 0
#> panicking: -1
#> reading a top-level variable: -1
#> nested spawn: 42
#> 'thread_spawn' expects function name as String, got 'Int'
#> 'thread_spawn' expects function name as String, got 'Null'
#> 'thread_join' expects thread ID as Int, got 'String'
#! Thread error in 'missing': VM runtime error: Function 'missing' not found in bytecode program
#! Thread error in 'explode': VM runtime error: Panic: boom 3
#! Thread error in 'read_setting': VM runtime error: Undefined global variable 'setting'
# differs: threads
#n! Native compile error: 82:12: in function 'read_setting': the thread function 'read_setting' uses the global 'setting', which a thread does not see on the virtual machine, so this program cannot be compiled natively
# native exit: 1
#i> worker(5) joined: 10, again: 0
#i> helpers and structs: 49
#i> thread got 4
#i> thread got 0
#i> thread got 0
#i> thread got 0
#i> thread got 0
#i> no parameters: -1 -1, text result: 0
#i> missing: -1
#i> unknown ids: 0 0 0
#i> panicking: -1
#i> reading a top-level variable: -1
#i> nested spawn: -1
#i> 'thread_spawn' expects function name as String
#i> 'thread_spawn' expects function name as String
#i> 'thread_join' expects thread_id as Int
#i! Thread error in 'no_parameters': Function 'no_parameters' expects 0 arguments, but 1 were provided
#i! Thread error in 'no_parameters': Function 'no_parameters' expects 0 arguments, but 1 were provided
#i! Thread error in 'missing': Function 'missing' not found in global scope
#i! Thread error in 'explode': Panic: boom 3
#i! Thread error in 'read_setting': Undefined variable 'setting'
#i! Thread error in 'spawns_another': Cannot spawn thread: no active program context

struct Pair:
    a: Int
    b: Int

let setting = 5

fn worker(n: Int) -> Int:
    return n * 2

fn square(n: Int) -> Int:
    return n * n

fn uses_helpers(n: Int) -> Int:
    let p = Pair(square(n), n + 1)
    return p.a + p.b * 4

# Shows what reached the parameter: an Int, String or Bool argument as it
# was, anything else as Unit.
fn show_argument(x: Int) -> Int:
    print("thread got", x)
    return 0

fn no_parameters() -> Int:
    return 99

fn text_result(n: Int) -> String:
    return "not an Int"

fn explode(n: Int) -> Int:
    panic("boom " + json_stringify_int(n))
    return 0

fn read_setting(n: Int) -> Int:
    return setting + n

fn spawns_another(n: Int) -> Int:
    return thread_join(thread_spawn("worker", n))

fn failure(message: String):
    print(message)

fn main() -> Int:
    let t = thread_spawn("worker", 5)
    print("worker(5) joined: " + json_stringify_int(thread_join(t)) + ", again: " + json_stringify_int(thread_join(t)))
    print("helpers and structs:", thread_join(thread_spawn("uses_helpers", 5)))

    let any = {}
    any["float"] = 2.5
    any["text"] = "seven"
    any["flag"] = true
    any["int"] = 42
    any["null"] = null
    any["list"] = [1, 2]
    thread_join(thread_spawn("show_argument", 4))
    thread_join(thread_spawn("show_argument", map_get(any, "flag")))
    thread_join(thread_spawn("show_argument", map_get(any, "text")))
    thread_join(thread_spawn("show_argument", map_get(any, "float")))
    thread_join(thread_spawn("show_argument", map_get(any, "list")))
    print("no parameters: " + json_stringify_int(thread_join(thread_spawn("no_parameters", 1))) + " " + json_stringify_int(thread_join(thread_spawn("no_parameters"))) + ", text result: " + json_stringify_int(thread_join(thread_spawn("text_result", 1))))

    print("missing:", thread_join(thread_spawn("missing", 1)))
    print("unknown ids:", thread_join(0), thread_join(-4), thread_join(123456))
    print("panicking:", thread_join(thread_spawn("explode", 3)))
    print("reading a top-level variable:", thread_join(thread_spawn("read_setting", 1)))
    print("nested spawn:", thread_join(thread_spawn("spawns_another", 21)))

    try:
        thread_spawn(map_get(any, "int"), 1)
    catch e:
        failure(e)
    try:
        thread_spawn(map_get(any, "null"))
    catch e:
        failure(e)
    try:
        thread_join(map_get(any, "text"))
    catch e:
        failure(e)
    return 0
