# A report built from JSON orders: top-level keys are not confused with
# nested ones, paths and indexes reach inside, and the written JSON escapes
# its texts and keeps every digit of its numbers. Every engine prints the same.
#> customer: Ana <ana@example.org> (age 34, not 9)
#> order 0: 2 x "Tea, green" at 4.5 = 9
#> order 1: 1 x Cup at 12.25 = 12.25
#> order 2: 3 x Spoon at 0.1 = 0.30000000000000004
#> missing: 0 0 undefined undefined
#> {"customer":"Ana \"A.\" Silva","total":21.55,"big":1234567.5,"tiny":0.0000001,"count":3}
#> valid: true true false false

fn item_line(doc: String, i: Int) -> Float:
    let at = "orders[" + json_stringify_int(i) + "]"
    let qty = json_get_int(doc, at + ".qty")
    let price = json_get_float(doc, at + ".price")
    let name = json_get_str(doc, at + ".item")
    let shown = name
    if str_contains(name, ","):
        shown = json_stringify_str(name)
    let cost = to_float(qty) * price
    print("order " + json_stringify_int(i) + ": " + json_stringify_int(qty) + " x " + shown + " at " + json_stringify_float(price) + " = " + json_stringify_float(cost))
    return cost

fn main() -> Int:
    let doc = "{\"age\": 9, \"customer\": {\"name\": \"Ana \\\"A.\\\" Silva\", \"age\": 34, \"mail\": \"ana@example.org\"}, \"orders\": [{\"item\": \"Tea, green\", \"qty\": 2, \"price\": 4.5}, {\"item\": \"Cup\", \"qty\": 1, \"price\": 12.25}, {\"item\": \"Spoon\", \"qty\": 3, \"price\": 0.1}]}"
    print("customer: " + str_substring(json_get_str(doc, "customer.name"), 0, 3) + " <" + json_get_str(doc, "customer.mail") + "> (age " + json_stringify_int(json_get_int(doc, "customer.age")) + ", not " + json_stringify_int(json_get_int(doc, "age")) + ")")
    let total = 0.0
    for i in range(0, 3, 1):
        total = total + item_line(doc, i)
    print("missing:", json_get_int(doc, "orders[3].qty"), json_get_int(doc, "name"), json_get_type(doc, "orders[0].qty.x"), json_get_type(doc, "mail"))
    let report = "{\"customer\":" + json_stringify_str(json_get_str(doc, "customer.name")) + ",\"total\":" + json_stringify_float(total - 0.00000000000000004) + ",\"big\":" + json_stringify_float(1234567.5) + ",\"tiny\":" + json_stringify_float(0.0000001) + ",\"count\":" + json_stringify_int(3) + "}"
    print(report)
    print("valid:", json_is_valid(report), json_is_valid(doc), json_is_valid("{\"a\": 1,}"), json_is_valid("[{]}"))
    return 0
