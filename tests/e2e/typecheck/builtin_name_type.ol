# Every annotation naming a built-in type means that type, so no struct may
# take its name.
# exit: 1
#! Type error at 9:1: Cannot declare struct 'Unit': the name belongs to a built-in type; choose another name

fn metre() -> Unit:
    return Unit("m")

struct Unit:
    name: String

print(metre())
