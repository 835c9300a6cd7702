# A command started with os_exec holds none of the program's sockets: a
# child that outlives their close (a sleep left running in the background)
# neither keeps the peer from seeing the end of the stream nor keeps the
# port from being listened on again.
# command: run {file} {port}
# platform: linux
#> connected true true
#> child started 0
#> peer saw the close at once: true ''
#> listened again: true
#> accepted again: true

include "std:string"

fn main() -> Int:
    let args = os_get_args()
    let port = json_get_int(args[len(args) - 1], "")
    let listener = net_tcp_listen(port)
    let client = net_tcp_connect("127.0.0.1", port)
    let accepted = net_tcp_accept(listener)
    print("connected", client >= 0, accepted >= 0)
    print("child started", os_exec("sleep 3 </dev/null >/dev/null 2>&1 &"))

    # The end of the stream reaches the peer at once, not when the child ends.
    net_close(accepted)
    let before = time_now_ms()
    let got = net_recv(client, 10)
    print("peer saw the close at once:", time_now_ms() - before < 2000, "'" + got + "'")
    net_close(client)

    # The port is free again for a new listener.
    net_close(listener)
    let again = net_tcp_listen(port)
    print("listened again:", again >= 0)
    let second = net_tcp_connect("127.0.0.1", port)
    let served = net_tcp_accept(again)
    print("accepted again:", second >= 0 and served >= 0)
    net_close(second)
    net_close(served)
    net_close(again)
    return 0
