# A break or continue that reaches the prompt gets the prompt's own answer
# wherever it stands in the statement: bare, in an if, an else, a try body
# or a handler; what ran before it in the statement stays done. Inside a
# loop it is the loop's; inside a function called outside any loop it fails
# in the interpreter as in a program.
# command: repl
#< break
#< continue
#< if true:
#<     break
#<
#< if true:
#<     continue
#<
#< if false:
#<     print("no")
#< else:
#<     break
#<
#< if false:
#<     print("no")
#< else:
#<     continue
#<
#< try:
#<     print("try before break")
#<     break
#< catch e:
#<     print("caught " + e)
#<
#< try:
#<     continue
#< catch e:
#<     print("caught " + e)
#<
#< try:
#<     throw "x"
#< catch e:
#<     print("handler before break")
#<     break
#<
#< try:
#<     throw "x"
#< catch e:
#<     continue
#<
#< let n = 0
#< while n < 5:
#<     n = n + 1
#<     if n == 2:
#<         continue
#<     if n == 4:
#<         break
#<     print(n)
#<
#< fn leave():
#<     break
#<
#< leave()
#< print("still here")
#>Orlith 1.0.0 Interactive REPL
#>Type ':help' for commands, ':exit' or Ctrl+C to quit.
#>
#>orlith> orlith> orlith> ... ... orlith> ... ... orlith> ... ... ... ... orlith> ... ... ... ... orlith> ... ... ... ... ... try before break
#>orlith> ... ... ... ... orlith> ... ... ... ... ... handler before break
#>orlith> ... ... ... ... orlith> n = 0
#>orlith> ... ... ... ... ... ... ... 1
#>3
#>orlith> ... ... Defined function 'leave'
#>orlith> orlith> still here
#>orlith> 
#>Goodbye!
#!Error: 'break' outside loop
#!Error: 'continue' outside loop
#!Error: 'break' outside loop
#!Error: 'continue' outside loop
#!Error: 'break' outside loop
#!Error: 'continue' outside loop
#!Error: 'break' outside loop
#!Error: 'continue' outside loop
#!Error: 'break' outside loop
#!Error: 'continue' outside loop
#!Runtime error at 2:5: 'break' outside of loop
