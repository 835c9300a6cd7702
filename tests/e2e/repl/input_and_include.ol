# A chunk that reads input takes the next line typed, not the prompt; an
# include runs the included program silently and binds its definitions.
# command: repl
#< let name = input("name? ")
#< Ada
#< "hello " + name
#< include "helper.ol"
#< twice(21)
#< include "missing_helper.ol"
#>Orlith 1.0.0 Interactive REPL
#>Type ':help' for commands, ':exit' or Ctrl+C to quit.
#>
#>orlith> name? name = Ada
#>orlith> hello Ada
#>orlith> Included 'helper.ol'
#>orlith> 42
#>orlith> orlith> 
#>Goodbye!
#!Could not read file 'missing_helper.ol': No such file or directory
