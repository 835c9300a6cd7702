# A text holding a NUL byte prints whole, alone, through show and in a list.
# stdout to: out.bin
# file-hex: out.bin 33 20 78 00 79 7c 0a  78 00 79 0a  5b 78 00 79 2c 20 62 5d 0a

let s = json_get_str("{\"a\": \"x\\u0000y\"}", "a")
print(len(s), s + "|")
show(s)
print([s, "b"])
