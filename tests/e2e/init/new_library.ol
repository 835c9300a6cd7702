# --lib writes the library template, already formatted; a --name is kept as
# given.
# command: init lib --lib --name Foo-Bar
# command in lib: check
# command in lib: fmt --check
#> Initialized library Orlith package 'Foo-Bar' in 'lib'
#> Check passed: syntax and types valid for './src/lib.ol'
# file: lib/orlith.toml
#= [package]
#= name = "Foo-Bar"
#= version = "0.1.0"
#= entrypoint = "src/lib.ol"
#= authors = []
#= description = "A reusable Orlith library module: Foo-Bar"
#= license = "MIT"
#=
#= [dependencies]
# file: lib/src/lib.ol
#= # Orlith Library Module: Foo-Bar
#=
#= fn add(a: Int, b: Int) -> Int:
#=     return a + b
# absent: lib/src/main.ol
# platform: linux
