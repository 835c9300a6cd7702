let len = [7, 8]
print(len(len), len[0])

fn bv_show(show: String):
    show(show, len(show))

bv_show("ab")
