# JSON parse and query: a 5 MB document of 45,000 records is built in blocks,
# then checked and queried by path four times; every query reads the whole
# document again (Python's json module, written in C).
import json

NAMES = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9"]


def digits(n):
    if n < 10:
        return NAMES[n]
    return digits(n // 10) + NAMES[n % 10]


def record(i):
    return "{\"id\": " + digits(i) + ", \"name\": \"item " + digits(i) + "\", \"tags\": [\"red\", \"blue\"], \"active\": true, \"note\": null, \"price\": {\"units\": " + digits(i % 1000) + ", \"cents\": " + digits(i % 100) + "}}"


def build_document(records):
    doc = "{\"count\": " + digits(records) + ", \"items\": ["
    block = ""
    i = 0
    while i < records:
        if i > 0:
            block = block + ",\n"
        block = block + record(i)
        if i % 100 == 99:
            doc = doc + block
            block = ""
        i = i + 1
    return doc + block + "]}"


def is_valid(doc):
    try:
        json.loads(doc)
        return True
    except ValueError:
        return False


def main():
    doc = build_document(45000)
    valid = is_valid(doc)
    ident = json.loads(doc)["items"][12345]["id"]
    name = json.loads(doc)["items"][44444]["name"]
    units = json.loads(doc)["items"][31337]["price"]["units"]
    print(len(doc), "true" if valid else "false", ident, name, units)


main()
