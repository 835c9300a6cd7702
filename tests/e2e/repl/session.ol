# A session on piped input: values echoed (Unit is not), let and assignment
# echo the variable, a function typed over several lines under "... " is
# defined when an empty line closes it, and the bindings list in name order
# without the built-ins. An indented first line opens a block too (as a
# chunk of its own it does not parse). End of input inside a block drops it.
# command: repl these words are ignored
#< 1 + 2
#< show(5)
#< let x = 10
#< x = x + 1
#< fn add(a: Int, b: Int) -> Int:
#<     return a + b
#<
#< add(x, 1)
#< :globals
#<     show("indented lines open a block")
#<
#< fn never_defined():
#<     return 1
#>Orlith 1.0.0 Interactive REPL
#>Type ':help' for commands, ':exit' or Ctrl+C to quit.
#>
#>orlith> 3
#>orlith> 5
#>orlith> x = 10
#>orlith> x = 11
#>orlith> ... ... Defined function 'add'
#>orlith> 12
#>orlith> Active Session Bindings:
#>   fn add(a, b)
#>   x = 11
#>orlith> ... orlith> ... ... 
#>Goodbye!
#!Parse error at 1:1: Expected expression, found '<indent>'
