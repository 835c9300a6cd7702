# Characters read by index one after another in the main thread before any
# thread, in two threads at once, and after they ended: each thread keeps its
# own place in the text it walks (natively the place was kept only while no
# thread had started, so every read after one walked from the start). Texts
# of one-, two- and three-byte characters, walked forward, by two and (a
# short one) back.
#> 129870
#> 64936 77923 1
#> 129870 129871 64935
#> 2598 64935

fn text(n: Int) -> String:
    let s = ""
    let i = 0
    while i < n:
        if i % 7 == 0:
            s = s + "é"
        elif i % 11 == 0:
            s = s + "€"
        else:
            s = s + "a"
        i = i + 1
    return s

fn weight(c: String) -> Int:
    if c == "é":
        return 2
    if c == "€":
        return 3
    return 1

fn walk(t: String, count: Int) -> Int:
    let sum = 0
    let i = 0
    while i < count:
        sum = sum + weight(t[i])
        i = i + 1
    return sum

fn back(t: String, count: Int) -> Int:
    let sum = 0
    let i = count - 1
    while i >= 0:
        sum = sum + weight(t[i])
        i = i - 1
    return sum

# A thread's own text walked whole, and two short texts read in turn, so
# that each read lands on the other.
fn worker(n: Int) -> Int:
    let t = text(n)
    let u = text(300)
    let v = text(301)
    let sum = 0
    let i = 0
    while i < 300:
        sum = sum + weight(u[i]) - weight(v[i])
        i = i + 1
    return sum + walk(t, n) + weight(v[300])

fn pairs(t: String, count: Int) -> Int:
    let sum = 0
    let i = 0
    while i < count:
        sum = sum + weight(t[i])
        i = i + 2
    return sum

fn main() -> Int:
    let t = text(100000)
    print(walk(t, 100000))
    let a = thread_spawn("worker", 50000)
    let b = thread_spawn("worker", 60000)
    print(thread_join(a), thread_join(b), weight(t[1]))
    print(walk(t, 100000), walk(text(100001), 100001), pairs(t, 100000))
    print(back(t, 2000), pairs(t + t, 100000))
    return 0
