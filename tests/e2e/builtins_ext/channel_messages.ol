# The checked thread and channel built-ins fail with fixed messages naming
# the offending argument's type, which a try block catches like any failure;
# the checks come before anything is sent, received or closed.
#> 'channel_send_int' expects channel ID as Int, got 'Float'
#> 'channel_send_int' expects value as Int, got 'Bool'
#> 'channel_send_bool' expects channel ID as Int, got 'Map'
#> 'channel_send_bool' expects value as Bool, got 'Int'
#> 'channel_send_string' expects channel ID as Int, got 'Null'
#> 'channel_send_string' expects value as String, got 'Array'
#> 'channel_recv_int' expects channel ID as Int, got 'String'
#> 'channel_recv_bool' expects channel ID as Int, got 'Tuple'
#> 'channel_recv_string' expects channel ID as Int, got 'Bool'
#> 'channel_close' expects channel ID as Int, got 'Float'
#> nothing was queued: true, still open: true
# differs: threads
#n! Native compile error: 36:20: in function 'main': a value of type Float where Any (an Int in native code) is declared cannot be compiled natively
# native exit: 1
#i> 'channel_send_int' expects chan id
#i> 'channel_send_int' expects int value
#i> 'channel_send_bool' expects chan id
#i> 'channel_send_bool' expects bool value
#i> 'channel_send_string' expects chan id
#i> 'channel_send_string' expects string value
#i> 'channel_recv_int' expects chan id
#i> 'channel_recv_bool' expects chan id
#i> 'channel_recv_string' expects chan id
#i> 'channel_close' expects chan id
#i> nothing was queued: true, still open: true

fn failure(message: String):
    print(message)

fn main() -> Int:
    let ch = channel_new()
    let any = {}
    any["float"] = 1.5
    any["bool"] = true
    any["text"] = "t"
    any["null"] = null
    any["list"] = [1]
    any["tuple"] = (1, 2)
    any["map"] = {}
    any["int"] = 1
    try:
        channel_send_int(map_get(any, "float"), 2)
    catch e:
        failure(e)
    try:
        channel_send_int(ch, map_get(any, "bool"))
    catch e:
        failure(e)
    try:
        channel_send_bool(map_get(any, "map"), true)
    catch e:
        failure(e)
    try:
        channel_send_bool(ch, map_get(any, "int"))
    catch e:
        failure(e)
    try:
        channel_send_string(map_get(any, "null"), "x")
    catch e:
        failure(e)
    try:
        channel_send_string(ch, map_get(any, "list"))
    catch e:
        failure(e)
    try:
        channel_recv_int(map_get(any, "text"))
    catch e:
        failure(e)
    try:
        channel_recv_bool(map_get(any, "tuple"))
    catch e:
        failure(e)
    try:
        channel_recv_string(map_get(any, "bool"))
    catch e:
        failure(e)
    try:
        channel_close(map_get(any, "float"))
    catch e:
        failure(e)
    # The failed sends queued nothing: the next receive sees only this one.
    channel_send_bool(ch, true)
    let first = channel_recv_bool(ch)
    print("nothing was queued: " + json_stringify_bool(first) + ", still open: " + json_stringify_bool(channel_send_int(ch, 1)))
    return 0
