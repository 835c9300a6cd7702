// How CallBuiltin reaches the built-in functions, which live outside this
// library: a process-wide table from BuiltinId (builtins/builtins.h) to a
// handler. The built-in libraries fill it once at start-up, before any
// machine runs; each run resolves every name it calls to its handler once.
//
// A handler receives the arguments in call order where they lie, at the top
// of the machine's stack (it may move them out), and returns the one value
// the call pushes in their place, or a failure message, which the machine
// raises like any failing instruction (try blocks catch it). Handlers may
// use the machine's public interface (sinks, memory and ports, frame-buffer
// and socket state, the loaded program) but must not push or pop values or
// run code on it: a machine is not re-entrant.
//
// A handler may also name an intrinsic: logic the run loop carries out itself
// for the common argument types (those listed below), without calling the
// handler. The adapter that names one promises that its handler gives the
// same result for those types; any other arguments still reach the handler.
//
// A name outside the built-in list pushes Int 0 and drops its arguments; a
// listed name whose handler has not been registered fails with "Built-in
// '{}' is not available in this build".
#pragma once

#include <cstdint>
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

enum class Intrinsic : std::uint8_t {
    None,
    Len,     // one String, Array, Tuple or Map: its length as an Int
    Push,    // an Array and a value: appends the value, gives Unit
    MapHas,  // a Map and a key: whether a pair has an equal key
    MapGet,  // a Map and a key: the first equal key's value, or Null
    ToFloat, // one Int or Float: the nearest Float
    Sqrt,    // one Int or Float: the square root of the nearest Float
};

// Installs (or, with null, removes) the handler of one built-in for every
// machine of the process, with no intrinsic.
void register_builtin(BuiltinId id, VmBuiltinHandler handler) noexcept;
// The same with the intrinsic the handler stands for.
void register_builtin(BuiltinId id, VmBuiltinHandler handler, Intrinsic intrinsic) noexcept;

// The registered handler, or null.
VmBuiltinHandler builtin_handler(BuiltinId id) noexcept;
// The intrinsic registered with the handler.
Intrinsic builtin_intrinsic(BuiltinId id) noexcept;
// A number that every registration changes: code decoded for the table as
// it was at one version is decoded again when the version has moved.
std::uint64_t builtin_table_version() noexcept;

}  // namespace vm
}  // namespace orlith
