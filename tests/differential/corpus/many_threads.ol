fn tc_one(n: Int) -> Int:
    return n * 2

let tc_sum = 0
let tc_i = 1
while tc_i <= 256:
    tc_sum = tc_sum + thread_join(thread_spawn("tc_one", tc_i))
    tc_i = tc_i + 1
print("tc threads", tc_sum)
