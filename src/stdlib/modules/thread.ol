# Orlith Standard Concurrency & Channel Library (std:thread)

struct Thread:
    id: Int

struct Channel:
    id: Int

fn spawn(func_name: String, arg: Int) -> Thread:
    return Thread(thread_spawn(func_name, arg))

fn join(t: Thread) -> Int:
    return thread_join(t.id)

fn new_channel() -> Channel:
    return Channel(channel_new())

fn send_int(c: Channel, val: Int) -> Bool:
    return channel_send_int(c.id, val)

fn recv_int(c: Channel) -> Int:
    return channel_recv_int(c.id)

fn send_string(c: Channel, val: String) -> Bool:
    return channel_send_string(c.id, val)

fn recv_string(c: Channel) -> String:
    return channel_recv_string(c.id)

fn send_bool(c: Channel, val: Bool) -> Bool:
    return channel_send_bool(c.id, val)

fn recv_bool(c: Channel) -> Bool:
    return channel_recv_bool(c.id)

fn close(c: Channel):
    channel_close(c.id)
