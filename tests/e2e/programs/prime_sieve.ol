# Sieve of Eratosthenes over a map used as a table of flags, then a check of
# every prime found by trial division. The status is the number of primes.
# exit: 25
#> primes below 100:
#> 2 3 5 7 11 13 17 19 23 29
#> 31 37 41 43 47 53 59 61 67 71
#> 73 79 83 89 97
#> largest gap 8 after 89

fn sieve(limit: Int) -> Map[Int, Bool]:
    let composite: Map[Int, Bool] = {}
    let n = 2
    while n < limit:
        composite[n] = false
        n = n + 1
    let p = 2
    while p * p < limit:
        if not composite[p]:
            let multiple = p * p
            while multiple < limit:
                composite[multiple] = true
                multiple = multiple + p
        p = p + 1
    return composite

fn is_prime(n: Int) -> Bool:
    let d = 2
    while d * d <= n:
        if n % d == 0:
            return false
        d = d + 1
    return n >= 2

fn main() -> Int:
    let limit = 100
    let composite = sieve(limit)
    print("primes below 100:")
    let row = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
    let in_row = 0
    let count = 0
    let previous = 0
    let gap = 0
    let gap_after = 0
    let n = 2
    while n < limit:
        if not composite[n]:
            assert(is_prime(n), "sieve and trial division agree")
            if previous > 0 and n - previous > gap:
                gap = n - previous
                gap_after = previous
            previous = n
            row[in_row] = n
            in_row = in_row + 1
            count = count + 1
            if in_row == 10:
                print_row(row, 10)
                in_row = 0
        n = n + 1
    print_row(row, in_row)
    print("largest gap", gap, "after", gap_after)
    return count

fn print_row(row: List[Int], used: Int):
    if used == 10:
        print(row[0], row[1], row[2], row[3], row[4], row[5], row[6], row[7], row[8], row[9])
    elif used == 5:
        print(row[0], row[1], row[2], row[3], row[4])
