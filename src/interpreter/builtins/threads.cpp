// "thread_spawn", and the words of the thread and channel built-ins
// (runtime/thread_builtins.h) on the interpreter.
//
// No Value crosses threads (their reference counts are not atomic): a
// spawned thread gets the immutable program, the function's name and one
// Int; it builds its own interpreter with the program's definitions (its
// top-level statements never run there) and hands back one Int. Channel
// messages are plain data.
#include <cctype>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "concurrency/thread_error.h"
#include "concurrency/threads.h"
#include "interpreter/builtins/builtin_table.h"
#include "interpreter/builtins/engine.h"
#include "platform/thread.h"
#include "runtime/thread_builtins.h"

namespace orlith::interpreter {
namespace {

using runtime::thread_builtins::quoted;

// The stack of a spawned thread: the guard's reserve, and room for the
// thread's calls to nest 1,024 deep when their frames hold no deeply nested
// expressions. Such a call takes 1 to 2.3 KiB of stack on a plain build (a
// plain recursion; one from inside a try in an if in a while in a for), so
// each has 4 KiB. Deeper stacks (a frame nested to the parser's limit takes
// up to about 60 KiB) go on in pieces of their own as they are needed
// (Interpreter::call_on_new_stack).
constexpr std::size_t kFrameStack = std::size_t{4} << 10;
constexpr std::size_t kThreadStackSize =
    (Interpreter::kStackReserve + Interpreter::kMaxFrames * kFrameStack) * platform::kStackScale;

// The body of a spawned thread: a fresh interpreter with the program's
// functions, externs and structs calls the named function.
std::int64_t run_thread(const Program& program, const std::string& function, std::int64_t argument,
                        const runtime::OutputSink& sink) {
    Interpreter thread;
    if (sink) thread.with_output_sink(sink);
    thread.define_items(program);
    auto result = thread.call_named_function(function, {Value::make_int(argument)});
    if (!result) {
        const RuntimeErrorParts parts(result.error());
        concurrency::report_thread_error(function, parts.parts());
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
    // The thread's lines go where the spawning interpreter's go (a test's capture).
    std::string function = args[0].as_string();
    auto body = [program = std::move(program), function, argument,
                 sink = in.output_sink()] { return run_thread(*program, function, argument, sink); };
    const concurrency::ThreadId id =
        concurrency::spawn_program_thread(function, std::move(body), kThreadStackSize, [](std::string message) {
            return RuntimeError{std::nullopt, std::move(message)}.to_string();
        });
    return Value::make_int(static_cast<std::int64_t>(id));
}

}  // namespace

std::optional<std::string> InterpreterEngine::ThreadWords::join_fault(std::span<Value> args) {
    if (args.empty() || !args[0].is_int()) return quoted(BuiltinId::thread_join) + " expects thread_id as Int";
    return std::nullopt;
}

std::optional<std::string> InterpreterEngine::ThreadWords::channel_fault(BuiltinId id, std::span<Value> args) {
    if (args.empty() || !args[0].is_int()) return quoted(id) + " expects chan id";
    return std::nullopt;
}

// The id first; then the value, named by its kind in lower case.
std::optional<std::string> InterpreterEngine::ThreadWords::send_fault(BuiltinId id, std::string_view kind,
                                                                      bool (*accepts)(const Value&),
                                                                      std::span<Value> args) {
    if (auto fault = channel_fault(id, args)) return fault;
    if (args.size() >= 2 && accepts(args[1])) return std::nullopt;
    std::string word(kind);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return quoted(id) + " expects " + word + " value";
}

void register_threads(BuiltinTable& t) {
    t[builtins::index(BuiltinId::thread_spawn)] = thread_spawn;
    fill(t, runtime::thread_builtins::list<InterpreterEngine>());
}

}  // namespace orlith::interpreter
