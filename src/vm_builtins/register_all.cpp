/*
 * Fills the machine's built-in table from the shared runtime lists, each instantiated for
 * VmEngine. Every group registration sends its list through register_list, which tags a few ids
 * with an intrinsic so the run loop can handle their common cases without calling the handler.
 * register_all runs the groups in a fixed order, with threads registered between net and the
 * machine devices.
 */
#include "runtime/assertion_builtins.h"
#include "runtime/clock_builtins.h"
#include "runtime/collection_builtins.h"
#include "runtime/console_builtins.h"
#include "runtime/device_builtins.h"
#include "runtime/file_builtins.h"
#include "runtime/gui_builtins.h"
#include "runtime/json_builtins.h"
#include "runtime/net_builtins.h"
#include "runtime/number_builtins.h"
#include "runtime/system_builtins.h"
#include "runtime/text_builtins.h"
#include "vm/builtin_table.h"
#include "vm_builtins/engine.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

// The built-ins whose common cases the run loop carries out itself.
vm::Intrinsic intrinsic_of(BuiltinId id) {
    // Push and array_push share one intrinsic, so both take the same fast path in the run loop.
    switch (id) {
        case BuiltinId::len:
            return vm::Intrinsic::Len;
        case BuiltinId::push:
        case BuiltinId::array_push:
            return vm::Intrinsic::Push;
        case BuiltinId::map_has:
            return vm::Intrinsic::MapHas;
        case BuiltinId::map_get:
            return vm::Intrinsic::MapGet;
        case BuiltinId::to_float:
            return vm::Intrinsic::ToFloat;
        case BuiltinId::sqrt:
            return vm::Intrinsic::Sqrt;
        // Every other id gets None, and the run loop always calls its handler.
        default:
            return vm::Intrinsic::None;
    }
}

}  // namespace

// Each entry is registered with its id, its handler and the intrinsic looked up for that id; an
// empty list registers nothing.
void register_list(VmBuiltinList list) {
    for (const auto& builtin : list) vm::register_builtin(builtin.id, builtin.handler, intrinsic_of(builtin.id));
}

void register_console() { register_list(runtime::console_builtins::list<VmEngine>()); }
void register_assertions() { register_list(runtime::assertion_builtins::list<VmEngine>()); }
void register_collections() { register_list(runtime::collection_builtins::list<VmEngine>()); }
void register_strings() { register_list(runtime::text_builtins::list<VmEngine>()); }
void register_numbers() { register_list(runtime::number_builtins::list<VmEngine>()); }
void register_time() { register_list(runtime::clock_builtins::list<VmEngine>()); }
void register_files() { register_list(runtime::file_builtins::list<VmEngine>()); }
void register_os() { register_list(runtime::system_builtins::list<VmEngine>()); }
void register_json() { register_list(runtime::json_builtins::list<VmEngine>()); }
void register_net() { register_list(runtime::net_builtins::list<VmEngine>()); }
void register_machine_devices() { register_list(runtime::device_builtins::list<VmEngine>()); }
void register_gui() { register_list(runtime::gui_list<VmEngine>()); }
void register_ui() { register_list(runtime::ui_list<VmEngine>()); }

// Calls each group once, in this order; a new group must be added here or its built-ins are never
// registered.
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
