# TCP on loopback with the program as its own peer: a listener, a client
# connected to it and the accepted stream, all in one machine. Handles count
# from 1 and are taken only by sockets that open; a handle of the wrong kind
# fails without touching its socket.
# command: run {file} {port} {port2}
# differs: native-runtime
#n> handles: listener 3, refused -1, client 4, accepted 5
#n> sent 5 received hello
#n> reply: 5 world
#n> wrong kinds: -1 '' -1 -1 -1
#n> one byte at a time: h|i|!
#n> a split character: true true
#n> large: first receive at most 65536: true, total 70000
#n> peer closed: ''
#n> closed handle: -1 '' -1
#n> bad ports: -1 -1 -1 -1
#n> next handle: 3
#> handles: listener 1, refused -1, client 2, accepted 3
#> sent 5 received hello
#> reply: 5 world
#> wrong kinds: -1 '' -1 -1 -1
#> one byte at a time: h|i|!
#> a split character: true true
#> large: first receive at most 65536: true, total 70000
#> peer closed: ''
#> closed handle: -1 '' -1
#> bad ports: -1 -1 -1 -1
#> next handle: 5

include "std:string"

fn quoted(s: String) -> String:
    return "'" + s + "'"

fn text_of_int(n: Int) -> String:
    return json_stringify_int(n)

fn main() -> Int:
    let args = os_get_args()
    let port = json_get_int(args[len(args) - 2], "")
    let closed_port = json_get_int(args[len(args) - 1], "")

    let listener = net_tcp_listen(port)
    let refused = net_tcp_connect("127.0.0.1", closed_port)
    let client = net_tcp_connect("127.0.0.1", port)
    let server = net_tcp_accept(listener)
    print("handles: listener " + text_of_int(listener) + ", refused " + text_of_int(refused) + ", client " + text_of_int(client) + ", accepted " + text_of_int(server))

    print("sent", net_send(client, "hello"), "received", net_recv(server, 100))
    print("reply:", net_send(server, "world"), net_recv(client, 4096))

    let udp = net_udp_bind(0)
    print("wrong kinds:", net_send(listener, "x"), quoted(net_recv(listener, 10)), net_tcp_accept(client), net_udp_send_to(client, "127.0.0.1", port, "x"), net_send(udp, "x"))
    net_close(udp)

    # The maximum is clamped to 1..65536.
    net_send(client, "hi!")
    let a = net_recv(server, 0)
    let b = net_recv(server, -5)
    let c = net_recv(server, 1)
    print("one byte at a time: " + a + "|" + b + "|" + c)

    # é is two bytes: received one at a time, each is an invalid sequence.
    net_send(client, "é")
    let first = net_recv(server, 1)
    let second = net_recv(server, 1)
    print("a split character:", first == "�", second == "�")

    # One receive gives at most 65536 bytes, and only what has arrived.
    let big = repeat_str("0123456789", 7000)
    let sent = net_send(client, big)
    let part = net_recv(server, 100000)
    let total = len(part)
    let first_fits = total <= 65536
    while total < sent:
        total = total + len(net_recv(server, 100000))
    print("large: first receive at most 65536: " + json_stringify_bool(first_fits) + ", total " + text_of_int(total))

    net_close(client)
    print("peer closed:", quoted(net_recv(server, 10)))
    net_close(client)
    net_close(-1)
    net_close(999)
    print("closed handle:", net_send(client, "x"), quoted(net_recv(client, 10)), net_tcp_accept(client))

    net_close(server)
    net_close(listener)
    print("bad ports:", net_tcp_listen(70000), net_tcp_listen(-1), net_tcp_connect("127.0.0.1", 70000), net_udp_bind(65536))
    # The UDP socket above took handle 4; failures took none.
    print("next handle:", net_tcp_listen(port))
    return 0
