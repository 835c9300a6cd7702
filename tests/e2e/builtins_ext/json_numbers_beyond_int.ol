# An integer beyond Int's range keeps the digits it was written with, read as
# text or copied through in a larger value (leading zeros aside, which JSON
# does not write); as an Int it saturates and as a Float it is the nearest
# double. A point makes a float, written with the double's digits.
#> 123456789012345678901
#> -99999999999999999999 9223372036854775807 -9223372036854775808
#> {"ids":[123456789012345678901,-99999999999999999999],"n":1,"f":123456789012345683968}
#> true number true
#> 18446744073709551616 1

fn main():
    let text = "{\"ids\": [123456789012345678901, -0099999999999999999999], \"n\": 1, \"f\": 123456789012345678901.0}"
    print(json_get_str(text, "ids[0]"))
    print(json_get_str(text, "ids[1]"), json_get_int(text, "ids[0]"), json_get_int(text, "ids[1]"))
    let copy = json_get_str(text, "")
    print(copy)
    print(json_get_float(text, "ids[0]") == 123456789012345678901.0, json_get_type(copy, "ids[0]"), json_get_str(copy, "ids[1]") == json_get_str(text, "ids[1]"))
    let wide = "[[18446744073709551616], 1]"
    print(json_get_str(wide, "[0][0]"), json_get_int(wide, "[1]"))
