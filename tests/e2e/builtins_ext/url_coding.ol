# Percent-coding: letters, digits and - . _ ~ stay, every other byte is
# %XX in upper case (a blank is %20); decoding turns + into a blank, reads
# %XX of either case (and %+X), leaves any other % alone and replaces bytes
# that are not UTF-8.
#> AZaz09-._~ a%20b %26 %3D %2F %C3%A9 %F0%9F%98%80 ''
#> a b|A|J|J|é|�|50%|50%4|%zz|%A|
#> plus and a digit: true
#> round trip: true

fn quoted(s: String) -> String:
    return "'" + s + "'"

fn main() -> Int:
    print(net_url_encode("AZaz09-._~"), net_url_encode("a b"), net_url_encode("&"), net_url_encode("="), net_url_encode("/"), net_url_encode("é"), net_url_encode("😀"), quoted(net_url_encode("")))
    let decoded = [net_url_decode("a+b"), net_url_decode("%41"), net_url_decode("%4a"), net_url_decode("%4A"), net_url_decode("%C3%A9"), net_url_decode("%FF"), net_url_decode("50%"), net_url_decode("50%4"), net_url_decode("%zz"), net_url_decode("%%41")]
    let line = ""
    for d in decoded:
        line = line + d + "|"
    print(line)
    print("plus and a digit:", net_url_decode("%+A") == "\n")
    let text = "name=Zoë & co/100%+?"
    print("round trip:", net_url_decode(net_url_encode(text)) == text)
    return 0
