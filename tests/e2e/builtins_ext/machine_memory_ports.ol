# The emulated machine: sparse little-endian memory with 64-bit addresses
# that wrap, I/O ports that wrap at 65536, the serial status port, the
# character ports 0x3F8 and 0xE9 that print, and processor instructions
# that do nothing.
#n! Native compile error: 58:19: in function 'main': a value of type String where Any (an Int in native code) is declared cannot be compiled natively
# native exit: 1
#> 120 4660 305419896 0
#> -1 4294967295 65535
#> wrapped: 1 2 513
#> 44 0 255
#> status: 32 1792
#> ports: 4294967295 1 2 0
#> Hi é
#> B after halt
#> not an Int is 0: 2 2

fn hex_bytes() -> Int:
    return 305419896

fn main() -> Int:
    mem_write_u32(100, hex_bytes())
    print(mem_read_u8(100), mem_read_u16(102), mem_read_u64(100), mem_read_u32(104))

    mem_write_u64(0, -1)
    print(mem_read_u64(0), mem_read_u32(4), mem_read_u16(6))

    mem_write_u16(-1, 513)
    print("wrapped:", mem_read_u8(-1), mem_read_u8(0), mem_read_u16(-1))

    mem_write_u8(5000, 300)
    print(mem_read_u8(5000), mem_read_u8(5001), mem_read_u8(7))

    outb(1021, 0)
    let status = inb(1021)
    outb(1021, 7)
    print("status:", status, inw(1020))

    outl(100, -1)
    outb(65535, 1)
    outw(65535, 513)
    print("ports:", inl(100), inb(65535), inb(0), inb(66536))

    # Bytes on the character ports print as characters; only the low byte of
    # outw shows, and port 66536 is port 1000, which prints nothing.
    outb(1016, 72)
    outb(233, 105)
    outb(1016, 32)
    outb(233, 233)
    outb(66536, 65)
    outb(1016, 10)
    outw(1016, 16706)
    cpu_halt()
    cpu_cli()
    cpu_sti()
    cpu_pause()
    print(" after halt")
    let any = {}
    any["text"] = "100"
    print("not an Int is 0:", mem_read_u8(map_get(any, "text")), inb(map_get(any, "text")))
    return 0
