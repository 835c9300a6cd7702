# Errors go to standard error and the prompt goes on with every binding made
# before them, by earlier items of the same chunk too. The prompt answers a
# top-level break or continue itself, also one inside a block (more in
# loop_signals.ol).
# command: repl
#< let kept = 5
#< let broken = (1 +
#< kept
#< struct Point:
#<     x: Int
#<     y: Int
#<
#< let p = Point(1, 2)
#< let q = 1 / 0
#< p.x + kept
#< break
#< continue
#< if kept > 0:
#<     break
#<
#< return kept * 2
#< extern fn puts(s: String)
#< :globals
#>Orlith 1.0.0 Interactive REPL
#>Type ':help' for commands, ':exit' or Ctrl+C to quit.
#>
#>orlith> kept = 5
#>orlith> orlith> 5
#>orlith> ... ... ... Defined struct 'Point'
#>orlith> p = Point(x: 1, y: 2)
#>orlith> orlith> 6
#>orlith> orlith> orlith> ... ... orlith> 10
#>orlith> Declared extern function 'puts'
#>orlith> Active Session Bindings:
#>   Point = <struct Point>
#>   kept = 5
#>   p = Point(x: 1, y: 2)
#>   puts = <builtin puts>
#>orlith> 
#>Goodbye!
#!Parse error at 1:18: Expected expression, found '<newline>'
#!Runtime error at 1:9: Integer division by zero
#!Error: 'break' outside loop
#!Error: 'continue' outside loop
#!Error: 'break' outside loop
