# A new application project runs on its first `orlith run`, builds, and is
# already formatted.
# command: init demo
# command in demo: run
# command in demo: check
# command in demo: build
# command in demo: fmt --check
#> Initialized binary Orlith package 'demo' in 'demo'
#> Hello from Orlith!
#> Check passed: syntax and types valid for './src/main.ol'
#> Compiled './src/main.ol' -> './src/main.olbc'
# file: demo/orlith.toml
#= [package]
#= name = "demo"
#= version = "0.1.0"
#= entrypoint = "src/main.ol"
#= authors = []
#= description = "Orlith application: demo"
#= license = "MIT"
#=
#= [dependencies]
# file: demo/src/main.ol
#= # Orlith Application: demo
#=
#= fn main() -> Int:
#=     print("Hello from Orlith!")
#=     return 0
# file: demo/.gitignore
#= target/
#= orlith_modules/
#= *.olbc
# platform: linux
