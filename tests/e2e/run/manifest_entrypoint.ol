# Without an input, run takes the entry point of the manifest in the working
# folder; flags do not count as an input.
# command in project: run
# command in project: run --native
# exit: 12 12
#> project entry point
#> project entry point
# Linux only: the native route runs gcc
# platform: linux
