# compile and package go through the native back end; build hands over to
# compile when a target name is among its arguments (compile itself reads only
# --target, so the host's target is used). A flag's value is never the input,
# so "build --target linux" has none (and no manifest is found).
# command: compile {file}
# command: package {file} --target web
# command: build {file} web
# command: build --target linux
# command: compile {file} --emit-c -o out.c --freestanding
# command: compile {file} --target linux -o
# command: compile {file} --target mac
# command: package {file} --out ignored --app-name
# command: compile {file} --freestanding --target linux
# exit: 0 0 0 1 0 1 1 0 0
#> AOT compiled (linux) 'native_commands.ol' -> 'native_commands'
#> Packaged (web) bundle: './native_commands_web_bundle'
#> AOT compiled (linux) 'native_commands.ol' -> 'native_commands'
#> Generated C source: 'out.c'
#> Packaged (android) bundle: './native_commands_android_bundle'
#> AOT compiled freestanding kernel object 'native_commands.ol' -> 'native_commands.o'
#! Error: No input file specified and no 'orlith.toml' manifest found.
#! Usage: orlith build <file.ol>
#! Error: -o requires an output path argument.
#! Error: Unknown target platform 'mac'. Supported targets: windows, linux, android, web
# listing: native_commands_web_bundle = build_web.bat build_web.sh index.html main.c
# listing: native_commands_android_bundle = AndroidManifest.xml CMakeLists.txt build_android.bat build_android.sh jni main.c res
# absent: ignored

fn main() -> Int:
    return 0
# Linux only: the native route runs gcc
# platform: linux
