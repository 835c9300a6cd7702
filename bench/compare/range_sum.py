# Twenty million rounds of a counting loop, `for i in range(...)`.


def main():
    s = 0
    for i in range(20000000):
        s = s + i
    print(s)


main()
