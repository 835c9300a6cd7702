// "thread_spawn", and the words of the thread and channel built-ins
// (runtime/thread_builtins.h) on the machine.
//
// No VmValue ever crosses threads (their reference counts are not atomic):
// a spawned thread gets the immutable program, the function's name and at
// most one Int, String or Bool, rebuilt as a value of its own machine; the
// thread's Int result and channel messages come back as plain data.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "concurrency/thread_error.h"
#include "concurrency/threads.h"
#include "platform/thread.h"
#include "runtime/thread_builtins.h"
#include "vm/builtin_table.h"
#include "vm/machine.h"
#include "vm_builtins/engine.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

using runtime::thread_builtins::quoted;

std::string got(std::string head, const VmValue& value) {
    head += ", got '";
    head += value.type_name();
    head += '\'';
    return head;
}

// The one value a thread may start with, as plain data.
using ThreadArgument = std::variant<std::monostate, std::int64_t, std::string, bool>;

ThreadArgument thread_argument(std::span<VmValue> args) {
    if (args.size() < 2) return {};
    const VmValue& v = args[1];
    if (v.is_int()) return v.as_int();
    if (v.is_string()) return std::string(v.as_string());
    if (v.is_bool()) return v.as_bool();
    return {};  // any other kind is dropped: the function gets Unit
}

std::optional<VmValue> to_value(const ThreadArgument& argument) {
    if (const auto* i = std::get_if<std::int64_t>(&argument)) return VmValue::make_int(*i);
    if (const auto* s = std::get_if<std::string>(&argument)) return VmValue::make_string(*s);
    if (const auto* b = std::get_if<bool>(&argument)) return VmValue::make_bool(*b);
    return std::nullopt;
}

// What the program's top-level code would define first: every function and
// struct constructor as a global under its name (a later constant of the
// same name wins, as a later declaration does). The top-level statements
// themselves never run in a thread.
void define_program_functions(OrlithVM& machine, const BytecodeProgram& program) {
    for (std::size_t i = 0; i < program.constants.size(); ++i) {
        if (const FunctionProto* f = program.constants[i].as_function()) {
            machine.define_global(f->name, VmValue::make_function(static_cast<std::uint32_t>(i)));
        }
    }
}

// The stack of a spawned thread. The machine keeps the program's calls on a
// stack of its own, so this is what one built-in call may take at most:
// printing a value nested 1,000 levels deep and reading JSON nested to its
// limit take about 350 KiB on a plain build.
constexpr std::size_t kThreadStackSize = (std::size_t{1} << 20) * platform::kStackScale;

// The body of a spawned thread: a fresh machine runs the named function.
std::int64_t run_thread(const BytecodeProgram& program, const std::string& function,
                        const ThreadArgument& argument, const VmOutputSink& sink) {
    OrlithVM machine;
    if (sink) machine.with_output_sink(sink);
    define_program_functions(machine, program);
    auto result = machine.execute_function(program, function, to_value(argument));
    if (!result) {
        const std::string_view parts[] = {VmError::kDisplayPrefix, result.error().message};
        concurrency::report_thread_error(function, parts);
        return -1;
    }
    return result.value().is_int() ? result.value().as_int() : 0;
}

VmBuiltinResult thread_spawn(OrlithVM& vm, std::span<VmValue> args) {
    if (args.empty()) return err(quoted(BuiltinId::thread_spawn) + " expects at least 1 argument");
    if (!args[0].is_string()) {
        return err(got(quoted(BuiltinId::thread_spawn) + " expects function name as String", args[0]));
    }
    ThreadArgument argument = thread_argument(args);
    std::shared_ptr<const BytecodeProgram> program = vm.program();
    if (!program)
        return err(quoted(BuiltinId::thread_spawn) + " requires an active bytecode program context");
    // Whether the function exists is found out inside the thread.
    // The thread's lines go where the spawning machine's go (a test's capture).
    std::string function(args[0].as_string());
    auto body = [program = std::move(program), function, argument = std::move(argument),
                 sink = vm.output_sink()] { return run_thread(*program, function, argument, sink); };
    const concurrency::ThreadId id = concurrency::spawn_program_thread(
        function, std::move(body), kThreadStackSize, [](std::string message) { return VmError{std::move(message)}.display(); });
    return VmValue::make_int(static_cast<std::int64_t>(id));
}

std::string channel_id_message(BuiltinId id, const VmValue& value) {
    return got(quoted(id) + " expects channel ID as Int", value);
}

}  // namespace

std::optional<std::string> VmEngine::ThreadWords::join_fault(std::span<VmValue> args) {
    if (args.empty()) return quoted(BuiltinId::thread_join) + " expects 1 argument";
    if (!args[0].is_int()) return got(quoted(BuiltinId::thread_join) + " expects thread ID as Int", args[0]);
    return std::nullopt;
}

std::optional<std::string> VmEngine::ThreadWords::channel_fault(BuiltinId id, std::span<VmValue> args) {
    if (args.empty()) return quoted(id) + " expects 1 argument: (channel_id)";
    if (!args[0].is_int()) return channel_id_message(id, args[0]);
    return std::nullopt;
}

// Checked in this order: the id's kind, the value's kind, then the count,
// so a lone argument of the wrong kind names the id.
std::optional<std::string> VmEngine::ThreadWords::send_fault(BuiltinId id, std::string_view kind,
                                                             bool (*accepts)(const VmValue&),
                                                             std::span<VmValue> args) {
    if (!args.empty() && !args[0].is_int()) return channel_id_message(id, args[0]);
    if (args.size() >= 2 && !accepts(args[1])) {
        return got(quoted(id) + " expects value as " + std::string(kind), args[1]);
    }
    if (args.size() < 2) return quoted(id) + " expects 2 arguments: (channel_id, value)";
    return std::nullopt;
}

void register_threads() {
    vm::register_builtin(BuiltinId::thread_spawn, thread_spawn);
    register_list(runtime::thread_builtins::list<VmEngine>());
}

}  // namespace orlith::vm_builtins
