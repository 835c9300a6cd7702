# A for over a value that is neither a list nor a text fails with the same
# message on every engine, whatever the static type said: a value typed
# String or List that holds an Int, and values of type Any holding an Int,
# a Bool, a tuple or a map. Uncaught, the failure ends the program with
# status 1. Natively a value of type Any is an Int or a Bool, and storing
# one where a String is declared is refused.
#n! Native compile error: 11:21: in function 'main': a value of type Any where String is declared cannot be compiled natively
# native exit: 1

fn main() -> Int:
    let s: String = map_keys({1: 5})[0]
    try:
        for ch in s:
            print("never", ch)
    catch e:
        print(e)
    let xs: List[Int] = map_values({1: 7})[0]
    try:
        for x in xs:
            print("never", x)
    catch e:
        print(e)
    let others = [map_values({1: true})[0], map_values({1: (1, 2)})[0], map_values({1: {1: 2}})[0]]
    for value in others:
        try:
            for part in value:
                print("never")
        catch e:
            print(e)
    print("uncaught next")
    for ch in map_get({1: 5}, 1):
        print("never")
    print("not reached")
    return 0

#> 'for' loop expects Array or String, found 'Int'
#> 'for' loop expects Array or String, found 'Int'
#> 'for' loop expects Array or String, found 'Bool'
#> 'for' loop expects Array or String, found 'Tuple'
#> 'for' loop expects Array or String, found 'Map'
#> uncaught next
#! VM runtime error: 'for' loop expects Array or String, found 'Int'
# exit: 1
