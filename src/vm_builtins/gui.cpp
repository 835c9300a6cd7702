// The window, drawing, text and widget built-ins (runtime/gui_builtins.h) on
// the machine's off-screen window.
#include "runtime/gui_builtins.h"
#include "vm_builtins/engine.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {

void register_gui() { register_list(runtime::gui_list<VmEngine>()); }
void register_ui() { register_list(runtime::ui_list<VmEngine>()); }

}  // namespace orlith::vm_builtins
