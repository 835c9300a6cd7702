# A struct variable may hold null on the machine; natively a struct is a C
# value, which has no null: the native build refuses it.
#> no point yet
#n! Native compile error: 11:16: null in place of a struct cannot be compiled natively
# native exit: 1

struct Point:
    x: Int
    y: Int

let p: Point = null
print("no point yet")
