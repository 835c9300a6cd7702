fn f0():
    try:
        for q in range(0, 3, 0):
            print(q)
    catch e1:
        print("s", e1)

f0()
