# A thread function that takes an Int, started without one: the machine
# fails the thread, native code would pass 0. The native build refuses it.
#! Thread error in 'worker': VM runtime error: Cannot multiply 'Unit' and 'Int'
#> -1
# differs: threads
#i> 0
#n! Native compile error: 13:9: 'thread_spawn' of 'worker' without the argument it takes cannot be compiled natively
# native exit: 1

fn worker(n: Int) -> Int:
    return n * 2

let t = thread_spawn("worker")
print(thread_join(t))
