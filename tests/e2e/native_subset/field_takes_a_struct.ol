# A struct stored into another's field is one value on the machine, held by
# both names: a later change through one is seen through the other. Natively
# the field holds a copy, so the native build refuses the store, naming the
# value that becomes shared.
#> 5
#n! Native compile error: 18:5: in function 'main': 'st' is shared on the virtual machine but copied in native code, so this program cannot be compiled natively
# native exit: 1

struct S:
    x: Int

struct B:
    s: S

fn main():
    let st = S(1)
    let b = B(S(0))
    b.s = st
    st.x = 5
    print(b.s.x)
