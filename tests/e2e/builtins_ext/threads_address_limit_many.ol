# Under an address-space limit of 1,000 MiB, 150 threads of the machine or
# the interpreter are alive at once (a native program's threads take the
# system's default stack, 8 MiB, so fewer fit there): each waits on a
# channel until all have been spawned, then returns twice its number.
# address space: 1000 MiB
# engines: vm interp
#> sum 22350

fn work(packed: Int) -> Int:
    let gate = packed / 1000
    channel_recv_int(gate)
    return (packed % 1000) * 2

fn main():
    let n = 150
    let gate = channel_new()
    let ids = array_new(n, 0)
    for k in range(n):
        ids[k] = thread_spawn("work", gate * 1000 + k)
    for k in range(n):
        channel_send_int(gate, 1)
    let sum = 0
    for k in range(n):
        sum = sum + thread_join(ids[k])
    print("sum", sum)
