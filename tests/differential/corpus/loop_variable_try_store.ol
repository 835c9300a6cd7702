for i in range(3, 0, -1):
    try:
        i = i + 100
        throw "rl"
    catch e:
        print("rl after throw", i, e)
for ch in "aé😀":
    try:
        ch = ch + "!"
        throw "tl"
    catch e:
        print("tl after throw", ch, e)
