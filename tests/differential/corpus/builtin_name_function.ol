# Every route refuses this program: a declaration takes a built-in's name.

fn show(x: Int):
    print("mine", x)

show(7)
