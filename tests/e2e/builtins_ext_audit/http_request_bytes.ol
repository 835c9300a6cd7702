# The request a GET sends: a URL without a path asks for "/", the Host
# header names the host alone (never the port), a port written with a
# leading "+" is read as the number, and the path goes out as written.
# Chunk extensions after a size are ignored; the chunked header is found
# in any letter case.
# server: {python} http_peer.py {port}
# command: run {file} {port}
#> GET / HTTP/1.1|Host: localhost|User-Agent: Orlith/0.1|Connection: close
#> GET /a%20b?q=1#f HTTP/1.1|Host: 127.0.0.1|User-Agent: Orlith/0.1|Connection: close
#> extension: 'abcd'
#> capitals: abcde

fn quoted(s: String) -> String:
    return "'" + s + "'"

fn main() -> Int:
    let args = os_get_args()
    let port = args[len(args) - 1]
    print(net_http_get("localhost:" + port))
    print(net_http_get("http://127.0.0.1:+" + port + "/a%20b?q=1#f"))
    print("extension:", quoted(net_http_get("127.0.0.1:" + port + "/chunked-ext")))
    print("capitals:", net_http_get("http://127.0.0.1:" + port + "/chunked-upper"))
    return 0
