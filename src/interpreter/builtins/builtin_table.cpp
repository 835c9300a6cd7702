#include "interpreter/builtins/builtin_table.h"

namespace orlith::interpreter {

const BuiltinTable& builtin_table() {
    static const BuiltinTable table = [] {
        BuiltinTable t{};
        register_console(t);
        register_assertions(t);
        register_collections(t);
        register_strings(t);
        register_numbers(t);
        register_time(t);
        register_files(t);
        register_os(t);
        register_json(t);
        register_threads(t);
        register_machine_devices(t);
        register_net(t);
        register_gui(t);
        register_ui(t);
        return t;
    }();
    return table;
}

}  // namespace orlith::interpreter
