# Field names that C reads as keywords, as macros the compiler or the
# runtime's headers define (signal.h's, which gc.h brings in, among them), or
# as the generator's own names, and a Color that is not the runtime's: native
# code writes every field with a prefix of its own and prints what the
# machine prints.
#> 1 2 6 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21
#> teal 3
#> 3 2 3 4 5 6 7 8 9 10 a

struct Color:
    name: String
    shade: Int

struct Odd:
    int: Int
    default: Int
    linux: Int
    unix: Int
    i386: Int
    _inst: Int
    errno: Int
    near: Int
    bool: Int
    int64_t: Int
    size_t: Int
    EOF: Int
    stdout: Int
    static_assert: Int
    st_atime: Int
    ol_fn_len: Int
    WIN32: Int
    char: Int
    typedef: Int
    volatile: Int
    asm: Int

struct Sig:
    si_pid: Int
    si_status: Int
    si_uid: Int
    si_addr: Int
    si_value: Int
    sa_handler: Int
    sa_sigaction: Int
    sigev_notify_function: Int
    sigev_notify_attributes: Int
    st_mtim: Int
    h_addr: String

fn main() -> Int:
    let o = Odd(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21)
    o.linux = o.default + o.unix
    print(o.int, o.default, o.linux, o.unix, o.i386, o._inst, o.errno, o.near, o.bool, o.int64_t, o.size_t, o.EOF, o.stdout, o.static_assert, o.st_atime, o.ol_fn_len, o.WIN32, o.char, o.typedef, o.volatile, o.asm)
    let c = Color("teal", 3)
    print(c.name, c.shade)
    let s = Sig(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, "a")
    s.si_pid = s.si_pid + s.si_status
    print(s.si_pid, s.si_status, s.si_uid, s.si_addr, s.si_value, s.sa_handler, s.sa_sigaction, s.sigev_notify_function, s.sigev_notify_attributes, s.st_mtim, s.h_addr)
    return 0
