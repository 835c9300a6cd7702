# 100,000 short-lived channels: each carries one message, is closed and
# drained.
# A closed, drained channel gives its queue back, and a new one
# starts small.
# native address space: 300 MiB

fn main():
    let i = 0
    let sum = 0
    while i < 100000:
        let c = channel_new()
        channel_send_int(c, i)
        channel_close(c)
        sum = sum + channel_recv_int(c)
        i = i + 1
    print(sum)

#> 4999950000
