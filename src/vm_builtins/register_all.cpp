#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {

void register_all() {
    register_console();
    register_assertions();
    register_collections();
    register_strings();
    register_numbers();
    register_time();
    register_files();
    register_os();
    register_json();
    register_net();
    register_threads();
    register_machine_devices();
    register_gui();
    register_ui();
}

}  // namespace orlith::vm_builtins
