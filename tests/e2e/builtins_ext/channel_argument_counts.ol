# Missing arguments of the checked thread and channel built-ins. A send
# checks the id's kind before the count, so a lone argument of the wrong
# kind names the id, and a lone Int asks for both arguments.
#> 'thread_join' expects 1 argument
#> 'channel_send_int' expects 2 arguments: (channel_id, value)
#> 'channel_send_int' expects channel ID as Int, got 'String'
#> 'channel_send_bool' expects 2 arguments: (channel_id, value)
#> 'channel_send_bool' expects channel ID as Int, got 'Bool'
#> 'channel_send_string' expects 2 arguments: (channel_id, value)
#> 'channel_send_string' expects channel ID as Int, got 'String'
#> 'channel_recv_int' expects 1 argument: (channel_id)
#> 'channel_recv_bool' expects 1 argument: (channel_id)
#> 'channel_recv_string' expects 1 argument: (channel_id)
#> 'channel_close' expects 1 argument: (channel_id)
#> channel_new ignores its arguments: true
# differs: threads
#n! Native compile error: 47:19: in function 'main': a value of type String where Any (an Int in native code) is declared cannot be compiled natively
# native exit: 1
#i> 'thread_join' expects thread_id as Int
#i> 'channel_send_int' expects int value
#i> 'channel_send_int' expects chan id
#i> 'channel_send_bool' expects bool value
#i> 'channel_send_bool' expects chan id
#i> 'channel_send_string' expects string value
#i> 'channel_send_string' expects chan id
#i> 'channel_recv_int' expects chan id
#i> 'channel_recv_bool' expects chan id
#i> 'channel_recv_string' expects chan id
#i> 'channel_close' expects chan id
#i> channel_new ignores its arguments: true

extern fn thread_join() -> Int
extern fn channel_new(a: String, b: Float) -> Int
extern fn channel_send_int(a: Int) -> Bool
extern fn channel_send_bool(a: Int) -> Bool
extern fn channel_send_string(a: Int) -> Bool
extern fn channel_recv_int() -> Int
extern fn channel_recv_bool() -> Bool
extern fn channel_recv_string() -> String
extern fn channel_close() -> Bool

fn failure(message: String):
    print(message)

fn main() -> Int:
    let any = {}
    any["text"] = "a"
    any["bool"] = true
    try:
        thread_join()
    catch e:
        failure(e)
    try:
        channel_send_int(1)
    catch e:
        failure(e)
    try:
        channel_send_int(map_get(any, "text"))
    catch e:
        failure(e)
    try:
        channel_send_bool(1)
    catch e:
        failure(e)
    try:
        channel_send_bool(map_get(any, "bool"))
    catch e:
        failure(e)
    try:
        channel_send_string(1)
    catch e:
        failure(e)
    try:
        channel_send_string(map_get(any, "text"))
    catch e:
        failure(e)
    try:
        channel_recv_int()
    catch e:
        failure(e)
    try:
        channel_recv_bool()
    catch e:
        failure(e)
    try:
        channel_recv_string()
    catch e:
        failure(e)
    try:
        channel_close()
    catch e:
        failure(e)
    let a = channel_new("x", 2.5)
    print("channel_new ignores its arguments:", channel_new("y", 0.0) == a + 1)
    return 0
