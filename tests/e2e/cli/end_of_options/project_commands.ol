# After "--" the project commands take every word as a folder, a path or a
# name, whatever it begins with: no usage is printed.
# command: init -- -app
# command: init --lib -- -app/-lib
# command in -app: add --path -- -lib
# command in -app: remove -- -h
# command in -app: rm -- _lib
# command: unpack -o out -- -missing.olpkg
# exit: 0 0 0 1 0 1
#> Initialized binary Orlith package '_app' in '-app'
#> Initialized library Orlith package '_lib' in '-app/-lib'
#> Added local path dependency '_lib' -> '-lib'
#> Removed dependency '_lib'
#! Remove error: Dependency '-h' is not present in 'orlith.toml'
#! Unpack error: Archive file '-missing.olpkg' not found
# listing: -app = .gitignore -lib orlith.lock orlith.toml src
# absent: out

fn main():
    print("not run")
