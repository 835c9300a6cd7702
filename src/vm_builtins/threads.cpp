// Thread and channel built-ins. Unlike the other platform built-ins they
// check their arguments and fail with fixed messages.
//
// No VmValue ever crosses threads (their reference counts are not atomic):
// a spawned thread gets the immutable program, the function's name and at
// most one Int, String or Bool, rebuilt as a value of its own machine; the
// thread's Int result and channel messages come back as plain data.
#include "concurrency/threads.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "concurrency/channels.h"
#include "concurrency/thread_error.h"
#include "vm/builtin_table.h"
#include "vm/machine.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

std::string quoted(BuiltinId id) {
    std::string text = "'";
    text += builtins::name(id);
    text += '\'';
    return text;
}

std::string got(std::string head, const VmValue& value) {
    head += ", got '";
    head += value.type_name();
    head += '\'';
    return head;
}

// Ids below 1 name no thread and no channel; 0 is never issued.
std::uint64_t id_of(const VmValue& value) {
    return value.as_int() < 1 ? 0 : static_cast<std::uint64_t>(value.as_int());
}

// ---- threads ----------------------------------------------------------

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

// The body of a spawned thread: a fresh machine runs the named function.
std::int64_t run_thread(const BytecodeProgram& program, const std::string& function,
                        const ThreadArgument& argument) {
    OrlithVM machine;
    define_program_functions(machine, program);
    auto result = machine.execute_function(program, function, to_value(argument));
    if (!result) {
        concurrency::report_thread_error(function, result.error().display());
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
    auto body = [program = std::move(program), function = std::string(args[0].as_string()),
                 argument = std::move(argument)] { return run_thread(*program, function, argument); };
    const concurrency::ThreadId id = concurrency::thread_spawn(std::move(body));
    return VmValue::make_int(static_cast<std::int64_t>(id));
}

VmBuiltinResult thread_join(OrlithVM&, std::span<VmValue> args) {
    if (args.empty()) return err(quoted(BuiltinId::thread_join) + " expects 1 argument");
    if (!args[0].is_int())
        return err(got(quoted(BuiltinId::thread_join) + " expects thread ID as Int", args[0]));
    return VmValue::make_int(concurrency::thread_join(id_of(args[0])));
}

// ---- channels ---------------------------------------------------------

VmBuiltinResult channel_new(OrlithVM&, std::span<VmValue>) {
    return VmValue::make_int(static_cast<std::int64_t>(concurrency::channel_create()));
}

// One kind of message: how a send reads it and how a receive gives it back.
struct IntKind {
    static constexpr std::string_view kName = "Int";
    static bool accepts(const VmValue& v) { return v.is_int(); }
    static ChannelMessage message(const VmValue& v) { return ChannelMessage::Int{v.as_int()}; }
    static VmValue received(ChannelMessage& m) {
        const std::int64_t* i = m.as_int();
        return VmValue::make_int(i ? *i : 0);
    }
};

struct BoolKind {
    static constexpr std::string_view kName = "Bool";
    static bool accepts(const VmValue& v) { return v.is_bool(); }
    static ChannelMessage message(const VmValue& v) { return ChannelMessage::Bool{v.as_bool()}; }
    static VmValue received(ChannelMessage& m) {
        const bool* b = m.as_bool();
        return VmValue::make_bool(b != nullptr && *b);
    }
};

struct StringKind {
    static constexpr std::string_view kName = "String";
    static bool accepts(const VmValue& v) { return v.is_string(); }
    static ChannelMessage message(const VmValue& v) {
        return ChannelMessage::Str{std::string(v.as_string())};
    }
    static VmValue received(ChannelMessage& m) {
        const std::string* s = m.as_str();
        return s ? VmValue::make_string(*s) : VmValue::make_string("");
    }
};

std::string channel_id_message(BuiltinId id, const VmValue& value) {
    return got(quoted(id) + " expects channel ID as Int", value);
}

// Checked in this order: the id's kind, the value's kind, then the count,
// so a lone argument of the wrong kind names the id.
template <BuiltinId kId, typename Kind>
VmBuiltinResult channel_send(OrlithVM&, std::span<VmValue> args) {
    if (!args.empty() && !args[0].is_int()) return err(channel_id_message(kId, args[0]));
    if (args.size() >= 2 && !Kind::accepts(args[1])) {
        return err(got(quoted(kId) + " expects value as " + std::string(Kind::kName), args[1]));
    }
    if (args.size() < 2) return err(quoted(kId) + " expects 2 arguments: (channel_id, value)");
    return VmValue::make_bool(concurrency::channel_send(id_of(args[0]), Kind::message(args[1])));
}

// The channel id of a receive or close, after its checks.
template <BuiltinId kId>
Result<std::uint64_t, std::string> channel_id_arg(std::span<VmValue> args) {
    if (args.empty()) return err(quoted(kId) + " expects 1 argument: (channel_id)");
    if (!args[0].is_int()) return err(channel_id_message(kId, args[0]));
    return id_of(args[0]);
}

// A message of another kind is consumed and lost; it, like a closed or
// unknown channel, gives the kind's default.
template <BuiltinId kId, typename Kind>
VmBuiltinResult channel_recv(OrlithVM&, std::span<VmValue> args) {
    auto id = channel_id_arg<kId>(args);
    if (!id) return err(std::move(id).error());
    ChannelMessage message = concurrency::channel_recv(id.value());
    return Kind::received(message);
}

// Whether this call closed the channel.
VmBuiltinResult channel_close(OrlithVM&, std::span<VmValue> args) {
    auto id = channel_id_arg<BuiltinId::channel_close>(args);
    if (!id) return err(std::move(id).error());
    return VmValue::make_bool(concurrency::channel_close(id.value()));
}

}  // namespace

void register_threads() {
    using B = BuiltinId;
    vm::register_builtin(B::thread_spawn, thread_spawn);
    vm::register_builtin(B::thread_join, thread_join);
    vm::register_builtin(B::channel_new, channel_new);
    vm::register_builtin(B::channel_send_int, channel_send<B::channel_send_int, IntKind>);
    vm::register_builtin(B::channel_send_bool, channel_send<B::channel_send_bool, BoolKind>);
    vm::register_builtin(B::channel_send_string, channel_send<B::channel_send_string, StringKind>);
    vm::register_builtin(B::channel_recv_int, channel_recv<B::channel_recv_int, IntKind>);
    vm::register_builtin(B::channel_recv_bool, channel_recv<B::channel_recv_bool, BoolKind>);
    vm::register_builtin(B::channel_recv_string, channel_recv<B::channel_recv_string, StringKind>);
    vm::register_builtin(B::channel_close, channel_close);
}

}  // namespace orlith::vm_builtins
