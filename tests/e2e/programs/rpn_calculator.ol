# A reverse-Polish calculator that reads one token per line from standard
# input until "end", keeping its stack in a map from depth to value; errors
# are reported and the calculation goes on.
#< 3
#< 4
#< +
#< 5
#< *
#< print
#< 10
#< 0
#< /
#< drop
#< -
#< 2
#< 7
#< -
#< print
#< end
#> = 35
#> error: Division by zero
#> error: stack underflow
#> = -5
#> final depth 1
# differs: wording
#n! Native compile error: 39:5: in function 'push_value': 's' is shared on the virtual machine but copied in native code, so this program cannot be compiled natively
# native exit: 1
#i> = 35
#i> error: Integer division by zero
#i> error: stack underflow
#i> = -5
#i> final depth 1

struct Stack:
    items: Map[Int, Int]
    depth: Int

fn push_value(s: Stack, v: Int):
    s.items[s.depth] = v
    s.depth = s.depth + 1

fn pop_value(s: Stack) -> Int:
    if s.depth == 0:
        throw "stack underflow"
    s.depth = s.depth - 1
    return s.items[s.depth]

fn apply(op: String, a: Int, b: Int) -> Int:
    if op == "+":
        return a + b
    elif op == "-":
        return a - b
    elif op == "*":
        return a * b
    return a / b

fn is_operator(token: String) -> Bool:
    return token == "+" or token == "-" or token == "*" or token == "/"

fn main() -> Int:
    let stack = Stack({}, 0)
    let token = io_read_line()
    while token != "end":
        try:
            if is_operator(token):
                let b = pop_value(stack)
                let a = pop_value(stack)
                push_value(stack, apply(token, a, b))
            elif token == "print":
                let top = pop_value(stack)
                print("=", top)
                push_value(stack, top)
            elif token == "drop":
                pop_value(stack)
            else:
                push_value(stack, io_int(token))
        catch e:
            print("error:", e)
        token = io_read_line()
    print("final depth", stack.depth)
    return 0

fn io_int(token: String) -> Int:
    let digits = {"0": 0, "1": 1, "2": 2, "3": 3, "4": 4, "5": 5, "6": 6, "7": 7, "8": 8, "9": 9}
    let value = 0
    let i = 0
    while true:
        let ch = ""
        try:
            ch = token[i]
        catch:
            return value
        value = value * 10 + digits[ch]
        i = i + 1
    return value
