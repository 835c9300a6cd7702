# Channels between machines: messages of the three kinds in sending order,
# a receive that takes a message of another kind loses it, and a closed
# channel refuses sends but still delivers what was queued.
#n! Native compile error: 59:23: in function 'main': the result of 'channel_close' is not available in native code
# native exit: 1
#> sent: true true true
#> received: 1 true hello
#> mismatched: '' '' 'x'
#> closing: true false
#> after close: false 7 8 0 false ''
#> unknown: 0 false '' false false
#> below one: false 0 false
#> from threads: 2550 100
#> ping-pong: 11
#> receivers woken by close: 0 0 0

fn quoted(s: String) -> String:
    return "'" + s + "'"

# Sends 1..n on the channel whose id is n's thousands.
fn producer(packed: Int) -> Int:
    let ch = packed / 1000
    let n = packed % 1000
    let i = 1
    while i <= n:
        channel_send_int(ch, i)
        i = i + 1
    return n

# Answers every ping (on channel id) with ping + 1 (on channel id + 1) until 0.
fn ponger(ch: Int) -> Int:
    let count = 0
    let v = channel_recv_int(ch)
    while v != 0:
        channel_send_int(ch + 1, v + 1)
        count = count + 1
        v = channel_recv_int(ch)
    return count

# Blocks on an empty channel until it is closed.
fn waiter(ch: Int) -> Int:
    return channel_recv_int(ch)

fn main() -> Int:
    let ch = channel_new()
    print("sent:", channel_send_int(ch, 1), channel_send_bool(ch, true), channel_send_string(ch, "hello"))
    print("received:", channel_recv_int(ch), channel_recv_bool(ch), channel_recv_string(ch))

    channel_send_int(ch, 1)
    channel_send_bool(ch, true)
    channel_send_string(ch, "x")
    let a = channel_recv_string(ch)
    let b = channel_recv_string(ch)
    let c = channel_recv_string(ch)
    print("mismatched:", quoted(a), quoted(b), quoted(c))

    channel_send_int(ch, 7)
    channel_send_int(ch, 8)
    print("closing:", channel_close(ch), channel_close(ch))
    print("after close:", channel_send_int(ch, 9), channel_recv_int(ch), channel_recv_int(ch), channel_recv_int(ch), channel_recv_bool(ch), quoted(channel_recv_string(ch)))

    print("unknown:", channel_recv_int(999), channel_recv_bool(999), quoted(channel_recv_string(999)), channel_send_bool(999, true), channel_close(999))
    print("below one:", channel_send_int(-3, 1), channel_recv_int(0), channel_close(-7))

    # Two producers on one channel: every number arrives once.
    let shared = channel_new()
    let p1 = thread_spawn("producer", shared * 1000 + 50)
    let p2 = thread_spawn("producer", shared * 1000 + 50)
    let sum = 0
    let count = 0
    while count < 100:
        sum = sum + channel_recv_int(shared)
        count = count + 1
    thread_join(p1)
    thread_join(p2)
    print("from threads:", sum, count)

    let ping = channel_new()
    let pong = channel_new()
    let t = thread_spawn("ponger", ping)
    let v = 1
    let rounds = 0
    while rounds < 5:
        channel_send_int(ping, v)
        v = channel_recv_int(pong) + 1
        rounds = rounds + 1
    channel_send_int(ping, 0)
    thread_join(t)
    print("ping-pong:", v)

    let quiet = channel_new()
    let w1 = thread_spawn("waiter", quiet)
    let w2 = thread_spawn("waiter", quiet)
    let w3 = thread_spawn("waiter", quiet)
    time_sleep_ms(50)
    channel_close(quiet)
    print("receivers woken by close:", thread_join(w1), thread_join(w2), thread_join(w3))
    return 0
