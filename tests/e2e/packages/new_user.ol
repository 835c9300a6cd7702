# A new user's round trip: a new project depends on a Git repository at a
# tag and includes it with "ext:"; the packed project, unpacked elsewhere,
# installs the same dependency and runs.
# command: run sh.ol "sh make_repos.sh"
# command: init fresh
# command in fresh: add file://{dir}/repos/mathlib.git --tag v1
# command in fresh: run {dir}/sh.ol "printf 'include \"ext:mathlib\"\n\nfn main() -> Int:\n    print(add(40, 2))\n    return 0\n' > src/main.ol"
# command in fresh: run
# command in fresh: run {dir}/sh.ol "@orlith pack --tree-shake > /dev/null"
# command: unpack fresh/dist/fresh-0.1.0.olpkg -o elsewhere
# command in elsewhere: install
# command in elsewhere: run
#> Initialized binary Orlith package 'fresh' in 'fresh'
#> Added external dependency 'mathlib' (commit 84ff48aa529958df654107e1c1173d5b1ac043eb)
#> 42
#> Extracted 3 files to 'elsewhere'
#> Installed 1 dependencies.
#> 42
# listing: elsewhere = orlith.lock orlith.toml orlith_modules src
# Linux only: the repositories are made with sh and git
# platform: linux
