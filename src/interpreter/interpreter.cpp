// The interpreter's state, its entry points and calls.
#include "interpreter/interpreter.h"

#include <new>
#include <optional>
#include <stdexcept>

#include "interpreter/builtins/builtin_table.h"
#include "interpreter/nodes.h"
#include "platform/thread.h"
#include "runtime/messages.h"

namespace orlith {
namespace interpreter {

// The slots of every active call, each call's after its caller's. Memory
// comes in chunks that never move, so a frame pointer stays valid while
// deeper calls push theirs.
class SlotStack {
public:
    struct Mark {
        std::size_t chunk;
        std::size_t top;
    };

    Mark mark() const { return Mark{chunk_, top_}; }

    // Slots for one call, all Unit.
    Value* push(std::size_t count) {
        if (chunks_.empty() || top_ + count > chunks_[chunk_].size) {
            if (!chunks_.empty()) ++chunk_;
            if (chunk_ == chunks_.size() || chunks_[chunk_].size < count) {
                const std::size_t size = count > kChunk ? count : kChunk;
                Chunk c{std::make_unique<Value[]>(size), size};
                if (chunk_ == chunks_.size()) {
                    chunks_.push_back(std::move(c));
                } else {
                    chunks_[chunk_] = std::move(c);
                }
            }
            top_ = 0;
        }
        Value* base = chunks_[chunk_].data.get() + top_;
        top_ += count;
        return base;
    }

    // Releases the values of a finished call and returns to `m`.
    void pop(Mark m, Value* base, std::size_t count) noexcept {
        for (std::size_t i = 0; i < count; ++i) base[i] = Value();
        chunk_ = m.chunk;
        top_ = m.top;
    }

private:
    static constexpr std::size_t kChunk = 16384;
    struct Chunk {
        std::unique_ptr<Value[]> data;
        std::size_t size;
    };
    std::vector<Chunk> chunks_;
    std::size_t chunk_ = 0;
    std::size_t top_ = 0;
};

// One call's slots, made current for as long as the call runs.
struct Frame {
    Frame(Interpreter& in, std::size_t count)
        : in_(in), mark_(in.slots_->mark()), base_(in.slots_->push(count)), count_(count), saved_(in.frame_) {
        in.frame_ = base_;
    }
    ~Frame() {
        in_.frame_ = saved_;
        in_.slots_->pop(mark_, base_, count_);
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    Value* base() const { return base_; }

private:
    Interpreter& in_;
    SlotStack::Mark mark_;
    Value* base_;
    std::size_t count_;
    Value* saved_;
};

namespace {

// Names bound to a built-in value carrying another name.
struct Alias {
    std::string_view name;
    std::string_view builtin;
};
constexpr Alias kAliases[] = {{"print", "show"}, {"input", "enter"}, {"array_push", "push"}};

using runtime::msg::quoted;

}  // namespace
}  // namespace interpreter

using interpreter::Frame;

Value interpreter::builtin_value(std::string_view name) {
    std::string_view carried = name;
    for (const auto& alias : interpreter::kAliases) {
        if (alias.name == name) carried = alias.builtin;
    }
    return Value::make_builtin(carried);
}

Interpreter::Interpreter()
    : slots_(std::make_unique<interpreter::SlotStack>()),
      out_of_memory_(Value::make_string(std::string(kOutOfMemory))) {
    for (const builtins::BuiltinInfo& info : builtins::kAll) {
        if (info.reach == BuiltinReach::Global) globals_.define(info.name, interpreter::builtin_value(info.name));
    }
}

Interpreter::~Interpreter() {
    // Functions bound here hold the code that holds nothing back, but values
    // may hold each other in cycles through the globals: drop them all.
    globals_.clear();
    return_value_ = Value();
}

Interpreter& Interpreter::with_output_sink(runtime::OutputSink sink) {
    output_sink_ = std::move(sink);
    return *this;
}

Interpreter& Interpreter::with_input_sink(runtime::InputSink sink) {
    input_sink_ = std::move(sink);
    return *this;
}

void Interpreter::fail(std::optional<Span> span, std::string message) {
    throw RuntimeError{span, std::move(message)};
}

bool Interpreter::stack_low() const {
    const char here = 0;
    return stack_limit_ != 0 && reinterpret_cast<std::uintptr_t>(&here) < stack_limit_;
}

void Interpreter::set_stack_limit() {
    const std::optional<std::uintptr_t> low = platform::current_stack_limit();
    stack_limit_ = low ? *low + kStackReserve : 0;
}

// Runs `body` as an entry from outside: the stack guard is set on the
// outermost entry, and failures become results.
template <typename Body>
auto Interpreter::at_top_level(std::size_t slots, Body body) {
    using R = decltype(body());
    struct Entry {
        Interpreter& in;
        std::size_t saved_frames;
        explicit Entry(Interpreter& i) : in(i), saved_frames(i.frames_active_) {
            if (in.entry_depth_++ == 0) in.set_stack_limit();
        }
        ~Entry() {
            --in.entry_depth_;
            in.frames_active_ = saved_frames;
        }
    } entry(*this);
    try {
        Frame frame(*this, slots);
        return Result<R, RuntimeError>(body());
    } catch (RuntimeError& error) {
        return Result<R, RuntimeError>(err(std::move(error)));
    } catch (const std::bad_alloc&) {
        return Result<R, RuntimeError>(err(RuntimeError{std::nullopt, std::string(kOutOfMemory)}));
    } catch (const std::length_error&) {
        return Result<R, RuntimeError>(err(RuntimeError{std::nullopt, std::string(kOutOfMemory)}));
    }
}

void Interpreter::define_item(const Item& item) {
    if (const auto* fn = item.as<FunctionDecl>()) {
        std::vector<std::string> params;
        for (const Param& p : fn->params) params.push_back(p.name);
        // A method call on a struct of the name the first parameter's type is
        // written with takes this function before a field.
        Symbol receiver = FnValue::kNoReceiver;
        if (!fn->params.empty() && fn->params[0].type_annotation.args.empty()) {
            receiver = interpreter::intern(fn->params[0].type_annotation.name);
        }
        interpreter::Lowerer lower;
        globals_.define(fn->name, Value::adopt(ValueKind::Function,
                                               new FnValue(fn->name, std::move(params), lower.function(*fn),
                                                           fn->body.span, receiver, item.origin)));
    } else if (const auto* ext = item.as<ExternFunctionDecl>()) {
        globals_.define(ext->name, Value::make_builtin(ext->name));
    } else if (const auto* st = item.as<StructDecl>()) {
        std::vector<std::string> fields;
        for (const StructField& f : st->fields) fields.push_back(f.name);
        globals_.define(st->name, Value::adopt(ValueKind::StructDef, new StructDefValue(st->name, std::move(fields))));
    }
}

void Interpreter::define_items(const Program& program) {
    for (const Item& item : program.items) define_item(item);
}

namespace {

std::int64_t exit_code(const Value& v) { return v.is_int() ? v.as_int() : 0; }

// Runs `body`; an error raised in it (not in a call it makes, which placed
// its own) lies in the file `origin`.
template <typename Body>
auto in_file(const std::string& origin, Body body) {
    try {
        return body();
    } catch (RuntimeError& error) {
        // The file's name is copied: when memory has run out, the failure
        // goes on with its place but without the name.
        if (!error.origin) {
            try {
                error.origin = origin;
            } catch (const std::bad_alloc&) {
            }
        }
        throw;
    }
}

}  // namespace

Result<std::int64_t, RuntimeError> Interpreter::interpret(const Program& program) {
    auto stored = std::make_shared<const Program>(program.clone());
    program_ = stored;
    // Every item is prepared first; they then take effect in source order.
    interpreter::Lowerer lower;
    std::uint32_t slots = 0;
    std::vector<interpreter::StmtPtr> statements(stored->items.size());
    for (std::size_t i = 0; i < stored->items.size(); ++i) {
        if (const Stmt* s = stored->items[i].as<Stmt>()) statements[i] = lower.top_level(*s, slots);
    }
    return at_top_level(slots, [&]() -> std::int64_t {
        frames_active_ = 1;  // the top level
        for (std::size_t i = 0; i < stored->items.size(); ++i) {
            const Item& item = stored->items[i];
            if (statements[i]) {
                const interpreter::Flow flow =
                    in_file(item.origin, [&] { return interpreter::exec_placed(*statements[i], *this); });
                if (flow == interpreter::Flow::Return) return exit_code(return_value_);
                continue;
            }
            // One item at a time, so a statement sees only what comes before it.
            define_item(item);
        }
        const Value* main = globals_.find(interpreter::intern("main"));
        if (main == nullptr) return 0;
        const Value callee = *main;
        return exit_code(call(callee, {}, nullptr));
    });
}

Result<Value, RuntimeError> Interpreter::call_named_function(std::string_view name, std::vector<Value> args) {
    return at_top_level(0, [&]() -> Value {
        const Value* fn = globals_.find(name);
        if (fn == nullptr) fail(std::nullopt, "Function " + interpreter::quoted(name) + " not found in global scope");
        const Value callee = *fn;
        return call(callee, args, nullptr);
    });
}

Result<ControlFlow, RuntimeError> Interpreter::eval_stmt(const Stmt& stmt) {
    interpreter::Lowerer lower;
    std::uint32_t slots = 0;
    const interpreter::StmtPtr code = lower.top_level(stmt, slots);
    return at_top_level(slots, [&]() -> ControlFlow {
        if (frames_active_ == 0) frames_active_ = 1;
        switch (interpreter::exec_placed(*code, *this)) {
            case interpreter::Flow::Return: return ControlFlow{ControlFlow::Return, std::move(return_value_)};
            case interpreter::Flow::Break: return ControlFlow{ControlFlow::Break, Value()};
            case interpreter::Flow::Continue: return ControlFlow{ControlFlow::Continue, Value()};
            default: return ControlFlow{};
        }
    });
}

Result<ControlFlow, RuntimeError> Interpreter::eval_prompt_stmt(const Stmt& stmt) {
    struct PromptStatement {
        bool& flag;
        bool saved;
        explicit PromptStatement(bool& f) : flag(f), saved(f) { flag = true; }
        ~PromptStatement() { flag = saved; }
    } prompt(prompt_statement_);
    return eval_stmt(stmt);
}

Result<Value, RuntimeError> Interpreter::eval_expr(const Expr& expr) {
    interpreter::Lowerer lower;
    std::uint32_t slots = 0;
    const interpreter::ExprPtr code = lower.top_level_expr(expr, slots);
    return at_top_level(slots, [&]() -> Value {
        if (frames_active_ == 0) frames_active_ = 1;
        return code->eval(*this);
    });
}

Result<Value, RuntimeError> Interpreter::call_value(const Value& callee, std::vector<Value> args,
                                                    std::optional<Span> span) {
    return at_top_level(0, [&]() -> Value { return call(callee, args, span ? &*span : nullptr); });
}

Result<Value, RuntimeError> Interpreter::eval_binary_op(const Value& left, BinaryOp op, const Value& right, Span span) {
    return at_top_level(0, [&]() -> Value { return binary(left, op, right, span); });
}

// ---------------------------------------------------------------- calls

Value Interpreter::call(const Value& callee, std::span<Value> args, const Span* span) {
    switch (callee.kind()) {
        case ValueKind::Function: return call_function(callee.as_function(), args, span);
        case ValueKind::StructDef: return construct(callee, args, span);
        case ValueKind::BuiltinFunction: return call_builtin(callee.as_builtin(), args, span);
        default:
            fail(span ? std::optional<Span>(*span) : std::nullopt,
                 "Cannot call non-function of type " + interpreter::quoted(callee.type_name()));
    }
}

namespace {

std::optional<Span> at(const Span* span) { return span ? std::optional<Span>(*span) : std::nullopt; }

}  // namespace

Value Interpreter::call_function(const FnValue& fn, std::span<Value> args, const Span* span) {
    if (args.size() != fn.params.size()) {
        fail(at(span), "Function " + interpreter::quoted(fn.name) + " expects " + std::to_string(fn.params.size()) +
                           " arguments, but " + std::to_string(args.size()) + " were provided");
    }
    if (frames_active_ >= kMaxFrames) {
        fail(at(span), "Call stack overflow (max depth " + std::to_string(kMaxFrames) + " frames)");
    }
    if (stack_low()) return call_on_new_stack(fn, args, span);
    // The caller holds the function value, which keeps its code alive while
    // the call runs (even when the body rebinds the function's own name).
    const interpreter::FunctionCode* code = fn.code.get();
    struct Active {
        std::size_t& n;
        explicit Active(std::size_t& c) : n(c) { ++n; }
        ~Active() { --n; }
    } active(frames_active_);
    Frame frame(*this, code->slot_count);
    for (std::size_t i = 0; i < args.size(); ++i) frame.base()[code->param_slots[i]] = std::move(args[i]);
    if (in_file(fn.origin, [&] { return code->body.run(*this); }) == interpreter::Flow::Return) {
        return std::move(return_value_);
    }
    return Value::unit();
}

// The stack of this thread is nearly used up while calls may still nest
// deeper (frames nested to the parser's limit take tens of KiB each): the
// call goes on with a stack of its own, on a thread that runs it while this
// one waits, so the interpreter still runs on one thread at a time and a
// program's calls nest as deep on a thread's small stack as on the main one.
Value Interpreter::call_on_new_stack(const FnValue& fn, std::span<Value> args, const Span* span) {
    struct Limit {
        std::uintptr_t& limit;
        const std::uintptr_t saved;
        ~Limit() { limit = saved; }
    } restore{stack_limit_, stack_limit_};
    std::optional<Value> result = platform::on_new_stack(kStackPiece, [&] {
        set_stack_limit();
        return call_function(fn, args, span);
    });
    if (!result) fail(at(span), "Call stack overflow (max depth " + std::to_string(kMaxFrames) + " frames)");
    return std::move(*result);
}

Value Interpreter::construct(const Value& callee, std::span<Value> args, const Span* span) {
    const StructDefValue& def = callee.as_struct_def();
    if (args.size() != def.fields.size()) {
        fail(at(span), "Struct " + interpreter::quoted(def.name) + " constructor expects " +
                           std::to_string(def.fields.size()) + " arguments, but " + std::to_string(args.size()) +
                           " were provided");
    }
    if (frames_active_ >= kMaxFrames) {
        fail(at(span), "Call stack overflow (max depth " + std::to_string(kMaxFrames) + " frames)");
    }
    std::vector<Value> values(std::make_move_iterator(args.begin()), std::make_move_iterator(args.end()));
    const_cast<StructDefValue&>(def).retain();
    return Value::adopt(ValueKind::Struct,
                        new StructInstance(Ref<StructDefValue>::adopt(const_cast<StructDefValue*>(&def)), std::move(values)));
}

Value Interpreter::call_builtin(const BuiltinObject& builtin, std::span<Value> args, const Span* span) {
    if (!builtin.id) return Value::make_int(0);  // a name outside the list does nothing
    const interpreter::BuiltinHandler handler = interpreter::builtin_table()[builtins::index(*builtin.id)];
    if (handler == nullptr) {
        fail(at(span), "Built-in " + interpreter::quoted(builtin.name) + " is not available in this build");
    }
    // Memory refused inside a built-in (a huge text or list) is an ordinary
    // failure that a `try` catches, as on the virtual machine.
    std::optional<interpreter::BuiltinResult> result;
    try {
        result.emplace(handler(*this, args));
    } catch (const std::bad_alloc&) {
        fail(at(span), std::string(kOutOfMemory));
    } catch (const std::length_error&) {
        fail(at(span), std::string(kOutOfMemory));
    }
    if (!*result) fail(at(span), std::move(*result).error());
    return std::move(*result).value();
}

}  // namespace orlith
