# 300,000 short-lived channels, each carrying a message or two, closed and
# drained (some closed while empty, some drained after the close), beside a
# few that stay open with a message waiting. A closed, drained channel gives
# its memory back on every engine; its id still answers as closed.
# address space: 150 MiB

fn main():
    let kept = channel_new()
    channel_send_string(kept, "still here")
    let i = 0
    let sum = 0
    let last = 0
    while i < 300000:
        let c = channel_new()
        if i % 3 == 0:
            channel_close(c)
            if channel_send_int(c, i):
                sum = sum - 1
        else:
            channel_send_int(c, i)
            channel_send_string(c, "x")
            channel_close(c)
            sum = sum + channel_recv_int(c)
            sum = sum + len(channel_recv_string(c))
        last = c
        i = i + 1
    print(sum)
    print(channel_send_int(last, 1), channel_recv_int(last), channel_recv_string(last) == "", channel_recv_bool(last))
    print(channel_recv_string(kept))

#> 30000200000
#> false 0 true false
#> still here
