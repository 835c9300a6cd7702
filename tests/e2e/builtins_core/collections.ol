# Lengths, ranges, arrays and maps on the virtual machine: a small inventory
# program, then the failures a checked program can still reach (a value of
# type Any comes out of map_get).

struct Item:
    name: String
    count: Int

fn describe(label: String, value: String):
    print(label + ": " + value)

fn failure(label: String, message: String):
    print(label + " -> " + message)

fn main() -> Int:
    # len counts bytes of a text, elements of arrays and tuples, pairs of maps.
    print(len("héllo"), len(""), len([1, 2, 3]), len((1, "a")), len({"a": 1}))
    print("héllo".len(), [4, 5].length())

    # range with one, two and three arguments.
    print(range(5), range(2, 5), range(10, 0, -3), range(0, 10, 4))
    print(range(0), range(-3), range(5, 2), range(2, 5, -1))
    # Near the Int limits the range stops at the last value that does not pass the end.
    print(range(9223372036854775805, 9223372036854775807))
    print(range(9223372036854775800, 9223372036854775807, 4))
    print(range(-9223372036854775800, -9223372036854775807 - 1, -5))
    let total = 0
    for i in range(1, 101):
        total = total + i
    print("sum 1..100:", total)

    # push shares the array with every holder; push and array_push are one.
    let shelf = [Item("bolt", 10)]
    let same_shelf = shelf
    push(same_shelf, Item("nut", 20))
    array_push(shelf, Item("gear", 3))
    print(len(shelf), shelf)
    let first = same_shelf[0]
    first.count = 9
    print(shelf[0])
    let pair = (1, 2)
    let holder = [pair]
    push(holder, holder[0])
    print(holder)

    # array_new makes copies of one value: a shared array stays one array.
    let grid = array_new(3, [])
    push(grid[1], 7)
    print(grid, array_new(2, "x"), array_new(0, 1), array_new(-1, 1))

    # Maps keep insertion order; look-ups compare keys by value and variant.
    let stock = {"bolt": 10, "nut": 20, "gear": 3}
    print(map_get(stock, "nut"), map_get(stock, "washer"), stock.get("gear"))
    print(map_has(stock, "bolt"), stock.has("washer"), stock.contains("gear"))
    print(map_remove(stock, "nut"), stock, map_remove(stock, "washer"), stock)
    print(map_keys(stock), map_values(stock), stock.keys(), stock.values(), stock.size())
    let keyed = {}
    keyed[1] = "int one"
    keyed[1.0] = "float one"
    keyed[(1, 2)] = "tuple"
    print(map_get(keyed, 1), map_get(keyed, 1.0), map_get(keyed, (1, 2)), map_has(keyed, 2))
    print(map_keys({}), map_values({}), {})

    # Checked failures are catchable and change nothing.
    let anything = {}
    anything["float"] = 5.0
    anything["text"] = "t"
    anything["list"] = [1]
    anything["int"] = 3
    try:
        range(map_get(anything, "float"))
    catch e:
        failure("range(Float)", e)
    try:
        range(map_get(anything, "int"), map_get(anything, "text"))
    catch e:
        failure("range(Int, String)", e)
    try:
        range(0, map_get(anything, "float"), 1)
    catch e:
        failure("range(Int, Float, Int)", e)
    try:
        range(0, 10, 0)
    catch e:
        failure("range step 0", e)
    try:
        array_new(map_get(anything, "float"), 0)
    catch e:
        failure("array_new(Float)", e)
    try:
        let huge = array_new(4611686018427387904, 0)
        print(len(huge))
    catch e:
        failure("array_new(2^62)", e)
    try:
        let huge = range(-9223372036854775807, 9223372036854775807)
        print(len(huge))
    catch e:
        failure("range(full)", e)
    try:
        map_get(map_get(anything, "list"), 0)
    catch e:
        failure("map_get(Array)", e)
    try:
        map_has(3, 0)
    catch e:
        failure("map_has(Int)", e)
    try:
        map_remove("text", 0)
    catch e:
        failure("map_remove(String)", e)
    try:
        map_keys(null)
    catch e:
        failure("map_keys(Null)", e)
    try:
        map_values((1, 2))
    catch e:
        failure("map_values(Tuple)", e)
    print(anything)
    return 0

#> 6 0 3 2 1
#> 6 2
#> [0, 1, 2, 3, 4] [2, 3, 4] [10, 7, 4, 1] [0, 4, 8]
#> [] [] [] []
#> [9223372036854775805, 9223372036854775806]
#> [9223372036854775800, 9223372036854775804]
#> [-9223372036854775800, -9223372036854775805]
#> sum 1..100: 5050
#> 3 [Item { name: bolt, count: 10 }, Item { name: nut, count: 20 }, Item { name: gear, count: 3 }]
#> Item { name: bolt, count: 9 }
#> [(1, 2), (1, 2)]
#> [[7], [7], [7]] [x, x] [] []
#> 20 null 3
#> true false true
#> 20 {bolt: 10, gear: 3} null {bolt: 10, gear: 3}
#> [bolt, gear] [10, 3] [bolt, gear] [10, 3] 2
#> int one float one tuple false
#> [] [] {}
#> range(Float) -> 'range' expects Int, got 'Float'
#> range(Int, String) -> 'range' expects Ints, got ('Int', 'String')
#> range(Int, Float, Int) -> 'range' expects (Int, Int, Int)
#> range step 0 -> 'range' step cannot be zero
#> array_new(Float) -> 'array_new' length must be Int, got 'Float'
#> array_new(2^62) -> 'array_new' cannot allocate 4611686018427387904 elements
#> range(full) -> 'range' cannot allocate 18446744073709551614 elements
#> map_get(Array) -> 'map_get' expects a Map as first argument, got 'Array'
#> map_has(Int) -> 'map_has' expects a Map as first argument, got 'Int'
#> map_remove(String) -> 'map_remove' expects a Map as first argument, got 'String'
#> map_keys(Null) -> 'map_keys' expects a Map, got 'Null'
#> map_values(Tuple) -> 'map_values' expects a Map, got 'Tuple'
#> {float: 5, text: t, list: [1], int: 3}
# differs: display
#n! Native compile error: 17:54: in function 'main': a tuple cannot be compiled natively
# native exit: 1
#i> 6 0 3 2 1
#i> 6 2
#i> [0, 1, 2, 3, 4] [2, 3, 4] [10, 7, 4, 1] [0, 4, 8]
#i> [] [] [] []
#i> [9223372036854775805, 9223372036854775806]
#i> [9223372036854775800, 9223372036854775804]
#i> [-9223372036854775800, -9223372036854775805]
#i> sum 1..100: 5050
#i> 3 [Item(name: bolt, count: 10), Item(name: nut, count: 20), Item(name: gear, count: 3)]
#i> Item(name: bolt, count: 9)
#i> [(1, 2), (1, 2)]
#i> [[7], [7], [7]] [x, x] [] []
#i> 20 null 3
#i> true false true
#i> 20 {bolt: 10, gear: 3} null {bolt: 10, gear: 3}
#i> [bolt, gear] [10, 3] [bolt, gear] [10, 3] 2
#i> int one float one tuple false
#i> [] [] {}
#i> range(Float) -> 'range' expects Int, got 'Float'
#i> range(Int, String) -> 'range' expects Ints, got ('Int', 'String')
#i> range(Int, Float, Int) -> 'range' expects (Int, Int, Int)
#i> range step 0 -> 'range' step cannot be zero
#i> array_new(Float) -> 'array_new' length must be Int, got 'Float'
#i> array_new(2^62) -> 'array_new' cannot allocate 4611686018427387904 elements
#i> range(full) -> 'range' cannot allocate 18446744073709551614 elements
#i> map_get(Array) -> 'map_get' expects a Map as first argument, got 'Array'
#i> map_has(Int) -> 'map_has' expects a Map as first argument, got 'Int'
#i> map_remove(String) -> 'map_remove' expects a Map as first argument, got 'String'
#i> map_keys(Null) -> 'map_keys' expects a Map, got 'Null'
#i> map_values(Tuple) -> 'map_values' expects a Map, got 'Tuple'
#i> {float: 5, text: t, list: [1], int: 3}
