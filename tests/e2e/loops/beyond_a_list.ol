# Loops too large to be lists, in little memory: a range of 10^12 rounds
# and one of the whole Int range, each left after a few rounds; a text of
# 4 MB built in the program and walked to the end.
# address space: 150 MiB

fn first_over(limit: Int) -> Int:
    for i in range(0, 1000000000000, 7):
        if i > limit:
            return i
    return -1

fn main():
    let rounds = 0
    for i in range(1000000000000):
        if i == 5:
            break
        rounds = rounds + 1
    print("rounds", rounds)
    for i in range(-9223372036854775807 - 1, 9223372036854775807):
        if i > -9223372036854775807 + 1:
            print("from the bottom", i)
            break
    print("first over 50:", first_over(50))

    let text = "é"
    let i = 0
    while i < 400000:
        text = text + "0123456789"
        i = i + 1
    let chars = 0
    let sevens = 0
    for ch in text:
        chars = chars + 1
        if ch == "7":
            sevens = sevens + 1
    print(len(text), chars, sevens)

#> rounds 5
#> from the bottom -9223372036854775805
#> first over 50: 56
#> 4000002 4000001 400000
