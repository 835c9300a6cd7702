// How CallBuiltin reaches the built-in functions, which live outside this
// library: a process-wide table from BuiltinId (builtins/builtins.h) to a
// handler. The built-in libraries fill it once at start-up, before any
// machine runs; each run resolves every name it calls to its handler once.
//
// A handler receives the arguments in call order (it may move them out) and
// returns the one value the call pushes, or a failure message, which the
// machine raises like any failing instruction (try blocks catch it).
// Handlers may use the machine's public interface (sinks, memory and ports,
// frame-buffer and socket state, the loaded program) but must not run code
// on it: a machine is not re-entrant.
//
// A name outside the built-in list pushes Int 0 and drops its arguments; a
// listed name whose handler has not been registered fails with "Built-in
// '{}' is not available in this build".
#pragma once

#include <span>
#include <string>

#include "builtins/builtins.h"
#include "common/result.h"
#include "vm/value.h"

namespace orlith {

class OrlithVM;

using VmBuiltinResult = Result<VmValue, std::string>;
using VmBuiltinHandler = VmBuiltinResult (*)(OrlithVM& vm, std::span<VmValue> args);

namespace vm {

// Installs (or, with null, removes) the handler of one built-in for every
// machine of the process.
void register_builtin(BuiltinId id, VmBuiltinHandler handler) noexcept;

// The registered handler, or null.
VmBuiltinHandler builtin_handler(BuiltinId id) noexcept;

}  // namespace vm
}  // namespace orlith
