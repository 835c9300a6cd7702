# Orlith Standard Hardware & Bare-Metal Kernel Library

# The VGA text screen: 80 x 25 cells of two bytes (character, colour).
let VGA_BUFFER: Int = 753664
let VGA_COLS: Int = 80
let VGA_ROWS: Int = 25

# The 16 VGA colours.
let COLOR_BLACK: Int = 0
let COLOR_BLUE: Int = 1
let COLOR_GREEN: Int = 2
let COLOR_CYAN: Int = 3
let COLOR_RED: Int = 4
let COLOR_MAGENTA: Int = 5
let COLOR_BROWN: Int = 6
let COLOR_LIGHT_GREY: Int = 7
let COLOR_DARK_GREY: Int = 8
let COLOR_LIGHT_BLUE: Int = 9
let COLOR_LIGHT_GREEN: Int = 10
let COLOR_LIGHT_CYAN: Int = 11
let COLOR_LIGHT_RED: Int = 12
let COLOR_LIGHT_MAGENTA: Int = 13
let COLOR_LIGHT_BROWN: Int = 14
let COLOR_WHITE: Int = 15

# The first serial port's registers.
let COM1_BASE: Int = 1016
let COM1_DATA: Int = 1016
let COM1_IER: Int = 1017
let COM1_FIFO: Int = 1018
let COM1_LCR: Int = 1019
let COM1_MCR: Int = 1020
let COM1_LSR: Int = 1021

fn peek8(addr: Int) -> Int:
    return mem_read_u8(addr)

fn poke8(addr: Int, val: Int):
    mem_write_u8(addr, val)

fn peek16(addr: Int) -> Int:
    return mem_read_u16(addr)

fn poke16(addr: Int, val: Int):
    mem_write_u16(addr, val)

fn peek32(addr: Int) -> Int:
    return mem_read_u32(addr)

fn poke32(addr: Int, val: Int):
    mem_write_u32(addr, val)

fn peek64(addr: Int) -> Int:
    return mem_read_u64(addr)

fn poke64(addr: Int, val: Int):
    mem_write_u64(addr, val)

fn in_byte(port: Int) -> Int:
    return inb(port)

fn out_byte(port: Int, val: Int):
    outb(port, val)

fn in_word(port: Int) -> Int:
    return inw(port)

fn out_word(port: Int, val: Int):
    outw(port, val)

fn in_dword(port: Int) -> Int:
    return inl(port)

fn out_dword(port: Int, val: Int):
    outl(port, val)

fn halt():
    cpu_halt()

fn cli():
    cpu_cli()

fn sti():
    cpu_sti()

fn pause():
    cpu_pause()

fn vga_color(fg: Int, bg: Int) -> Int:
    return fg + bg * 16

fn vga_write_cell(row: Int, col: Int, ch_code: Int, color: Int):
    if row < 0:
        return
    if row >= VGA_ROWS:
        return
    if col < 0:
        return
    if col >= VGA_COLS:
        return
    let addr = VGA_BUFFER + (row * VGA_COLS + col) * 2
    mem_write_u8(addr, ch_code)
    mem_write_u8(addr + 1, color)

fn vga_clear(color: Int):
    let row = 0
    while row < VGA_ROWS:
        let col = 0
        while col < VGA_COLS:
            vga_write_cell(row, col, 32, color)
            col = col + 1
        row = row + 1

# Divisor latch on, divisor 3, 8 data bits without parity and one stop bit,
# FIFO on and cleared with a 14-byte threshold, interrupt lines and RTS/DTR on.
fn serial_init():
    outb(COM1_IER, 0)
    outb(COM1_LCR, 128)
    outb(COM1_DATA, 3)
    outb(COM1_IER, 0)
    outb(COM1_LCR, 3)
    outb(COM1_FIFO, 199)
    outb(COM1_MCR, 11)

# Bit 5 of the line status register: the transmitter can take a byte.
fn serial_is_transmit_empty() -> Bool:
    return (inb(COM1_LSR) % 64) >= 32

fn serial_write_byte(b: Int):
    outb(COM1_DATA, b)

fn serial_send_byte(b: Int):
    outb(COM1_DATA, b)

fn serial_print_str(s: String):
    show(s)
