struct S0:
    f0: Int

let gnull: S0 = null
print("s")
