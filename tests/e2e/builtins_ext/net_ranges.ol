# Ports outside 0-65535 open nothing; a receive asks for at least one byte,
# and a character cut by it reads as U+FFFD; a socket of the wrong kind
# fails without being touched; brackets around an address are dropped.
# command: run {file} {port}
#> bad ports: -1 -1 -1 -1 -1 -1
#> opened: true true true true
#> bad datagram targets: -1 -1 -1
#> wrong kinds: -1 '' -1 -1 -1
#> sent: 4 0
#> one byte at a time: h true true !

fn quoted(s: String) -> String:
    return "'" + s + "'"

fn main() -> Int:
    let args = os_get_args()
    let port = json_get_int(args[len(args) - 1], "")
    print("bad ports:", net_tcp_listen(65536 + port), net_tcp_listen(-1), net_udp_bind(65536), net_udp_bind(-5), net_tcp_connect("127.0.0.1", 65536 + port), net_tcp_connect("127.0.0.1", -1))
    let listener = net_tcp_listen(port)
    let client = net_tcp_connect("[127.0.0.1]", port)
    let server = net_tcp_accept(listener)
    let udp = net_udp_bind(0)
    print("opened:", listener >= 0, client >= 0, server >= 0, udp >= 0)
    print("bad datagram targets:", net_udp_send_to(udp, "127.0.0.1", 65536 + port, "x"), net_udp_send_to(udp, "127.0.0.1", -1, "x"), net_udp_send_to(udp, "", port, "x"))
    print("wrong kinds:", net_udp_send_to(client, "127.0.0.1", port, "x"), quoted(net_recv(udp, 10)), net_send(udp, "x"), net_send(listener, "x"), net_tcp_accept(client))
    print("sent:", net_send(client, "hé!"), net_send(client, ""))
    let h = net_recv(server, 0)
    let first = net_recv(server, -1)
    let second = net_recv(server, 1)
    print("one byte at a time:", h, first == "�", second == "�", net_recv(server, 1))
    return 0
