# compile and package resolve their input first, then report that the native
# back end is missing; build hands over to compile when a target name is given.
# command: compile {file}
# command: package {file} --target web
# command: build {file} web
# command: build --target linux
# exit: 1 1 1 1
#! Error: the 'compile' command is not available in this build
#! Error: the 'package' command is not available in this build
#! Error: the 'compile' command is not available in this build
#! Error: the 'compile' command is not available in this build

fn main() -> Int:
    return 0
