# 600 threads, each writing 2,000 pages of its own emulated memory and
# reading them back; every thread's memory goes when it ends.
# Natively a thread's pages come from a few larger blocks.
include "std:hw"

fn pages(seed: Int) -> Int:
    let i = 0
    while i < 2000:
        mem_write_u8(i * 256 + seed % 256, (i + seed) % 251)
        i = i + 1
    let sum = 0
    i = 0
    while i < 2000:
        sum = sum + mem_read_u8(i * 256 + seed % 256)
        i = i + 1
    return sum

fn main():
    let threads = array_new(600, 0)
    for t in range(600):
        threads[t] = thread_spawn("pages", t)
    let total = 0
    for t in range(600):
        total = total + thread_join(threads[t])
    print(total)

#> 150054468
