# POST bodies with their content type, answered plainly and chunked (the
# answer cut after its first byte, inside a character), and texts carried
# through a query by net_url_encode: reserved, percent and multibyte
# characters come back as they were.
# server: {python} peers.py http {port}
# command: run {file} {port}
#> POST /echo type=application/x-www-form-urlencoded length=53 body=q=a%20b%26c%3Dd%2F%C3%A9&name=Zo%C3%AB%20%F0%9F%98%80
#> chunked echo: {"text": "héllo 😀"}
#> a character cut between chunks: é
#> nothing: ''
#> GET /head?q=a%20b%26c%3Dd%2F%C3%A9&name=Zo%C3%AB%20%F0%9F%98%80 HTTP/1.1|Host: 127.0.0.1|User-Agent: Orlith/0.1|Connection: close
#> round trips: 5 of 5

fn quoted(s: String) -> String:
    return "'" + s + "'"

fn main() -> Int:
    let args = os_get_args()
    let base = "http://127.0.0.1:" + args[len(args) - 1]
    let form = "q=" + net_url_encode("a b&c=d/é") + "&name=" + net_url_encode("Zoë 😀")
    print(net_http_post(base + "/echo", form, "application/x-www-form-urlencoded"))
    print("chunked echo:", net_http_post(base + "/echo-chunked", "{\"text\": \"héllo 😀\"}", "application/json"))
    print("a character cut between chunks:", net_http_post(base + "/echo-chunked", "é", "text/plain; charset=utf-8"))
    print("nothing:", quoted(net_http_post(base + "/echo-chunked", "", "text/plain")))
    print(net_http_get(base + "/head?" + form))
    let texts = ["a b&c=d/é", "100%+?#[]@!$'()*,;", "Zoë 😀 日本", "%41+%2B", ""]
    let same = 0
    for t in texts:
        if net_url_decode(net_url_encode(t)) == t:
            same = same + 1
    print("round trips:", same, "of", len(texts))
    return 0
