# A manifest whose entry point names a missing file.
# command in badentry: run
# exit: 1
#! Configured entrypoint 'src/nope.ol' in './orlith.toml' does not exist.
# platform: linux
