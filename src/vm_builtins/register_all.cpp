#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {

void register_all() {
    register_console();
    register_assertions();
}

}  // namespace orlith::vm_builtins
