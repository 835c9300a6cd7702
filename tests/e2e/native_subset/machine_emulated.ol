# The memory, port and processor built-ins on the emulated machine, natively
# too: std:hw's peek and poke, little-endian bytes, addresses that wrap at
# 2^64 and ports at 2^16, the serial status port, the character ports that
# print, processor instructions that do nothing, and a thread whose spaces
# are its own (it starts with nothing written and its writes stay its own).
#> 305419896 120 0
#> wrapped: 1 2 513 0
#> status: 32 32
#> ports: 4294967295 1 2 2
#> Hi é!
#> after halt
#> pages: 44850
#> thread: 0 7 0
#> thread: 0 7 0
#> main still: 305419896 0
include "std:hw"

fn in_thread(n: Int) -> Int:
    let before = peek32(4096)
    poke8(8192, 7)
    print("thread:", before, peek8(8192), in_byte(100))
    return n

fn main() -> Int:
    poke32(4096, 305419896)
    print(peek32(4096), peek8(4096), peek8(4100))

    mem_write_u16(-1, 513)
    print("wrapped:", mem_read_u8(-1), mem_read_u8(0), mem_read_u16(-1), mem_read_u64(-9223372036854775807 - 1))

    outb(1021, 0)
    print("status:", inb(1021), inl(1021))

    outl(100, -1)
    outw(65535, 513)
    print("ports:", inl(100), inb(65535), inb(0), inb(65536))

    outb(1016, 72)
    out_byte(233, 105)
    outb(1016, 32)
    outw(233, 16873)
    outb(1016, 33)
    outb(1016, 10)
    halt()
    cli()
    sti()
    pause()
    print("after halt")

    let i = 0
    while i < 300:
        poke16(i * 1000003, i)
        i = i + 1
    let sum = 0
    i = 0
    while i < 300:
        sum = sum + peek16(i * 1000003)
        i = i + 1
    print("pages:", sum)

    let a = thread_spawn("in_thread", 1)
    thread_join(a)
    let b = thread_spawn("in_thread", 2)
    thread_join(b)
    print("main still:", peek32(4096), peek8(8192))
    return 0
