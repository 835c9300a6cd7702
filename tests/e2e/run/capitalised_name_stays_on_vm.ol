# A Game with a capital letter is no reason to build natively: the program
# runs on the virtual machine and nothing is written beside it.
# engines: vm
#> on the machine
# absent: capitalised_name_stays_on_vm.c
#> 1

fn main() -> Int:
    print("on the machine")
    print(1.0)
    return 0
