# Names a program may choose that imitate the C names native code makes for
# its own values (loop counters, try frames, held operands and chain links,
# give-back flags, old and new forms), a function named as another's
# renamed form, and an extern's parameters named like C keywords, a macro
# and the runtime's names, one of them twice (declared, never called):
# native code prints what the machine prints.
#> 3 a 9
#> 3 b 9
#> 4 a 9
#> 4 b 9
#> 5 7 x1 2 3
#> abcd123456789 0

extern fn pair_up(int: Int, errno: Int, ol_frames: Int, a: Int, a: Int) -> Int

struct P:
    text: String
    n: Int

# The runtime has an ol_fn_assert_eq_str: this function's C name takes a
# prefix, which must not make it the next one's.
fn assert_eq_str(x: Int) -> Int:
    return x + 1

fn ol_user_assert_eq_str(x: Int) -> Int:
    return x + 2

fn main() -> Int:
    let _or_iter_0 = [1, 2]
    let ol__iter0 = 2
    let __try_frame = 4
    let ol__try1 = 5
    let ol_t0 = 3
    for x in _or_iter_0:
        for c in "ab":
            try:
                print(x + ol__iter0, c, __try_frame + ol__try1)
            catch e:
                print(e)
    let keep = "ab" + "cd"
    let p = P("q" + "r", 1)
    let p_text = keep
    let ol_own_ol_var_p_0 = 7
    let ol__own0_p_text = "x"
    for i in range(2):
        p = P(keep + "s", i)
        p_text = keep + "t"
        ol__own0_p_text = "x" + json_stringify_int(i)
    print(len(p.text), len(p_text) + p.n + 1, ol__own0_p_text, assert_eq_str(1), ol_user_assert_eq_str(ol_t0 - 2))
    print(keep + "1" + "2" + "3" + "4" + "5" + "6" + "7" + "8" + "9", ol_own_ol_var_p_0 - 7)
    return 0
