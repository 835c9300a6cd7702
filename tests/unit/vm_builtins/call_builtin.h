// Calls one registered built-in handler directly, as CallBuiltin would.
#pragma once

#include <string>
#include <vector>

#include "vm/builtin_table.h"
#include "vm/machine.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::test {

// Calls register_all before every lookup, so a test needs no setup of its own. An id with no
// handler gives an error result rather than a call through an empty handler.
inline VmBuiltinResult call_builtin(OrlithVM& vm, BuiltinId id, std::vector<VmValue> args) {
    vm_builtins::register_all();
    VmBuiltinHandler handler = vm::builtin_handler(id);
    if (!handler) return err("no handler registered");
    return handler(vm, std::span<VmValue>(args));
}

inline VmValue str(const char* text) { return VmValue::make_string(text); }

}  // namespace orlith::test
