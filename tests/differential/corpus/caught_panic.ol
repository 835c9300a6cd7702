fn f0(p0: String):
    try:
        panic("s")
    catch e2:
        print("s", e2)

f0("s")
