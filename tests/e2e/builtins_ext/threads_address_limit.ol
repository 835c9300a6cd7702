# Under an address-space limit of 1,000 MiB (a container's), 40 threads are
# alive at once: each waits on a channel until all have been spawned, then
# returns twice its number, and the joins add up to the whole sum.
# address space: 1000 MiB
#> sum 1560

fn work(packed: Int) -> Int:
    let gate = packed / 1000
    channel_recv_int(gate)
    return (packed % 1000) * 2

fn main():
    let n = 40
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
