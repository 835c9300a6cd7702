# No "tests" folder and no test files: the hint, and success.
# command in nothing: test
#>No Orlith test files found.
#>Place your tests in 'tests/*.ol' or specify a file/directory: 'orlith test <path>'
