# A for over a value whose static type is Any (or says one kind while it
# holds another) walks what the value holds at run time: a text by
# character, multi-byte ones whole, however the value was typed; a list by
# element, as far as the length it had when the loop began. Natively a
# map of texts is refused before the loops are reached.
#n! Native compile error: 10:28: in function 'main': a map of Strings cannot be compiled natively
# native exit: 1

fn main() -> Int:
    let texts = map_values({1: "hé!", 2: "", 3: "ω𝄞z"})
    for ch in texts[0]:
        print(ch)
    for ch in texts[1]:
        print("never")
    let shown = ""
    for ch in texts[2]:
        let c: String = ch
        shown = shown + "[" + c + "]"
    print(shown)
    let count = 0
    for t in texts:
        for ch in t:
            count = count + 1
    print("characters", count)

    let lists = map_values({1: [1, 2, 3], 2: []})
    let sum = 0
    for x in lists[0]:
        let v: Int = x
        sum = sum + v
    print("sum", sum)
    for x in lists[1]:
        print("never")
    let grown: List[Int] = lists[0]
    let rounds = 0
    for x in grown:
        push(grown, x)
        rounds = rounds + 1
    print("rounds", rounds, "now", len(grown))

    # Typed as a list, holding a text: still its characters.
    let typed: List[String] = texts[0]
    let n = 0
    for ch in typed:
        n = n + 1
    print("typed as a list", n)
    return 0

#> h
#> é
#> !
#> [ω][𝄞][z]
#> characters 6
#> sum 6
#> rounds 3 now 6
#> typed as a list 3
