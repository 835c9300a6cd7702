# A thread does not see the program's globals on the machine; a native
# thread would. The native build names the thread function and the global.
#! Thread error in 'worker': VM runtime error: Undefined global variable 'limit'
#> -1
# differs: wording
#i! Thread error in 'worker': Undefined variable 'limit'
#i> -1
#n! Native compile error: 14:16: in function 'worker': the thread function 'worker' uses the global 'limit', which a thread does not see on the virtual machine, so this program cannot be compiled natively
# native exit: 1

let limit = 5

fn worker(n: Int) -> Int:
    return n + limit

let t = thread_spawn("worker", 1)
print(thread_join(t))
