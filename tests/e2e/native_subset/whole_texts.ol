# Texts keep every byte whatever their length or content: a 1,400-byte text
# thrown or given to panic and caught, one holding a NUL byte caught, and
# both sent through a channel, arrive whole.
#> 1400 true
#> 1407 true
#> 3 true
#> 1400 true 3 true

fn grow(n: Int) -> String:
    let s = ""
    let i = 0
    while i < n:
        s = s + "abcdefghij"
        i = i + 1
    return s

let long = grow(140)
let nul = json_get_str("{\"a\": \"x\\u0000y\"}", "a")
try:
    throw long
catch e:
    print(len(e), e == long)
try:
    panic(long)
catch e:
    print(len(e), e == "Panic: " + long)
try:
    throw nul
catch e:
    print(len(e), e == nul)
let c = channel_new()
channel_send_string(c, long)
channel_send_string(c, nul)
let first = channel_recv_string(c)
let second = channel_recv_string(c)
print(len(first), first == long, len(second), second == nul)
