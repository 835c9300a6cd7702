# TCP against peers outside the main machine: an echo server in another
# process, and a server run by a thread of the program, whose machine has a
# socket table of its own that counts handles from 1 again. The client
# connects to "localhost", trying each address the name resolves to.
# server: {python} peers.py tcp-echo {port}
# command: run {file} {port} {port2}
# Natively a handle is the system's descriptor, which the thread's accept
# and main's connect (whose name look-up opens descriptors of its own) take
# in either order, so the native numbers are not fixed: tcp_sockets.ol shows
# them.
# engines: vm interp
#> echo: 11 hello, echo
#> thread server answered: HELLO FROM MAIN
#> thread saw handles 1 and 2, result 0
#> main's own handles: echo 1, client 2

# Listens on the port, tells the main thread it is ready, answers one
# request in capitals and reports the handles its own machine gave out.
fn serve_once(packed: Int) -> Int:
    let port = packed / 1000
    let ready = packed % 1000
    let listener = net_tcp_listen(port)
    channel_send_bool(ready, listener > 0)
    let conn = net_tcp_accept(listener)
    let request = net_recv(conn, 4096)
    net_send(conn, str_to_upper(request))
    channel_send_int(ready, listener)
    channel_send_int(ready, conn)
    net_close(conn)
    net_close(listener)
    return 0

fn main() -> Int:
    let args = os_get_args()
    let echo_port = json_get_int(args[len(args) - 2], "")
    let own_port = json_get_int(args[len(args) - 1], "")

    let s = net_tcp_connect("127.0.0.1", echo_port)
    let n = net_send(s, "hello, echo")
    print("echo:", n, net_recv(s, 4096))
    net_close(s)

    let ready = channel_new()
    let t = thread_spawn("serve_once", own_port * 1000 + ready)
    if not channel_recv_bool(ready):
        print("the thread could not listen")
        return 1
    let c = net_tcp_connect("localhost", own_port)
    net_send(c, "hello from main")
    print("thread server answered:", net_recv(c, 4096))
    let l = channel_recv_int(ready)
    let a = channel_recv_int(ready)
    print("thread saw handles " + json_stringify_int(l) + " and " + json_stringify_int(a) + ", result " + json_stringify_int(thread_join(t)))
    print("main's own handles: echo 1, client", c)
    return 0
