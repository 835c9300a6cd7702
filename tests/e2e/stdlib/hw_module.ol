# The hw module on the emulated machine: VGA cells read back with peek8,
# vga_clear's 2,000 cells, the serial set-up (its third write prints the byte
# 3, the control character on the line before "Hi") and the constants.
# command: build {file}
# command: run hw_module.olbc
#> Compiled 'hw_module.ol' -> 'hw_module.olbc'
#> 753664 80 25 0 7 8 14 15
#> 1016 1016 1017 1018 1019 1020 1021
#> 31 10
#> 65 31 (65, 31)
#> 0 0 0 (0, 0)
#> 2000 2000 (32, 31) 0
#> 1 305419896 -2 44 120
#> true 32
#> 
#> Hi
#> done
include "std:hw"

fn cell(row: Int, col: Int) -> (Int, Int):
    let addr = VGA_BUFFER + (row * VGA_COLS + col) * 2
    return (peek8(addr), peek8(addr + 1))

fn main() -> Int:
    print(VGA_BUFFER, VGA_COLS, VGA_ROWS, COLOR_BLACK, COLOR_LIGHT_GREY, COLOR_DARK_GREY, COLOR_LIGHT_BROWN, COLOR_WHITE)
    print(COM1_BASE, COM1_DATA, COM1_IER, COM1_FIFO, COM1_LCR, COM1_MCR, COM1_LSR)
    print(vga_color(15, 1), vga_color(COLOR_LIGHT_GREEN, COLOR_BLACK))
    vga_write_cell(24, 79, 65, 31)
    print(peek8(753664 + 3998), peek8(753664 + 3999), cell(24, 79))
    # Outside the screen nothing is written: the byte after the last cell stays 0.
    vga_write_cell(25, 0, 66, 7)
    vga_write_cell(0, 80, 67, 7)
    vga_write_cell(-1, 0, 68, 7)
    vga_write_cell(0, -1, 69, 7)
    print(peek8(753664 + 4000), peek8(753664 + 4001), peek8(753664 + 160), cell(0, 0))
    vga_clear(vga_color(COLOR_WHITE, COLOR_BLUE))
    let spaces = 0
    let colored = 0
    let i = 0
    while i < 2000:
        if peek8(VGA_BUFFER + i * 2) == 32:
            spaces = spaces + 1
        if peek8(VGA_BUFFER + i * 2 + 1) == 31:
            colored = colored + 1
        i = i + 1
    print(spaces, colored, cell(24, 79), peek8(753664 + 4000))
    poke16(4096, 65535 + 2)
    poke32(4100, 305419896)
    poke64(4104, -2)
    poke8(4112, 300)
    print(peek16(4096), peek32(4100), peek64(4104), peek8(4112), peek8(4100))
    halt()
    cli()
    sti()
    pause()
    print(serial_is_transmit_empty(), in_byte(COM1_LSR))
    serial_init()
    print()
    serial_write_byte(72)
    serial_send_byte(105)
    out_byte(COM1_DATA, 10)
    serial_print_str("done")
    return 0
