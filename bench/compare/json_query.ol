# JSON parse and query: a 5 MB document of 45,000 records is built in blocks,
# then checked and queried by path four times; every query reads the whole
# document again.

fn digits(n: Int) -> String:
    let names = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9"]
    if n < 10:
        return names[n]
    return digits(n / 10) + names[n % 10]

fn record(i: Int) -> String:
    return "{\"id\": " + digits(i) + ", \"name\": \"item " + digits(i) + "\", \"tags\": [\"red\", \"blue\"], \"active\": true, \"note\": null, \"price\": {\"units\": " + digits(i % 1000) + ", \"cents\": " + digits(i % 100) + "}}"

fn build_document(records: Int) -> String:
    let doc = "{\"count\": " + digits(records) + ", \"items\": ["
    let block = ""
    let i = 0
    while i < records:
        if i > 0:
            block = block + ",\n"
        block = block + record(i)
        if i % 100 == 99:
            doc = doc + block
            block = ""
        i = i + 1
    return doc + block + "]}"

fn main() -> Int:
    let doc = build_document(45000)
    let valid = json_is_valid(doc)
    let id = json_get_int(doc, "items[12345].id")
    let name = json_get_str(doc, "items[44444].name")
    let units = json_get_int(doc, "items[31337].price.units")
    print(len(doc), valid, id, name, units)
    return 0
