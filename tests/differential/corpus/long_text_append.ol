fn ap_build(n: Int) -> String:
    let s = ""
    for i in range(0, n):
        s = s + "0123456789"
    return s

let ap_t = ap_build(18000)
print(len(ap_t), ap_t[0])
