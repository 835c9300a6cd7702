# A connection that takes a second to be made (the peer's queue is full, so
# its first SYN is dropped) while the main thread makes texts: natively the
# collector stops the threads by signals while it marks, and a connect cut
# short by one still completes.
# server: {python} peers.py slow-accept {port} {port2}
# command: run {file} {port} {port2}
#> peer: ok
#> connect: true

fn connect_slowly(port: Int) -> Int:
    if net_tcp_connect("127.0.0.1", port) >= 0:
        return 1
    return 0

fn main() -> Int:
    let args = os_get_args()
    let control = net_tcp_connect("127.0.0.1", json_get_int(args[len(args) - 2], ""))
    net_send(control, "go")
    print("peer:", net_recv(control, 16))
    let t = thread_spawn("connect_slowly", json_get_int(args[len(args) - 1], ""))
    let start = time_now_ms()
    let text = ""
    while time_now_ms() - start < 1500:
        let i = 0
        while i < 10000:
            text = "t" + json_stringify_int(i)
            i = i + 1
    print("connect:", thread_join(t) == 1)
    return 0
