# UDP on loopback: a datagram between two sockets of the program, the
# sender's address and port in the received tuple, an echo from a peer
# process, the failure tuple for handles of the wrong kind, and a receive
# on which nothing arrives (about five seconds).
# server: {python} peers.py udp-echo {port}
# command: run {file} {port} {port2}
#n! Native compile error: 27:15: in function 'main': a tuple cannot be compiled natively
# native exit: 1
#> bound: 1 2
#> sent 4, got ping from 127.0.0.1, sender port matches: true
#> echo: echo:hello udp from 127.0.0.1 true
#> truncated or failed, never more than asked: true
#> wrong kinds: -1 (, , -1) (, , -1)
#> bad addresses: -1 -1
#> nothing arrived: (, , -1)

fn main() -> Int:
    let args = os_get_args()
    let peer_port = json_get_int(args[len(args) - 2], "")
    let my_port = json_get_int(args[len(args) - 1], "")

    let receiver = net_udp_bind(my_port)
    let sender = net_udp_bind(0)
    print("bound:", receiver, sender)

    let n = net_udp_send_to(sender, "127.0.0.1", my_port, "ping")
    let got = net_udp_recv_from(receiver, 100)
    # The sender learns its own port from the echo of its port back to it.
    net_udp_send_to(receiver, got.1, got.2, "back")
    let back = net_udp_recv_from(sender, 100)
    print("sent " + json_stringify_int(n) + ", got " + got.0 + " from " + got.1 + ", sender port matches:", back.2 == my_port and got.2 > 0)

    net_udp_send_to(sender, "127.0.0.1", peer_port, "hello udp")
    let echo = net_udp_recv_from(sender, 4096)
    print("echo:", echo.0, "from", echo.1, echo.2 == peer_port)

    net_udp_send_to(sender, "127.0.0.1", my_port, "a longer datagram")
    let short = net_udp_recv_from(receiver, 3)
    print("truncated or failed, never more than asked:", len(short.0) <= 3)

    let listener = net_tcp_listen(0)
    print("wrong kinds:", net_udp_send_to(listener, "127.0.0.1", my_port, "x"), net_udp_recv_from(listener, 10), net_udp_recv_from(99, 10))
    print("bad addresses:", net_udp_send_to(sender, "127.0.0.1", 70000, "x"), net_udp_send_to(sender, "127.0.0.1", -1, "x"))

    print("nothing arrived:", net_udp_recv_from(receiver, 10))
    return 0
