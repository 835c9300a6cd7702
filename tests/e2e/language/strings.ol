# Text concatenation, escapes, indexing by character and the len field.
#> Hello, World
#> tab	end
#> quote " and backslash \
#> é 6
#> ab

fn main() -> Int:
    let greeting = "Hello" + ", " + "World"
    print(greeting)
    print("tab\tend")
    print("quote \" and backslash \\")
    let word = "héllo"
    print(word[1], word.len)
    print("a" + "b")
    return 0
