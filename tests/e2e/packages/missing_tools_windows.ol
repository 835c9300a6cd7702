# Without git or curl on the search path of a Windows host, the commands
# that need them say that the program cannot be started, in its words.
# env: PATH={dir}/nowhere
# command in app: add file:///nowhere/mathlib.git
# command: search json --registry https://127.0.0.1:1
# command: info json --registry https://127.0.0.1:1
# command: publish pub --token t --registry https://127.0.0.1:1
# command in jsonapp: add json --registry https://127.0.0.1:1
# exit: 1 1 1 1 1
#> Tip: Pass '--tree-shake' (or '-s') to prune unreferenced code and minimize publish payload.
#> Packaging 'pub' v0.1.0 with Pelloc...
#> Publishing to https://127.0.0.1:1...
#! Add error: Failed to execute 'git clone': File not found. Is git installed?
#! Search error: curl error: File not found
#! Info error: curl error: File not found
#! Publish error: Failed to execute curl for publish: File not found. Is curl installed?
#! Add error: curl error: File not found
# platform: windows
