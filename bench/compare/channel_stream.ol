# Channel stream: one thread sends 100,000 Ints on a channel and closes it
# while the main thread receives and sums them; the sender never waits, so
# the queue grows as far as the receiver falls behind.

fn producer(ch: Int) -> Int:
    let i = 1
    while i <= 100000:
        channel_send_int(ch, i)
        i = i + 1
    channel_close(ch)
    return i - 1

fn main() -> Int:
    let ch = channel_new()
    let t = thread_spawn("producer", ch)
    let sum = 0
    let count = 0
    let v = channel_recv_int(ch)
    while v != 0:
        sum = sum + v
        count = count + 1
        v = channel_recv_int(ch)
    print(count, sum, thread_join(t))
    return 0
