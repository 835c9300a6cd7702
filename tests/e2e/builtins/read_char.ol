# io_read_char reads one byte: each byte of a multi-byte character comes back
# as its own character (its code point is the byte's value); the line feed is
# a character too; at the end of input the result is one character long.
#< hé
# differs: native-bytes
#n> h
#n> �
#n> �
#n> true
#n> 0
# native exit: 0
#> h
#> Ã
#> ©
#> true
#> 1

fn main() -> Int:
    print(io_read_char())
    print(io_read_char())
    print(io_read_char())
    print(io_read_char() == "\n")
    print(io_read_char().len)
    return 0
