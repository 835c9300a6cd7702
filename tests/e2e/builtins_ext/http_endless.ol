# A response that never ends is cut off at the client's size ceiling and
# gives the failure result, the empty text, instead of filling memory.
# server: {python} peers.py http {port}
# command: run {file} {port}
#> endless: ''

fn main() -> Int:
    let args = os_get_args()
    let base = "http://127.0.0.1:" + args[len(args) - 1]
    print("endless: '" + net_http_get(base + "/endless") + "'")
    return 0
