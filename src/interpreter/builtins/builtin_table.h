// How the interpreter reaches its built-in functions: one handler per entry
// of the built-in list (builtins/builtins.h), filled once from the families
// (runtime/*_builtins.h, bound by builtins/engine.h). A handler receives the evaluated arguments (it may move them
// out) and returns the call's value or a failure message, which the
// interpreter raises at the call's position. An entry without a handler is
// a built-in this build lacks.
#pragma once

#include <array>
#include <span>
#include <string>

#include "builtins/builtins.h"
#include "common/result.h"
#include "interpreter/interpreter.h"

namespace orlith::interpreter {

using BuiltinResult = Result<Value, std::string>;
using BuiltinHandler = BuiltinResult (*)(Interpreter& in, std::span<Value> args);
using BuiltinTable = std::array<BuiltinHandler, builtins::kCount>;

// The filled table.
const BuiltinTable& builtin_table();

// The thread family, whose spawning is the interpreter's own; the others are
// filled from their engine-neutral lists (runtime/*_builtins.h, through
// builtins/engine.h).
void register_threads(BuiltinTable& table);

}  // namespace orlith::interpreter
