# Text from outside that is not UTF-8: a Latin-1 file ("Müller;Köln" with one
# byte per umlaut, a line holding the byte FF alone, then valid UTF-8 beside a
# Latin-1 byte and a cut sequence). Each byte that is not part of valid UTF-8
# reads as U+FFFD, and the lines and the rest of the text survive: read as a
# file, through std:fs and as standard input, on every engine.
# stdin from: fixtures/latin1.csv
include "std:fs"

fn main():
    let text = fs_read_to_string("fixtures/latin1.csv")
    print(text)
    print(len(text), fs_file_size("fixtures/latin1.csv"), read_file("fixtures/latin1.csv") == text)
    let lines = str_split(text, "\n")
    print(len(lines), lines[1], lines[2] == "�")
    print(input())
    print(input("> "))
    print(io_read_line() == "�")
    print(io_read_line())
    print("[" + input() + "]")

#> Name;Ort
#> M�ller;K�ln
#> �
#> Straße � �� end
#>
#> 52 40 true
#> 5 M�ller;K�ln true
#> Name;Ort
#> > M�ller;K�ln
#> true
#> Straße � �� end
#> []
