# The machine's failure messages, each caught and printed by a try block.
#> Division by zero
#> Modulo by zero
#> Index -1 out of bounds (len 3)
#> Index 3 out of bounds (len 3)
#> String index 5 out of bounds (len 5)
#> Key 'missing' not found in map
#> Cannot get field 'value' on non-struct/non-tuple type 'Null'
#> Cannot set field 'value' on non-struct type 'Null'
#> Call stack overflow (max depth 1024 frames)
#> Panic: stop here
#> Assertion failed: expected `2`, got `1`
# differs: wording
#n! Native compile error: 30:11: a struct that holds itself cannot be compiled natively
# native exit: 1
#i> Integer division by zero
#i> Modulo by zero
#i> Index -1 out of bounds for array of length 3
#i> Index 3 out of bounds for array of length 3
#i> String index 5 out of bounds for string of length 6
#i> Key 'missing' not found in map
#i> Cannot access field 'value' on non-struct/non-tuple value of type Null
#i> Cannot assign field 'value' on non-struct value of type Null
#i> Call stack overflow (max depth 1024 frames)
#i> Panic: stop here
#i> Assertion failed: expected `2`, got `1`

struct Node:
    value: Int
    next: Node

fn forever(n: Int) -> Int:
    return forever(n + 1)

fn main() -> Int:
    let zero = 0
    let xs = [1, 2, 3]
    let m = {"present": 1}
    let word = "héllo"
    try:
        print(1 / zero)
    catch e:
        print(e)
    try:
        print(1 % zero)
    catch e:
        print(e)
    try:
        print(xs[0 - 1])
    catch e:
        print(e)
    try:
        print(xs[3])
    catch e:
        print(e)
    try:
        print(word[5])
    catch e:
        print(e)
    try:
        print(m["missing"])
    catch e:
        print(e)
    let last = Node(1, null)
    try:
        print(last.next.value)
    catch e:
        print(e)
    try:
        last.next.value = 2
    catch e:
        print(e)
    try:
        print(forever(0))
    catch e:
        print(e)
    try:
        panic("stop here")
    catch e:
        print(e)
    try:
        assert_eq(1, 2)
    catch e:
        print(e)
    return 0
