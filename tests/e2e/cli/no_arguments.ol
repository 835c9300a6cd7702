# With no argument at all the help text is printed.
# command:
#> Orlith 1.0.0 (Marnstead)
#> An independent, general-purpose programming language by Marnstead.
#>
#> Usage:
#>   orlith <command> [arguments]
#>
#> Commands:
#>   run [file.ol]      Execute a Orlith source file or project entrypoint
#>   check [file.ol]    Check a Orlith source file for syntax & type errors
#>   build [file.ol]    Compile source code into bytecode or target executable
#>                      Flags: --target <bytecode|windows|linux|android|web>
#>   compile [file.ol]  Compile to native machine code executable (AOT)
#>                      Flags: --target <windows|linux|android|web>, --emit-c, --freestanding, -o <output>
#>   package [file.ol]  Package into platform distributable (Android APK/scaffold, Web, etc.)
#>                      Flags: --target <android|web|windows|linux>, --app-name <name>, --package-id <id>, -o <dir>
#>   init [dir]         Initialize a new Orlith project or library
#>                      Flags: --lib (create library module), --bin (create app), --name <name>
#>   add <pkg>          Add a new dependency (Registry package, Git URL, or local path)
#>                      Flags: --version <ver>, --registry <url>, --tag <tag>, --branch <branch>, --as <name>, --path
#>   install            Install all dependencies specified in orlith.toml
#>   remove <name>      Remove an installed dependency
#>   pack [dir]         Verify and package project into a distribution archive (.olpkg)
#>                      Flags: -o <path>, --no-verify
#>   unpack <file>      Unpack a .olpkg distribution archive into a directory
#>                      Flags: -o <dir>
#>   login [token]      Authenticate with the central package registry (Parcelry)
#>                      Flags: --registry <url>
#>   logout             Clear stored registry authentication credentials
#>   publish [dir]      Package and publish project to the central registry
#>                      Flags: --registry <url>, --token <token>, --no-verify
#>   search <query>     Search for packages in the central registry
#>                      Flags: --registry <url>
#>   info <name>        Display detailed metadata for a package in the registry
#>                      Flags: --registry <url>
#>   cache <clean|list> Manage the global package cache (~/.orlith/cache)
#>   repl               Start interactive REPL
#>   fmt [path]         Format Orlith source code (supports --check)
#>   lsp                Start Language Server Protocol (LSP) server over stdio
#>   test [path]        Run Orlith test suites
#>                      Flags: --vm, --interp, --nocapture, -f/--filter <name>
#>
#> Options:
#>   -h, --help         Print this help message
#>   -V, --version      Print version information
