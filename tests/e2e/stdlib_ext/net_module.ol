# std:net: TCP, UDP and HTTP wrappers. The HTTP peer is a thread of the
# program that answers one request at a time with the request's body (or
# its request line), so every exchange stays on loopback.
# command: run {file} {port} {port2}
#n! Native compile error: std:net:41:58: in function 'UdpSocket_recv_from': a tuple cannot be compiled natively
# native exit: 1
#> tcp: sent 4, server got ping, client got pong
#> udp: 5 hello 127.0.0.1
#> get: 200 GET /status?q=1 HTTP/1.1
#> post: 200 name=Zo%C3%AB
#> failed request: 400 ''
#> url: a%20b%2Fc a b/c

include "std:net"
include "std:thread"

# Serves `count` HTTP requests on the port, each answered with its body, or
# with its request line when it has no body.
fn http_peer(packed: Int) -> Int:
    let port = packed / 1000
    let ready = Channel(packed % 1000)
    let server = tcp_listen(port)
    send_bool(ready, server.server_fd > 0)
    let served = 0
    while served < 2:
        let conn = server.accept()
        let request = conn.recv(65536)
        let parts = str_split(request, "\r\n\r\n")
        let answer = parts[1]
        if answer == "":
            answer = str_split(request, "\r\n")[0]
        conn.send("HTTP/1.1 200 OK\r\nContent-Length: " + json_stringify_int(len(answer)) + "\r\n\r\n" + answer)
        conn.close()
        served = served + 1
    server.close()
    return served

fn main() -> Int:
    let args = os_get_args()
    let port = json_get_int(args[len(args) - 2], "")
    let closed_port = json_get_int(args[len(args) - 1], "")

    let server = tcp_listen(port)
    let client = tcp_connect("127.0.0.1", port)
    let conn = server.accept()
    let sent = client.send("ping")
    let got = conn.recv(100)
    conn.send("pong")
    print("tcp: sent " + json_stringify_int(sent) + ", server got " + got + ", client got " + client.recv(100))
    client.close()
    conn.close()
    server.close()

    let a = udp_bind(port)
    let b = udp_bind(0)
    let n = b.send_to("127.0.0.1", port, "hello")
    let d = a.recv_from(100)
    print("udp:", n, d.0, d.1)
    a.close()
    b.close()

    let ready = new_channel()
    let peer = spawn("http_peer", port * 1000 + ready.id)
    if not recv_bool(ready):
        print("the peer could not listen")
        return 1
    let base = "http://127.0.0.1:" + json_stringify_int(port)
    let r = http_get(base + "/status?q=1")
    print("get:", r.status_code, r.body)
    let p = http_post(base + "/form", "name=" + url_encode("Zoë"), "application/x-www-form-urlencoded")
    print("post:", p.status_code, p.body)
    join(peer)
    let f = http_get("http://127.0.0.1:" + json_stringify_int(closed_port) + "/")
    print("failed request:", f.status_code, "'" + f.body + "'")
    print("url:", url_encode("a b/c"), url_decode("a+b%2Fc"))
    return 0
