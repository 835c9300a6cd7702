# Text from outside the program that is not UTF-8: each byte that is not part
# of valid UTF-8 reads as U+FFFD and the rest is kept, on every engine, in an
# environment variable's value, a folder entry's name, a program argument and
# characters read one at a time (here "h", "é", the byte FF, a character cut
# short by "A", an emoji, and a lead byte cut short by the end). A name so
# read lists the entry but opens nothing: the file's name holds the byte.
# platform: linux
# env: OL_LATIN=K{xF6}ln {xFF}
# command: run {file} a{xFF}b {xE9}
# stdin from: fixtures/chars.bin
#> K�ln � 10
#> a�b 5 � 3
#> 1 n�x 5 false
#> [h] 1
#> [é] 2
#> [�] 3
#> [��] 6
#> [A] 1
#> [😀] 4
#> [�] 3
#> end

fn main():
    let latin = os_get_env("OL_LATIN")
    print(latin, len(latin))

    let args = os_get_args()
    let a = args[len(args) - 2]
    let b = args[len(args) - 1]
    print(a, len(a), b, len(b))

    os_exec("mkdir listed && : > listed/n$(printf '\\377')x")
    let names = fs_list_dir("listed")
    print(len(names), names[0], len(names[0]), fs_file_exists("listed/" + names[0]))

    let end = json_get_str("{\"a\": \"\\u0000\"}", "a")
    let c = io_read_char()
    while c != end:
        print("[" + c + "]", len(c))
        c = io_read_char()
    print("end")
