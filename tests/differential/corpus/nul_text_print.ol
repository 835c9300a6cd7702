let z22 = json_get_str("{\"a\": \"x\\u0000y\", \"b\": \"\\u0000\", \"c\": \"ab\\u0000\\u0000 cd\"}", "c")
print(z22)
