# A thread function named by a computed text cannot be followed by the
# native check (which globals it reads, which parameters it takes): the
# native build refuses it. On the machine the thread reads a global it does
# not see and fails.
#! Thread error in 'worker': VM runtime error: Undefined global variable 'limit'
#> -1
# differs: wording
#i! Thread error in 'worker': Undefined variable 'limit'
#i> -1
#n! Native compile error: 19:22: 'thread_spawn' of a function not named by a text literal cannot be compiled natively
# native exit: 1

let limit = 5

fn worker(n: Int) -> Int:
    return n + limit

let name = "work" + "er"
let t = thread_spawn(name, 1)
print(thread_join(t))
