# Word frequencies of a few lines read from standard input, using for loops,
# text methods and map methods; words are reported in first-seen order.
#< The quick brown fox
#< jumps over the lazy dog
#<   THE END  
#n! Native compile error: 19:40: in function 'count_words': a map with String keys cannot be compiled natively
# native exit: 1
#> the 3
#> quick 1
#> brown 1
#> fox 1
#> jumps 1
#> over 1
#> lazy 1
#> dog 1
#> end 1
#> lines 3 words 11 distinct 9

fn count_words(lines: List[String]) -> Map[String, Int]:
    let counts: Map[String, Int] = {}
    for line in lines:
        for word in line.trim().split(" "):
            if word == "":
                continue
            let key = word.to_lower()
            if counts.has(key):
                counts[key] = counts[key] + 1
            else:
                counts[key] = 1
    return counts

fn main() -> Int:
    let lines: List[String] = []
    let line = io_read_line()
    while line != "":
        push(lines, line)
        line = io_read_line()
    let counts = count_words(lines)
    let total = 0
    for key in counts.keys():
        print(key, counts[key])
        total = total + counts[key]
    print("lines", len(lines), "words", total, "distinct", counts.size())
    return 0
