# A struct compared with null: natively a struct is never null, so the native
# build refuses the comparison, on either side, before any C is written.
#> false true
#n! Native compile error: 11:7: a struct is never null in native code, so '==' with null cannot be compiled natively; keep a Bool beside the struct that says whether it holds a value
# native exit: 1

struct Point:
    x: Int

let p = Point(1)
print(p == null, null != p)
