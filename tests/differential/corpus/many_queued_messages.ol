fn cq_fill(ch: Int) -> Int:
    let sent = 0
    let i = 0
    while i < 257:
        if channel_send_int(ch, i):
            sent = sent + 1
        i = i + 1
    return sent

fn cq_drain(ch: Int, n: Int) -> Int:
    let got = 0
    let i = 0
    while i < n:
        got = got + channel_recv_int(ch)
        i = i + 1
    return got

let cq_ch = channel_new()
let cq_sent = thread_join(thread_spawn("cq_fill", cq_ch))
channel_close(cq_ch)
print("cq sent", cq_sent, "got", cq_drain(cq_ch, 258))
