# A function that may end without returning gives no value on the machine,
# which prints as "()"; C has no such value, so a build that uses the result
# is refused.
#> positive
#> ()
#n! Native compile error: 13:7: using the result of 'label', which can end without returning a value, cannot be compiled natively
# native exit: 1

fn label(n: Int) -> String:
    if n > 0:
        return "positive"

print(label(1))
let none_here = label(0)
print(none_here)
