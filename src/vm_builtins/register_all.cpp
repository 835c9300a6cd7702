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
}

}  // namespace orlith::vm_builtins
