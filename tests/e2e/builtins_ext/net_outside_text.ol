# A host name holding a NUL byte names no host: a connection, a datagram or
# an HTTP request to it fails (-1, ''), even where the name up to the NUL is
# a listening host. A receive that ends inside a character gives U+FFFD for
# each byte of it that came, as for any byte that is not part of valid UTF-8,
# on every engine.
# server: {python} peers.py tcp-echo {port}
# command: run {file} {port} {port2}
#> listening: true
#> connect: -1 -1
#> datagram: -1 2
#> http: ''
#> split character: 3 3 true true !

fn main():
    let args = os_get_args()
    let echo_port = json_get_int(args[len(args) - 2], "")
    let own_port = json_get_int(args[len(args) - 1], "")
    let z = json_get_str("{\"a\": \"\\u0000\"}", "a")

    let listener = net_tcp_listen(own_port)
    print("listening:", listener > 0)
    print("connect:", net_tcp_connect("127.0.0.1" + z + "junk", own_port), net_tcp_connect("localhost" + z, own_port))
    let udp = net_udp_bind(0)
    print("datagram:", net_udp_send_to(udp, "127.0.0.1" + z + ".x", own_port, "hi"), net_udp_send_to(udp, "127.0.0.1", own_port, "hi"))
    print("http: '" + net_http_get("http://127.0.0.1" + z + "x:" + args[len(args) - 1] + "/") + "'")
    net_close(udp)
    net_close(listener)

    let s = net_tcp_connect("127.0.0.1", echo_port)
    net_send(s, "é!")
    let first = net_recv(s, 1)
    let second = net_recv(s, 1)
    let rest = net_recv(s, 10)
    print("split character:", len(first), len(second), first == "�", second == "�", rest)
    net_close(s)
