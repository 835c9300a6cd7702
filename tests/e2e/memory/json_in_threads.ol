# 100 threads one after another, each reading a JSON document of 8,193
# numbers, which the thread keeps as it keeps the documents it read last.
# Natively a document's tables are the C allocator's, which the collector
# does not give back: each thread gives back its own as it ends (without
# that, 100 such threads outgrow the limit below).
# native address space: 128 MiB

fn read(t: Int) -> Int:
    let items = "7,"
    for i in range(12):
        items = items + items
    let doc = "[" + items + items + "7]"
    return json_get_int(doc, "[" + json_stringify_int(t * 97 % 8193) + "]") + t

fn main():
    let total = 0
    for t in range(100):
        total = total + thread_join(thread_spawn("read", t))
    print(total)

#> 5650
