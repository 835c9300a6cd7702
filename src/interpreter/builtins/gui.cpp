// The window, drawing, text and widget built-ins (runtime/gui_builtins.h) on
// the interpreter's window.
#include "interpreter/builtins/engine.h"
#include "runtime/gui_builtins.h"

namespace orlith::interpreter {

void register_gui(BuiltinTable& t) { fill(t, runtime::gui_list<InterpreterEngine>()); }
void register_ui(BuiltinTable& t) { fill(t, runtime::ui_list<InterpreterEngine>()); }

}  // namespace orlith::interpreter
