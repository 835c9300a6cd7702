
# Orlith Standard Input/Output Module (std:io)

fn read_line(prompt: String) -> String:
    return enter(prompt)

fn read_int(prompt: String) -> Int:
    show(prompt)
    return io_read_int()

fn read_char() -> String:
    return io_read_char()

fn get_line() -> String:
    return io_read_line()

fn get_int() -> Int:
    return io_read_int()
