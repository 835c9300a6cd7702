# The emulated memory of the machine built-ins: one byte written 64 KiB
# apart, 300,000 times, then read back.
# Emulated memory is kept in pages of 256 bytes, as on the machine.
# native address space: 700 MiB
include "std:hw"

fn main():
    let i = 0
    while i < 300000:
        mem_write_u8(i * 65536, i % 251)
        i = i + 1
    let sum = 0
    i = 0
    while i < 300000:
        sum = sum + mem_read_u8(i * 65536)
        i = i + 1
    print(sum)

#> 37494610
