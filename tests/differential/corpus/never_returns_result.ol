# Ends in a call that never returns: stop0, stop1

fn stop0(k: Int) -> String:
    if k < 3:
        return json_stringify_int(k)
    panic("stop0 " + json_stringify_int(k))

fn stop1(k: Int) -> Int:
    if k < 3:
        return k + 1
    os_exit(4)

print("s", stop0(0), stop1(1))
print(stop1(5))
print("not reached")
