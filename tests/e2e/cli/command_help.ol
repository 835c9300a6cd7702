# "-h" or "--help" anywhere among a command's arguments prints the
# command's usage: its lines of the global help, and the flags they leave
# out. Nothing runs, is built or is written, although this program could be.
# For `run`, "--help" after the input path is the program's own argument.
# command: run -h
# command: check --help
# command: build --help
# command: fmt -h
# command: repl --help
# command: compile {file} --emit-c --help
# command: run -n -h {file}
# command: run {file} --help
#> Usage: orlith run [file.ol]
#>
#>   run [file.ol]      Execute a Orlith source file or project entrypoint
#>                      Flags: -n, --native (build with the C back end and run the executable)
#> Usage: orlith check [file.ol]
#>
#>   check [file.ol]    Check a Orlith source file for syntax & type errors
#> Usage: orlith build [file.ol]
#>
#>   build [file.ol]    Compile source code into bytecode or target executable
#>                      Flags: --target <bytecode|windows|linux|android|web>
#> Usage: orlith fmt [path]
#>
#>   fmt [path]         Format Orlith source code (supports --check)
#> Usage: orlith repl
#>
#>   repl               Start interactive REPL
#> Usage: orlith compile [file.ol]
#>
#>   compile [file.ol]  Compile to native machine code executable (AOT)
#>                      Flags: --target <windows|linux|android|web>, --emit-c, --freestanding, -o <output>
#> Usage: orlith run [file.ol]
#>
#>   run [file.ol]      Execute a Orlith source file or project entrypoint
#>                      Flags: -n, --native (build with the C back end and run the executable)
#> --help
# absent: command_help.olbc
# absent: command_help.c
# absent: command_help

fn main():
    let args = os_get_args()
    print(args[len(args) - 1])
