// Thread and channel built-ins. They check their arguments and fail with
// fixed messages.
//
// No Value crosses threads (their reference counts are not atomic): a
// spawned thread gets the immutable program, the function's name and one
// Int; it builds its own interpreter with the program's definitions (its
// top-level statements never run there) and hands back one Int. Channel
// messages are plain data.
#include <memory>

#include "concurrency/channels.h"
#include "concurrency/thread_error.h"
#include "concurrency/threads.h"
#include "runtime/engine_builtins.h"
#include "interpreter/builtins/builtin_table.h"

namespace orlith::interpreter {
namespace {

std::string quoted(BuiltinId id) {
    std::string text = "'";
    text += builtins::name(id);
    text += '\'';
    return text;
}

// Ids below 1 name no thread and no channel; 0 is never issued.
std::uint64_t id_of(const Value& value) {
    return value.as_int() < 1 ? 0 : static_cast<std::uint64_t>(value.as_int());
}

// The body of a spawned thread: a fresh interpreter with the program's
// functions, externs and structs calls the named function.
std::int64_t run_thread(const Program& program, const std::string& function, std::int64_t argument) {
    Interpreter thread;
    thread.define_items(program);
    auto result = thread.call_named_function(function, {Value::make_int(argument)});
    if (!result) {
        concurrency::report_thread_error(function, result.error().to_string());
        return -1;
    }
    return result.value().is_int() ? result.value().as_int() : 0;
}

BuiltinResult thread_spawn(Interpreter& in, std::span<Value> args) {
    if (args.empty() || !args[0].is_string()) return err(quoted(BuiltinId::thread_spawn) + " expects function name as String");
    const std::int64_t argument = runtime::int_arg(args, 1);
    std::shared_ptr<const Program> program = in.program();
    if (!program) return err(std::string("Cannot spawn thread: no active program context"));
    // Whether the function exists is found out inside the thread.
    auto body = [program = std::move(program), function = args[0].as_string(), argument] {
        return run_thread(*program, function, argument);
    };
    return Value::make_int(static_cast<std::int64_t>(concurrency::thread_spawn(std::move(body))));
}

BuiltinResult thread_join(Interpreter&, std::span<Value> args) {
    if (args.empty() || !args[0].is_int()) return err(quoted(BuiltinId::thread_join) + " expects thread_id as Int");
    return Value::make_int(concurrency::thread_join(id_of(args[0])));
}

BuiltinResult channel_new(Interpreter&, std::span<Value>) {
    return Value::make_int(static_cast<std::int64_t>(concurrency::channel_create()));
}

// One kind of message: how a send reads it and how a receive gives it back.
struct IntKind {
    static constexpr std::string_view kWord = "int";
    static bool accepts(const Value& v) { return v.is_int(); }
    static ChannelMessage message(const Value& v) { return ChannelMessage::Int{v.as_int()}; }
    static Value received(ChannelMessage& m) {
        const std::int64_t* i = m.as_int();
        return Value::make_int(i ? *i : 0);
    }
};

struct BoolKind {
    static constexpr std::string_view kWord = "bool";
    static bool accepts(const Value& v) { return v.is_bool(); }
    static ChannelMessage message(const Value& v) { return ChannelMessage::Bool{v.as_bool()}; }
    static Value received(ChannelMessage& m) {
        const bool* b = m.as_bool();
        return Value::make_bool(b != nullptr && *b);
    }
};

struct StringKind {
    static constexpr std::string_view kWord = "string";
    static bool accepts(const Value& v) { return v.is_string(); }
    static ChannelMessage message(const Value& v) { return ChannelMessage::Str{v.as_string()}; }
    static Value received(ChannelMessage& m) {
        const std::string* s = m.as_str();
        return Value::make_string(s ? *s : std::string());
    }
};

template <BuiltinId kId>
Result<std::uint64_t, std::string> channel_id_arg(std::span<Value> args) {
    if (args.empty() || !args[0].is_int()) return err(quoted(kId) + " expects chan id");
    return id_of(args[0]);
}

template <BuiltinId kId, typename Kind>
BuiltinResult channel_send(Interpreter&, std::span<Value> args) {
    auto id = channel_id_arg<kId>(args);
    if (!id) return err(std::move(id).error());
    if (args.size() < 2 || !Kind::accepts(args[1])) {
        return err(quoted(kId) + " expects " + std::string(Kind::kWord) + " value");
    }
    return Value::make_bool(concurrency::channel_send(*id, Kind::message(args[1])));
}

// A message of another kind is consumed and lost; it, like a closed or
// unknown channel, gives the kind's default.
template <BuiltinId kId, typename Kind>
BuiltinResult channel_recv(Interpreter&, std::span<Value> args) {
    auto id = channel_id_arg<kId>(args);
    if (!id) return err(std::move(id).error());
    ChannelMessage message = concurrency::channel_recv(*id);
    return Kind::received(message);
}

BuiltinResult channel_close(Interpreter&, std::span<Value> args) {
    auto id = channel_id_arg<BuiltinId::channel_close>(args);
    if (!id) return err(std::move(id).error());
    return Value::make_bool(concurrency::channel_close(*id));
}

}  // namespace

void register_threads(BuiltinTable& t) {
    using B = BuiltinId;
    t[builtins::index(B::thread_spawn)] = thread_spawn;
    t[builtins::index(B::thread_join)] = thread_join;
    t[builtins::index(B::channel_new)] = channel_new;
    t[builtins::index(B::channel_send_int)] = channel_send<B::channel_send_int, IntKind>;
    t[builtins::index(B::channel_send_bool)] = channel_send<B::channel_send_bool, BoolKind>;
    t[builtins::index(B::channel_send_string)] = channel_send<B::channel_send_string, StringKind>;
    t[builtins::index(B::channel_recv_int)] = channel_recv<B::channel_recv_int, IntKind>;
    t[builtins::index(B::channel_recv_bool)] = channel_recv<B::channel_recv_bool, BoolKind>;
    t[builtins::index(B::channel_recv_string)] = channel_recv<B::channel_recv_string, StringKind>;
    t[builtins::index(B::channel_close)] = channel_close;
}

}  // namespace orlith::interpreter
