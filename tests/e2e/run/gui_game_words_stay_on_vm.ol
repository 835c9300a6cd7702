# On Linux a native program opens no window, so a source that mentions a gui,
# a game or the style guide is no reason to build natively: the program runs
# on the virtual machine and nothing is written beside it.
# engines: vm
#> on the machine 1
# absent: gui_game_words_stay_on_vm.c
# absent: gui_game_words_stay_on_vm

fn main() -> Int:
    print("on the machine", 1.0)
    return 0
# Linux only: Windows builds such a source natively
# platform: linux
