# "--check" lists the files that need formatting and fails; fmt formats
# them; a second check finds nothing. Folders named "target" or beginning
# with "." (".git", ".hidden") are skipped, ".OL" files are not collected from folders, and a
# link loop among folders ends.
# command in proj: fmt --check
# command in proj: fmt
# command in proj: fmt --check
# exit: 1 0 0
#>Needs formatting: ./sub/messy.ol
#>Formatted: ./sub/messy.ol
#!1 file(s) require formatting. Run 'orlith fmt' to format them.
# file: proj/sub/messy.ol
#=fn main():
#=     let x = 1 + 2  # sum
#=     show(x)
# file: proj/tidy.ol
#=fn tidy() -> Int:
#=     return 1
# file: proj/target/built.ol
#=x=1
# file: proj/.hidden/hook.ol
#=x=1
# file: proj/sub/UPPER.OL
#=z=3
# file: proj/sub/nested.ol
#=y = [1, 2]
