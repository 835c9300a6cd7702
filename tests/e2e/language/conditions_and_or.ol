# Conditions of if, elif and while made of `and`, `or`, `not` and
# parentheses: each operand runs in order and only until the outcome is
# known, NaN compares false, and globals read in loops (a grid's width, a
# limit a function changes) give their value of the moment.
#> abc a ac ab
#> [0, 2, 4, 6, 8, 9]
#> [edge, inner, inner, edge]
#> [no, yes, yes, yes]
#> cells 12 sum 66 limit 2 rounds 3

let W = 4

let H = 3

let limit = 5

let said = ""

fn say(word: String, value: Bool) -> Bool:
    said = said + word
    return value

fn heard() -> String:
    let words = said
    said = ""
    return words

fn shrink():
    limit = limit - 1

fn main() -> Int:
    if say("a", true) and say("b", false) or say("c", false):
        print("wrong")
    let first = heard()
    if say("a", false) and say("b", true):
        print("wrong")
    let second = heard()
    while say("a", false) or say("c", false):
        print("wrong")
    let third = heard()
    if not (say("a", true) and say("b", true)):
        print("wrong")
    print(first, second, third, heard())
    let i = 0
    let seen = array_new(6, -1)
    let n = 0
    while i < 10 and (i % 2 == 0 or i == 9):
        seen[n] = i
        n = n + 1
        i = i + 1
        if i % 2 == 1 and i != 9:
            i = i + 1
    print(seen)
    let kinds = array_new(4, "")
    for k in range(4):
        if k == 0 or k == 1 and k > 5 or k == 3 and not (k == 2):
            kinds[k] = "edge"
        elif k >= 1 and k < 3:
            kinds[k] = "inner"
    print(kinds)
    let nan = 0.0 / 0.0
    let answers = array_new(4, "")
    for j in range(2):
        let x = 1.0
        if j == 0:
            x = nan
        if x < 2.0 or x >= 2.0:
            answers[j] = "yes"
        else:
            answers[j] = "no"
        if x != 5.0 or x == x:
            answers[j + 2] = "yes"
        else:
            answers[j + 2] = "no"
    print(answers)
    let cells = 0
    let sum = 0
    for y in range(H):
        for x in range(W):
            if x >= 0 and x < W and y < H:
                cells = cells + 1
                sum = sum + y * W + x
    let rounds = 0
    while rounds < limit:
        shrink()
        rounds = rounds + 1
    print("cells", cells, "sum", sum, "limit", limit, "rounds", rounds)
    return 0
