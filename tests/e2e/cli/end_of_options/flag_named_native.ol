# A file named like a flag follows "--" on the native routes too: gcc gets
# "./-x.c", which it cannot take for an option. After "--" a command that
# takes one file refuses further words, as it refuses an argument it does
# not know; its flags go before "--" (a flag's value is never the input).
# run passes them to the program.
# command: compile --target linux -- -x.ol
# command: compile --emit-c -o -out.c -- -x.ol
# command: compile -- -x.ol --emit-c
# command: package -- -x.ol --target linux
# command: build -- -x.ol linux
# command: check -- -x.ol extra
# command: check x.ol -- extra
# command: run -n -- -x.ol a
# exit: 0 0 1 1 1 1 1 0
#> AOT compiled (linux) '-x.ol' -> '-x'
#> Generated C source: '-out.c'
#> built from -x.ol with 1 word(s) after its file
#! Error: Unknown argument '--emit-c' for 'compile'
#! Error: Unknown argument '--target' for 'package'
#! Error: Unknown argument 'linux' for 'build'
#! Error: Unknown argument 'extra' for 'check'
#! Error: Unknown argument 'extra' for 'check'
# platform: linux
# absent: -x_linux_bundle
# absent: -x.olbc

fn main():
    print("not run")
