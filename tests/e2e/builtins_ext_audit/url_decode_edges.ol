# Percent signs that do not start an escape stay, and what follows them is
# read again as ordinary input (so a "+" there still becomes a blank); "%+"
# needs a hexadecimal digit after it; "%00" is a NUL character.
#> [% ] [% g] [%-A] [+] [%ZZ+] [a %]
#> NUL: 1 false
#> signed escape: [	] [%%  ]

fn main() -> Int:
    print("[" + net_url_decode("%+") + "]", "[" + net_url_decode("%+g") + "]", "[" + net_url_decode("%-A") + "]", "[" + net_url_decode("%2B") + "]", "[" + net_url_decode("%ZZ%2B") + "]", "[" + net_url_decode("a+%") + "]")
    let nul = net_url_decode("%00")
    print("NUL:", len(nul), nul == "0")
    print("signed escape:", "[" + net_url_decode("%+9") + "]", "[" + net_url_decode("%%+%20") + "]")
    return 0
