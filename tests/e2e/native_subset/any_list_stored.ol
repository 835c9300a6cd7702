# A map's keys and values come as a list of Any; natively they are Ints or
# Bools, so the native build refuses such a list where a list of texts is
# declared (built, it read the Ints as texts and crashed). On the machine
# `len` fails on the Int the list holds.
#! VM runtime error: 'len' not supported for type 'Int'
# exit: 1
#n! Native compile error: 11:24: a value of type List[Any] where List[String] is declared cannot be compiled natively
# native exit: 1

let m = {1: 5}
let xs: List[String] = map_values(m)
for s in xs:
    print(len(s))
