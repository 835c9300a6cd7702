# Plain HTTP GET against Python's own http.server on loopback, serving this
# folder: the body comes back whether or not the URL starts with "http://";
# a server that cannot be reached, or a URL holding a line break, gives "".
# server: {python} -m http.server {port} --bind 127.0.0.1
# command: run {file} {port} {port2}
#> Hello from a file served over HTTP.
#> without scheme: true
#> not found page mentions 404: true
#> unreachable: ''
#> line break refused: ''

fn quoted(s: String) -> String:
    return "'" + s + "'"

fn main() -> Int:
    let args = os_get_args()
    let port = args[len(args) - 2]
    let closed_port = args[len(args) - 1]
    let body = net_http_get("http://127.0.0.1:" + port + "/hello.txt")
    print(str_trim(body))
    print("without scheme:", net_http_get("127.0.0.1:" + port + "/hello.txt") == body)
    print("not found page mentions 404:", str_contains(net_http_get("http://127.0.0.1:" + port + "/no-such-file"), "404"))
    print("unreachable:", quoted(net_http_get("http://127.0.0.1:" + closed_port + "/hello.txt")))
    print("line break refused:", quoted(net_http_get("http://127.0.0.1:" + port + "/hello.txt\r\nX-Injected: 1")))
    return 0
