# try/catch with and without a variable, throw of texts and other values,
# failures inside called functions, nested handlers and rethrow.
#> caught: boom
#> caught: 42
#> caught without a name
#> caught: Division by zero
#> inner: first
#> outer: again
#> after all
# differs: wording native-wording
#n> caught: boom
#n> caught: Error thrown
#n> caught without a name
#n> caught: Division by zero
#n> inner: first
#n> outer: again
#n> after all
# native exit: 0
#i> caught: boom
#i> caught: 42
#i> caught without a name
#i> caught: Integer division by zero
#i> inner: first
#i> outer: again
#i> after all

fn fail_deep(n: Int) -> Int:
    if n == 0:
        let zero = 0
        return 1 / zero
    return fail_deep(n - 1)

fn main() -> Int:
    try:
        throw "boom"
    catch e:
        print("caught:", e)
    try:
        throw 42
    catch e:
        print("caught:", e)
    try:
        throw "ignored"
    catch:
        print("caught without a name")
    try:
        fail_deep(5)
    catch e:
        print("caught:", e)
    try:
        try:
            throw "first"
        catch e:
            print("inner:", e)
            throw "again"
    catch e:
        print("outer:", e)
    print("after all")
    return 0
