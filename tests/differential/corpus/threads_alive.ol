fn ta_work(packed: Int) -> Int:
    let gate = packed / 1000
    let got = channel_recv_int(gate)
    return (packed % 1000) * 3 + got

let ta_n = 16
let ta_gate = channel_new()
let ta_ids = array_new(ta_n, 0)
for k in range(ta_n):
    ta_ids[k] = thread_spawn("ta_work", ta_gate * 1000 + k)
for k in range(ta_n):
    if not channel_send_int(ta_gate, 1):
        print("ta not sent", k)
let ta_sum = 0
for k in range(ta_n):
    ta_sum = ta_sum + thread_join(ta_ids[k])
print("ta sum", ta_sum)
