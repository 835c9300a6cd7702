# Colon commands match the whole line exactly; ":reset" forgets every
# binding; ":exit" ends the prompt with status 0.
# command: repl
#< :globals
#< :help
#< :h
#< :EXIT
#< :exit 
#< let x = 1
#< :reset
#< :globals
#< x
#< :q
#< 1 + 1
#>Orlith 1.0.0 Interactive REPL
#>Type ':help' for commands, ':exit' or Ctrl+C to quit.
#>
#>orlith> No user-defined variables or functions in active session.
#>orlith> Orlith REPL Commands:
#>   :help, :h      Show this help message
#>   :exit, :q      Exit the REPL
#>   :clear         Clear console screen
#>   :globals       List all active variables and functions
#>   :reset         Reset environment and active variables
#>
#>You can evaluate expressions, define variables (`let x = 10`),
#>define multi-line functions, and invoke `show(...)`.
#>orlith> Orlith REPL Commands:
#>   :help, :h      Show this help message
#>   :exit, :q      Exit the REPL
#>   :clear         Clear console screen
#>   :globals       List all active variables and functions
#>   :reset         Reset environment and active variables
#>
#>You can evaluate expressions, define variables (`let x = 10`),
#>define multi-line functions, and invoke `show(...)`.
#>orlith> Unknown REPL command ':EXIT'. Type ':help' for available commands.
#>orlith> Unknown REPL command ':exit '. Type ':help' for available commands.
#>orlith> x = 1
#>orlith> Environment reset.
#>orlith> No user-defined variables or functions in active session.
#>orlith> orlith> Goodbye!
#!Runtime error at 1:1: Undefined variable 'x'
