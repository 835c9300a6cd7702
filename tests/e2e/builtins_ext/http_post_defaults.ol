# net_http_post without a content type sends "application/json", with an
# empty body too.
# server: {python} peers.py http {port}
# command: run {file} {port}
#n! Native compile error: 10:1: the extern function 'net_http_post' is named like a built-in, so this program cannot be compiled natively
# native exit: 1
#> POST /echo type=application/json length=7 body={"a":1}
#> POST /echo type=application/json length=0 body=

extern fn net_http_post(url: String, body: String) -> String

fn main() -> Int:
    let args = os_get_args()
    let url = "http://127.0.0.1:" + args[len(args) - 1] + "/echo"
    print(net_http_post(url, "{\"a\":1}"))
    print(net_http_post(url, ""))
    return 0
