# HTTP against a scripted loopback server: the request texts, POST bodies
# with their length in bytes, chunked bodies
# (decoded on raw bytes, so a character split across chunks survives), bare
# line feeds, a response without a blank line, an error status and a server
# that hangs up without answering.
# server: {python} peers.py http {port}
# command: run {file} {port}
#> GET /head?x=1 HTTP/1.1|Host: 127.0.0.1|User-Agent: Orlith/0.1|Connection: close
#> POST /echo type=text/plain length=11 body=hello=world
#> POST /echo type=application/json length=0 body=
#> POST /echo type=application/json length=2 body=é
#> chunked: hello world
#> split character: café!
#> chunk extensions ignored: hello world
#> header without a blank after the colon is not decoded: true
#> bare line feeds: body after bare line feeds
#> no blank line: no blank line at all
#> error status: gone
#> hung up: ''
#> line break in the content type refused: ''

fn quoted(s: String) -> String:
    return "'" + s + "'"

fn main() -> Int:
    let args = os_get_args()
    let base = "http://127.0.0.1:" + args[len(args) - 1]
    print(net_http_get(base + "/head?x=1"))
    print(net_http_post(base + "/echo", "hello=world", "text/plain"))
    print(net_http_post(base + "/echo", "", "application/json"))
    print(net_http_post(base + "/echo", "é", "application/json"))
    print("chunked:", net_http_get(base + "/chunked"))
    print("split character:", net_http_get(base + "/chunked-utf8"))
    print("chunk extensions ignored:", net_http_get(base + "/chunked-ext"))
    print("header without a blank after the colon is not decoded:", str_starts_with(net_http_get(base + "/chunked-nospace"), "5\r\nhello"))
    print("bare line feeds:", net_http_get(base + "/lf"))
    print("no blank line:", net_http_get(base + "/nohead"))
    print("error status:", net_http_get(base + "/missing"))
    print("hung up:", quoted(net_http_get(base + "/close")))
    print("line break in the content type refused:", quoted(net_http_post(base + "/echo", "x", "text/plain\r\nX-Injected: 1")))
    return 0
