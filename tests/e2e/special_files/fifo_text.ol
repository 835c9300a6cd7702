# A FIFO that another process writes (whose size reads as 0) is read to its
# end, on every engine.
# server: {python} fifo_peer.py numbers.txt {port} 0123456789
# platform: linux
#> 10 0123456789

fn main() -> Int:
    let s = fs_read_to_string("numbers.txt")
    print(len(s), s)
    return 0
