# 64 threads at once: 32 producers put 100,000 distinct numbers on one
# channel while 32 relays move them to a second channel; the main thread
# takes them all and checks that none is lost or duplicated.
#n! Native compile error: 34:9: in function 'main': 'push' is not available in native code; make the list at its full length with array_new(count, value) and store each element with xs[i] = value
# native exit: 1
#> received 100000, duplicates 0, missing 0
#> producers sent 100000, relays moved 100000

fn producer(packed: Int) -> Int:
    let work = packed / 100
    let index = packed % 100
    let k = 0
    while k < 3125:
        channel_send_int(work, index * 3125 + k)
        k = k + 1
    return k

# Moves numbers from the work channel to the next channel until it gets -1.
fn relay(work: Int) -> Int:
    let moved = 0
    let v = channel_recv_int(work)
    while v != -1:
        channel_send_int(work + 1, v)
        moved = moved + 1
        v = channel_recv_int(work)
    return moved

fn main() -> Int:
    let work = channel_new()
    let results = channel_new()
    let producers = []
    let relays = []
    for i in range(32):
        push(producers, thread_spawn("producer", work * 100 + i))
        push(relays, thread_spawn("relay", work))

    let seen = array_new(100000, false)
    let duplicates = 0
    let count = 0
    while count < 100000:
        let v = channel_recv_int(results)
        if seen[v]:
            duplicates = duplicates + 1
        seen[v] = true
        count = count + 1
    let missing = 0
    for flag in seen:
        if not flag:
            missing = missing + 1
    print("received " + json_stringify_int(count) + ", duplicates " + json_stringify_int(duplicates) + ", missing " + json_stringify_int(missing))

    for i in range(32):
        channel_send_int(work, -1)
    let sent = 0
    let moved = 0
    for t in producers:
        sent = sent + thread_join(t)
    for t in relays:
        moved = moved + thread_join(t)
    print("producers sent " + json_stringify_int(sent) + ", relays moved " + json_stringify_int(moved))
    return 0
