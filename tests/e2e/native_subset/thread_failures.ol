# A thread whose function fails (a panic, an index out of range, a throw,
# the call-depth limit) reports the failure on standard error, joins as -1,
# and the program goes on, also when the spawn and join are inside a try.
# A function's name of any length starts its thread.
#> panic: -1
#> index: -1
#> throw: -1
#> depth: -1
#> in a try: -1
#> still running: 42
#> caught in the thread: 6
#> long name: -1
#! Thread error in 'panics': VM runtime error: Panic: boom
#! Thread error in 'reads_past_end': VM runtime error: Index 5 out of bounds (len 2)
#! Thread error in 'throws': VM runtime error: thrown in a thread
#! Thread error in 'recurses': VM runtime error: Call stack overflow (max depth 1024 frames)
#! Thread error in 'panics': VM runtime error: Panic: boom
#! Thread error in 'a_thread_function_whose_name_is_longer_than_sixty_three_bytes_fails': VM runtime error: Panic: a long name
# differs: wording
#i> panic: -1
#i> index: -1
#i> throw: -1
#i> depth: -1
#i> in a try: -1
#i> still running: 42
#i> caught in the thread: 6
#i> long name: -1
#i! Thread error in 'panics': Panic: boom
#i! Thread error in 'reads_past_end': Index 5 out of bounds for array of length 2
#i! Thread error in 'throws': thrown in a thread
#i! Thread error in 'recurses': Call stack overflow (max depth 1024 frames)
#i! Thread error in 'panics': Panic: boom
#i! Thread error in 'a_thread_function_whose_name_is_longer_than_sixty_three_bytes_fails': Panic: a long name

fn panics(k: Int) -> Int:
    panic("boom")
    return 1

fn reads_past_end(k: Int) -> Int:
    let xs = [1, 2]
    return xs[k]

fn throws(k: Int):
    throw "thrown in a thread"

fn recurses(n: Int) -> Int:
    return recurses(n + 1) + 1

fn a_thread_function_whose_name_is_longer_than_sixty_three_bytes_fails(k: Int) -> Int:
    panic("a long name")
    return k

fn doubles(k: Int) -> Int:
    return k * 2

fn catches(k: Int) -> Int:
    try:
        throw "inside"
    catch e:
        return len(e)
    return 0

print("panic:", thread_join(thread_spawn("panics", 1)))
print("index:", thread_join(thread_spawn("reads_past_end", 5)))
print("throw:", thread_join(thread_spawn("throws", 1)))
print("depth:", thread_join(thread_spawn("recurses", 0)))
try:
    let t = thread_spawn("panics", 1)
    print("in a try:", thread_join(t))
catch e:
    print("the try caught", e)
print("still running:", thread_join(thread_spawn("doubles", 21)))
print("caught in the thread:", thread_join(thread_spawn("catches", 1)))
print("long name:", thread_join(thread_spawn("a_thread_function_whose_name_is_longer_than_sixty_three_bytes_fails", 1)))
