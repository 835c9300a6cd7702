# Missing or mistyped arguments of the network built-ins take their
# defaults: handle -1 (no socket), port 0 for a UDP bind (any free port),
# a maximum of 4096 bytes, the empty text. Nothing fails.
# command: run {file} {port}
#n! Native compile error: 31:19: in function 'main': a value of type String where Any (an Int in native code) is declared cannot be compiled natively
# native exit: 1
#> handle defaults: -1 '' (, , -1) -1
#> udp bind on any port: 1
#> default maximum 4096: true, total 5000
#> a host that is not a String is 127.0.0.1: true
#> empty texts: '' ''

extern fn net_recv(handle: Int) -> String
extern fn net_udp_recv_from() -> (String, String, Int)
extern fn net_udp_send_to() -> Int
extern fn net_udp_bind() -> Int
extern fn net_close() -> Unit
extern fn net_url_encode() -> String
extern fn net_url_decode() -> String

include "std:string"

fn quoted(s: String) -> String:
    return "'" + s + "'"

fn main() -> Int:
    let args = os_get_args()
    let port = json_get_int(args[len(args) - 1], "")
    let any = {}
    any["host"] = 1
    any["text"] = "1"
    net_close()
    print("handle defaults:", net_send(map_get(any, "text"), "x"), quoted(net_recv(-1)), net_udp_recv_from(), net_udp_send_to())
    print("udp bind on any port:", net_udp_bind())

    let listener = net_tcp_listen(port)
    let client = net_tcp_connect("127.0.0.1", port)
    let server = net_tcp_accept(listener)
    net_send(client, repeat_str("x", 5000))
    let total = 0
    let reads = 0
    let within = true
    while total < 5000:
        let n = len(net_recv(server))
        within = within and n <= 4096
        total = total + n
        reads = reads + 1
    print("default maximum 4096: " + json_stringify_bool(within and reads >= 2) + ", total " + json_stringify_int(total))

    print("a host that is not a String is 127.0.0.1:", net_tcp_connect(map_get(any, "host"), port) > 0)
    print("empty texts:", quoted(net_url_encode()), quoted(net_url_decode()))
    return 0
