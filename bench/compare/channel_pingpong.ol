# Channel ping-pong: 20,000 round trips of an Int between two threads over
# two channels, each trip a send, a wake-up and a receive on either side.

# Answers every ping (on channel ping) with ping + 1 (on channel ping + 1) until 0.
fn ponger(ping: Int) -> Int:
    let count = 0
    let v = channel_recv_int(ping)
    while v != 0:
        channel_send_int(ping + 1, v + 1)
        count = count + 1
        v = channel_recv_int(ping)
    return count

fn main() -> Int:
    let ping = channel_new()
    let pong = channel_new()
    let t = thread_spawn("ponger", ping)
    let v = 1
    let rounds = 0
    while rounds < 20000:
        channel_send_int(ping, v)
        v = channel_recv_int(pong) + 1
        rounds = rounds + 1
    channel_send_int(ping, 0)
    print(v, thread_join(t))
    return 0
