# Word counting: 4,000 lines of 100 words drawn from 30,000 distinct ones
# (2 to 10 letters), each line made, split at blanks and every word counted
# in a Map[String, Int]; then the most frequent word is found.

fn word(n: Int) -> String:
    let syllables = ["ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo", "ze", "pa"]
    let w = syllables[n % 10]
    let k = n / 10
    while k > 0:
        w = w + syllables[k % 10]
        k = k / 10
    return w

fn main() -> Int:
    let counts: Map[String, Int] = {}
    let x = 12345
    let n = 0
    let line_number = 0
    while line_number < 4000:
        let line = ""
        let j = 0
        while j < 100:
            x = (x * 1103515245 + 12345) % 2147483648
            line = line + word(x / 65536 % 30000) + " "
            j = j + 1
        let words = str_split(line, " ")
        let i = 0
        while i < len(words) - 1:
            let w = words[i]
            if map_has(counts, w):
                counts[w] = counts[w] + 1
            else:
                counts[w] = 1
            i = i + 1
        n = n + i
        line_number = line_number + 1
    let best = ""
    let most = 0
    let keys = map_keys(counts)
    let i = 0
    while i < len(keys):
        if counts[keys[i]] > most:
            most = counts[keys[i]]
            best = keys[i]
        i = i + 1
    print(n, len(counts), best, most, counts[word(0)], counts[word(29999)])
    return 0
