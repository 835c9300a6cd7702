# "bytecode" is no native target name: --target bytecode builds the image.
# The flag's value is an argument like any other, so the input comes first.
# command: build {file} --target bytecode
#> Compiled 'target_bytecode.ol' -> 'target_bytecode.olbc'

fn main() -> Int:
    return 0
