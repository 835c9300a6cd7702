# Keys of every kind a map takes, removed and set again: the other pairs
# keep their order, a map with removals equals (and prints as) one built
# without them, and look-ups by equal keys (0.0 and -0.0, texts made at run
# time, equal lists and tuples) find the same pair.
#> {w1: 1, w5: 5, w9: 9, w13: 13, w17: 17, w21: 21, w25: 25, w29: 29, w33: 33, w37: 37}
#> true 10 w0 true
#> {1.5: one and a half, -2: minus two, 0: zero again} true
#> {[1, 2]: 12, []: 0} 12
#> {(1, a): true, (3, c): true}
#> 1 b false
#> {0: 0, 100: 100, 200: 200, 300: 300, 400: 400, 500: 500, 600: 600, 700: 700, 800: 800, 900: 900, 1000: 1000, 1100: 1100, 1200: 1200, 1300: 1300, 1400: 1400, 1500: 1500, 1600: 1600, 1700: 1700, 1800: 1800, 1900: 1900, 2000: 2000, 2100: 2100, 2200: 2200, 2300: 2300, 2400: 2400, 2500: 2500, 2600: 2600, 2700: 2700, 2800: 2800, 2900: 2900}
#n! Native compile error: 20:16: in function 'main': a map with String keys cannot be compiled natively
# native exit: 1

struct P:
    x: Int
    y: Int

fn main():
    let words: Map[String, Int] = {}
    let i = 0
    while i < 40:
        words["w" + json_stringify_int(i)] = i
        i = i + 1
    i = 0
    while i < 40:
        if i % 4 != 1:
            map_remove(words, "w" + json_stringify_int(i))
        i = i + 1
    print(words)
    words["w0"] = 100
    map_remove(words, "w1")
    map_remove(words, "nothing")
    let plain: Map[String, Int] = {"w5": 5, "w9": 9, "w13": 13, "w17": 17, "w21": 21, "w25": 25, "w29": 29, "w33": 33, "w37": 37, "w0": 100}
    print(words == plain, len(words), map_keys(words)[len(words) - 1], map_has(words, "w" + "13"))

    let floats: Map[Float, String] = {0.0: "zero", 1.5: "one and a half", -2.0: "minus two"}
    map_remove(floats, -0.0)
    floats[0.0] = "zero again"
    print(floats, map_has(floats, 1.5))

    let lists: Map[List[Int], Int] = {}
    lists[[1, 2]] = 12
    lists[[3]] = 3
    lists[[]] = 0
    map_remove(lists, [3])
    print(lists, lists[[1, 2]])

    let pairs: Map[(Int, String), Bool] = {(1, "a"): true, (2, "b"): false, (3, "c"): true}
    map_remove(pairs, (2, "b"))
    print(pairs)

    let points: Map[P, String] = {}
    points[P(1, 2)] = "a"
    points[P(3, 4)] = "b"
    map_remove(points, P(1, 2))
    print(len(points), points[P(3, 4)], map_has(points, P(1, 2)))

    let big: Map[String, Int] = {}
    i = 0
    while i < 3000:
        big[json_stringify_int(i)] = i
        i = i + 1
    i = 0
    while i < 3000:
        if i % 100 != 0:
            map_remove(big, json_stringify_int(i))
        i = i + 1
    print(big)
