# A map insert through a parameter: the caller's map grows on the machine.
#> 2
#n! Native compile error: 8:5: in function 'add_key': 'm' is shared on the virtual machine but copied in native code, so this program cannot be compiled natively
# native exit: 1
# absent: map_parameter.c

fn add_key(m: Map[Int, Int], k: Int, v: Int):
    m[k] = v

fn main() -> Int:
    let m = {1: 1}
    add_key(m, 2, 2)
    print(len(m))
    return 0
