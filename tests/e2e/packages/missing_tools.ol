# Without git or curl on the search path, the commands that need them say
# that the program cannot be started.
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
#! Add error: Failed to execute 'git clone': No such file or directory. Is git installed?
#! Search error: curl error: No such file or directory
#! Info error: curl error: No such file or directory
#! Publish error: Failed to execute curl for publish: No such file or directory. Is curl installed?
#! Add error: curl error: No such file or directory
# Linux only: the system's texts for a missing program (missing_tools_windows.ol is the Windows twin)
# platform: linux
