# A channel queues as many messages as are sent to it, and threads and
# channels keep working past the 255th: 300 messages sent before anyone
# receives, 300 threads spawned and joined one after another, 300 channels,
# and a pool of four workers taking 500 jobs queued before they start.
#> sent ok: 300
#> received: 300 45150
#> after the queue: 0
#> 300 threads: 45150
#> 300 channels: 300 45150
#> pool: 500 jobs, 500 answers, 41791750

# Sends 1..300 on the channel, counting the sends that were taken.
fn producer(ch: Int) -> Int:
    let sent = 0
    let i = 1
    while i <= 300:
        if channel_send_int(ch, i):
            sent = sent + 1
        i = i + 1
    return sent

fn same(k: Int) -> Int:
    return k

# Answers each job with its square on the next channel until the closed
# queue is drained.
fn worker(jobs: Int) -> Int:
    let done = 0
    let job = channel_recv_int(jobs)
    while job != 0:
        channel_send_int(jobs + 1, job * job)
        done = done + 1
        job = channel_recv_int(jobs)
    return done

fn main():
    let ch = channel_new()
    print("sent ok:", thread_join(thread_spawn("producer", ch)))
    let count = 0
    let sum = 0
    while count < 300:
        sum = sum + channel_recv_int(ch)
        count = count + 1
    print("received:", count, sum)
    channel_close(ch)
    print("after the queue:", channel_recv_int(ch))

    let total = 0
    let i = 1
    while i <= 300:
        total = total + thread_join(thread_spawn("same", i))
        i = i + 1
    print("300 threads:", total)

    let channels = array_new(300, 0)
    for k in range(300):
        channels[k] = channel_new()
    let taken = 0
    for k in range(300):
        if channel_send_int(channels[k], k + 1):
            taken = taken + 1
    let back = 0
    for k in range(300):
        back = back + channel_recv_int(channels[k])
    print("300 channels:", taken, back)

    let jobs = channel_new()
    let answers = channel_new()
    let queued = 0
    for k in range(500):
        if channel_send_int(jobs, k + 1):
            queued = queued + 1
    channel_close(jobs)
    let workers = array_new(4, 0)
    for k in range(4):
        workers[k] = thread_spawn("worker", jobs)
    let squares = 0
    for k in range(500):
        squares = squares + channel_recv_int(answers)
    let done = 0
    for k in range(4):
        done = done + thread_join(workers[k])
    print("pool:", queued, "jobs,", done, "answers,", squares)
