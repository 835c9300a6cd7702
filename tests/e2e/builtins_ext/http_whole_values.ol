# HTTP GET keeps every byte of a body (a NUL among them) and sends a path of
# any length whole. The port comes from the environment, which a native
# build passes on too.
# server: {python} peers.py http {port}
# env: HTTP_PORT={port}
#> nul: 8 true 4
#> path of 1506 bytes
#> path of 5006 bytes
include "std:string"

fn main() -> Int:
    let base = "http://127.0.0.1:" + os_get_env("HTTP_PORT")
    let body = net_http_get(base + "/nul")
    print("nul:", len(body), str_ends_with(body, "def\n"), str_index_of(body, "def"))
    print(net_http_get(base + "/long/" + repeat_str("p", 1500)))
    print(net_http_get(base + "/long/" + repeat_str("q", 5000)))
    return 0
