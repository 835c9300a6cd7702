// Interpreter: the tree-walking engine. It prepares the syntax tree once
// (names interned, block variables given slots, method names classified) and
// evaluates the prepared tree.
//
//   Interpreter interp;                        // built-ins bound, no sinks
//   interp.with_output_sink(lines);
//   Result<std::int64_t, RuntimeError> code = interp.interpret(program);
//
// An interpreter and everything reachable from it belong to one thread at a
// time. It recurses once per call of the running program; when the stack it
// runs on is nearly used up, the deeper calls go on with a fresh stack on a
// helper thread while the calling thread waits, so any thread's calls nest
// kMaxFrames deep, and a recursion deeper than that is a catchable error.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.h"
#include "common/result.h"
#include "interpreter/environment.h"
#include "interpreter/value.h"
#include "json/parsed_document.h"
#include "net/socket_table.h"
#include "platform/thread.h"
#include "runtime/machine_state.h"
#include "runtime/sinks.h"
#include "runtime/window_state.h"

namespace orlith {

namespace interpreter {
struct FunctionCode;
struct BlockCode;
class Lowerer;
class SlotStack;
struct Frame;
}  // namespace interpreter

// What executing a statement ends with.
struct ControlFlow {
    enum Kind : std::uint8_t { Normal, Return, Break, Continue };
    Kind kind = Normal;
    Value value;  // the returned value of Return
};

class Interpreter {
public:
    // The most calls active at once (the top level counts as one).
    static constexpr std::size_t kMaxFrames = 1024;
    // Stack the guard keeps free below it: the deepest evaluation between two
    // checks (expressions nested to the parser's limit, a built-in's own
    // work) fits, in an instrumented build too.
    static constexpr std::size_t kStackReserve = (std::size_t{1} << 20) * platform::kStackScale;
    // The stack calls go on with once a thread's own is down to its reserve.
    static constexpr std::size_t kStackPiece = (std::size_t{8} << 20) * platform::kStackScale;

    Interpreter();
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Sinks: replace the interpreter's sink (releasing any earlier one).
    Interpreter& with_output_sink(runtime::OutputSink sink);
    Interpreter& with_input_sink(runtime::InputSink sink);
    const runtime::OutputSink& output_sink() const { return output_sink_; }
    const runtime::InputSink& input_sink() const { return input_sink_; }

    // Runs a whole program: binds its functions, externs and structs and
    // runs its top-level statements in source order, then calls `main` when
    // it is bound. The exit code is the Int returned (by `main` or a
    // top-level `return`), 0 for any other value. The program is kept for
    // threads the run spawns.
    Result<std::int64_t, RuntimeError> interpret(const Program& program);

    // Binds the functions, extern functions and structs of `program` in the
    // global scope, in source order; statements and includes are skipped.
    void define_items(const Program& program);
    // Binds one function, extern function or struct item; any other item
    // is skipped.
    void define_item(const Item& item);

    // Calls a function bound in the global scope.
    Result<Value, RuntimeError> call_named_function(std::string_view name, std::vector<Value> args);

    // One statement or expression in the global scope (no program needed).
    Result<ControlFlow, RuntimeError> eval_stmt(const Stmt& stmt);
    Result<Value, RuntimeError> eval_expr(const Expr& expr);
    // As eval_stmt, for a statement typed at the interactive prompt: a break
    // or continue outside every loop and every call ends the statement with
    // its signal, wherever it stands in it (an if, a try, a handler), rather
    // than failing; the prompt answers it. Inside a call it still fails.
    Result<ControlFlow, RuntimeError> eval_prompt_stmt(const Stmt& stmt);

    // Calls a function, struct constructor or built-in value.
    Result<Value, RuntimeError> call_value(const Value& callee, std::vector<Value> args,
                                           std::optional<Span> span = std::nullopt);

    // An arithmetic, comparison or equality operator on two values (not
    // `and`, `or`).
    Result<Value, RuntimeError> eval_binary_op(const Value& left, BinaryOp op, const Value& right, Span span);

    Environment& globals() { return globals_; }
    const Environment& globals() const { return globals_; }

    // The program of the last `interpret`, which threads copy; null before.
    const std::shared_ptr<const Program>& program() const { return program_; }

    // State the built-ins keep.
    runtime::MemoryPorts& machine() { return machine_; }
    net::SocketTable& sockets() { return sockets_; }
    // The off-screen window: frame buffer, frame timing, input and layout.
    runtime::WindowState& window() { return window_; }
    // The documents the JSON built-ins read last.
    struct HeldText {
        static const void* identity(const Value& text) noexcept { return text.object(); }
        static bool alone(const Value& text) noexcept { return text.string_object().unique(); }
    };
    using JsonDocuments = json::DocumentCache<Value, HeldText>;
    JsonDocuments& json_documents() { return json_documents_; }
    const runtime::WindowState& window() const { return window_; }
    std::chrono::steady_clock::time_point start_time() const { return window_.created; }

    // ---- evaluation internals, used by the prepared code ----------------

    // Fails with `message` at `span` (the interpreter's one way to raise).
    [[noreturn]] static void fail(std::optional<Span> span, std::string message);
    // Calls with arguments already evaluated; raises on failure.
    Value call(const Value& callee, std::span<Value> args, const Span* span);
    Value binary(const Value& left, BinaryOp op, const Value& right, const Span& span);
    std::size_t& loop_depth() { return loop_depth_; }
    // Whether a break or continue outside any loop passes up as a signal.
    bool loop_signal_ends_statement() const { return prompt_statement_ && frames_active_ == 1; }
    Value* frame() const { return frame_; }
    Value& return_value() { return return_value_; }
    // The value a long chain hands from one of its pieces to the next
    // (interpreter::ChainNode), taken back by the next piece's first operand.
    void hand_on(Value value) { chain_values_.push_back(std::move(value)); }
    Value take_handed() {
        Value value = std::move(chain_values_.back());
        chain_values_.pop_back();
        return value;
    }

    // The message of a failure of memory, and its text made when the
    // interpreter is, so that a catch of such a failure gives its variable
    // the text without the memory that ran out.
    static constexpr std::string_view kOutOfMemory = "Out of memory";
    const Value& out_of_memory() const { return out_of_memory_; }

    // The one-character text of an ASCII byte (below 0x80), made once and
    // shared: the table's own reference keeps every holder from growing it
    // in place.
    const Value& ascii_char(unsigned char byte) {
        Value& ch = ascii_chars_[byte];
        if (!ch.is_string()) ch = Value::make_string(std::string(1, static_cast<char>(byte)));
        return ch;
    }

private:
    friend class interpreter::Lowerer;
    friend struct interpreter::Frame;

    Value call_function(const FnValue& fn, std::span<Value> args, const Span* span);
    Value construct(const Value& def, std::span<Value> args, const Span* span);
    Value call_builtin(const BuiltinObject& builtin, std::span<Value> args, const Span* span);
    // Runs `body` with a top-level frame of `slots` slots.
    template <typename Body>
    auto at_top_level(std::size_t slots, Body body);
    // Whether the native stack is down to its reserve.
    bool stack_low() const;
    // Takes the calling thread's stack for the guard.
    void set_stack_limit();
    Value call_on_new_stack(const FnValue& fn, std::span<Value> args, const Span* span);

    Environment globals_;
    std::shared_ptr<const Program> program_;
    std::unique_ptr<interpreter::SlotStack> slots_;
    Value* frame_ = nullptr;
    Value return_value_;
    std::size_t loop_depth_ = 0;
    bool prompt_statement_ = false;
    std::size_t frames_active_ = 0;
    std::size_t entry_depth_ = 0;
    std::uintptr_t stack_limit_ = 0;
    std::vector<Value> chain_values_;
    std::array<Value, 128> ascii_chars_;
    Value out_of_memory_;

    runtime::OutputSink output_sink_;
    runtime::InputSink input_sink_;
    runtime::MemoryPorts machine_;
    net::SocketTable sockets_;
    runtime::WindowState window_;
    JsonDocuments json_documents_;
};

}  // namespace orlith
