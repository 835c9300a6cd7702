# The lenient built-ins replace a missing argument, or one of a type they do
# not read, by their default, and ignore surplus arguments. The extern
# declarations below give the built-ins the signatures that let a checked
# program call them that way.
#n! Native compile error: 8:1: the extern function 'str_split' is named like a built-in, so this program cannot be compiled natively
# native exit: 1

extern fn str_split(s: String) -> [String]
extern fn str_trim() -> String
extern fn str_replace(s: String, from: String) -> String
extern fn str_starts_with(s: Bool, prefix: String) -> Bool
extern fn str_ends_with(s: String, suffix: Int) -> Bool
extern fn str_to_upper(s: Int) -> String
extern fn str_to_lower(s: String, extra: Int) -> String
extern fn str_contains(s: Int, part: String) -> Bool
extern fn str_index_of(s: String) -> Int
extern fn str_substring(s: String, start: Int) -> String
extern fn to_float(x: String) -> Float
extern fn to_int(x: String) -> Int
extern fn abs(x: Float) -> Int
extern fn sqrt() -> Float
extern fn sin(x: Int) -> Float
extern fn cos(x: String) -> Float
extern fn tan(x: Bool) -> Float
extern fn math_floor(x: Int) -> Float
extern fn math_ceil(x: Int) -> Float
extern fn math_round(x: String) -> Float
extern fn math_atan2(y: Int) -> Float
extern fn math_rand_int(min: Int) -> Int
extern fn math_rand_float(extra: Int) -> Float
extern fn time_sleep_ms(ms: Float) -> Unit
extern fn sleep(seconds: Int) -> Int
extern fn usleep(microseconds: Int) -> Int

fn main() -> Int:
    # Texts: a missing or non-String text is the empty text.
    print(str_split("a b  c"), len(str_split("")))
    print("[" + str_trim() + "]", str_replace("a-b-c", "-"), str_starts_with(true, ""), str_starts_with(false, "f"))
    print(str_ends_with("abc", 5), "[" + str_to_upper(42) + "]", str_to_lower("MiXeD", 7))
    print(str_contains(5, "5"), str_contains(5, ""), str_index_of("abc"))
    print(str_substring("hello", 2), str_substring("hello", -3), "[" + str_substring("hello", 10) + "]")
    print(str_substring("héllo", 2))

    # Numbers: a text is no number; an Int is read as the nearest Float.
    print(to_float("2.5"), to_int("42"), abs(-2.5), sqrt())
    print(sin(0), cos("1"), tan(true), math_floor(7), math_ceil(-7), math_round("0.5"), math_atan2(1))
    let low = 100
    let high = 0
    for i in range(300):
        let r = math_rand_int(97)
        if r < low:
            low = r
        if r > high:
            high = r
    print("math_rand_int(97) drew from", low, "to", high)
    print(math_rand_int(100), math_rand_int(250))
    let f = math_rand_float(3)
    print(f >= 0.0 and f < 1.0)

    # Pauses: a non-Int time does not block (a pause of this length would
    # outlast the test); sleep and usleep never block.
    time_sleep_ms(100000000.0)
    print(sleep(100000000), usleep(5000000))
    return 0

#> [a, b, , c] 1
#> [] abc true false
#> true [] mixed
#> false true 0
#> llo hello []
#> éllo
#> 0 0 0 0
#> 0 1 0 7 -7 0 1.5707963267948966
#> math_rand_int(97) drew from 97 to 100
#> 100 250
#> true
#> 0 0
