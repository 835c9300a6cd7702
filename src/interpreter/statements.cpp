// Execution of statements: bindings, assignments, branches, loops, returns,
// loop signals and exceptions.
#include "interpreter/nodes.h"
#include "platform/utf8.h"
#include "runtime/collection_builtins.h"
#include "runtime/numbers.h"
#include "runtime/messages.h"

namespace orlith::interpreter {
namespace {

using runtime::msg::quoted;

// Counts a running loop; the count is restored however the loop ends.
class LoopDepth {
public:
    explicit LoopDepth(Interpreter& in) : depth_(in.loop_depth()) { ++depth_; }
    ~LoopDepth() { --depth_; }
    LoopDepth(const LoopDepth&) = delete;
    LoopDepth& operator=(const LoopDepth&) = delete;

private:
    std::size_t& depth_;
};

bool test_condition(Interpreter& in, const ExprPtr& expr, std::string_view keyword) {
    const Value v = expr->eval(in);
    if (!v.is_bool()) condition_not_bool(keyword, v, expr->span);
    return v.as_bool();
}

}  // namespace

void condition_not_bool(std::string_view keyword, const Value& value, const Span& span) {
    Interpreter::fail(span, "Condition for " + quoted(keyword) + " must be Bool, found " + quoted(value.type_name()));
}

Flow LetGlobalNode::exec(Interpreter& in) const {
    in.globals().define(name, value->eval(in));
    return Flow::Normal;
}

namespace {

// Stores `value` in the bound global `name`; an unbound one fails.
void assign_global(Interpreter& in, Symbol name, Value value, const Span& span) {
    if (!in.globals().assign(name, std::move(value))) {
        const std::string& n = symbol_name(name);
        Interpreter::fail(span, "Cannot assign to undeclared variable " + quoted(n) + "; use 'let " + n +
                                    " = ...' to declare it");
    }
}

// The variable of an append: where it is now (null for an unbound global)
// and how a new value is stored in it.
struct LocalVar {
    std::uint32_t slot;
    Value* get(Interpreter& in) const { return &in.frame()[slot]; }
    void set(Interpreter& in, Value value, const Span&) const { in.frame()[slot] = std::move(value); }
};

struct GlobalVar {
    Symbol name;
    Value* get(Interpreter& in) const { return in.globals().find(name); }
    void set(Interpreter& in, Value value, const Span& span) const {
        assign_global(in, name, std::move(value), span);
    }
};

}  // namespace

template <typename Var>
Flow AppendNode::append(Interpreter& in, const Var& var) const {
    const Value* x = var.get(in);
    if (whole && (x == nullptr || !x->is_string())) {
        var.set(in, whole->eval(in), span);
        return Flow::Normal;
    }
    Value left = *x;  // as read before the operands run
    Value right = values[0]->eval(in);
    std::size_t next = 1;
    Value sum;
    if (left.is_string() && right.is_string()) {
        std::string tail;
        if (values.size() > 1) {
            tail = right.as_string();
            for (; next < values.size(); ++next) {
                Value v = values[next]->eval(in);
                if (!v.is_string()) {
                    right = std::move(v);
                    break;
                }
                tail += v.as_string();
            }
        }
        const std::string_view text = values.size() > 1 ? std::string_view(tail) : right.as_string();
        if (next == values.size()) {
            Value* now = var.get(in);
            if (now != nullptr && now->object() == left.object()) {
                left = Value();  // the variable's reference may be the only one left
                if (now->string_object().unique()) {
                    now->string_object().append(text);
                    return Flow::Normal;
                }
                left = *now;
            }
            std::string joined(left.as_string());
            joined += text;
            var.set(in, Value::make_string(std::move(joined)), span);
            return Flow::Normal;
        }
        // Operand `next` is no text: the `+` before it fails as written.
        std::string joined(left.as_string());
        joined += text;
        sum = in.binary(Value::make_string(std::move(joined)), BinaryOp::Add, right, add_spans[next]);
        ++next;
    } else {
        sum = in.binary(left, BinaryOp::Add, right, add_spans[0]);
    }
    for (; next < values.size(); ++next) sum = in.binary(sum, BinaryOp::Add, values[next]->eval(in), add_spans[next]);
    var.set(in, std::move(sum), span);
    return Flow::Normal;
}

Flow AppendLocalNode::exec(Interpreter& in) const { return append(in, LocalVar{slot}); }

Flow AppendGlobalNode::exec(Interpreter& in) const { return append(in, GlobalVar{name}); }

Flow AssignGlobalNode::exec(Interpreter& in) const {
    assign_global(in, name, value->eval(in), span);
    return Flow::Normal;
}

namespace {

template <typename Object>
struct MemberAssignNode final : StmtNode {
    Object object;
    Symbol field;
    FieldSlot slot;
    ExprPtr value;
    Flow exec(Interpreter& in) const override {
        const auto& obj = object.get(in);
        Value v = value->eval(in);
        if (!obj.is_struct()) {
            Interpreter::fail(span, "Cannot assign field " + quoted(symbol_name(field)) +
                                        " on non-struct value of type " + std::string(obj.type_name()));
        }
        Value* target = slot.find(obj.as_struct(), field);
        if (target == nullptr) {
            Interpreter::fail(span, "Struct " + quoted(obj.as_struct().name()) + " has no field " +
                                        quoted(symbol_name(field)));
        }
        *target = std::move(v);
        return Flow::Normal;
    }
};

template <typename Object>
StmtPtr make_member_assign(const Span& span, Object object, Symbol field, ExprPtr value) {
    auto n = std::make_unique<MemberAssignNode<Object>>();
    n->span = span;
    n->object = std::move(object);
    n->field = field;
    n->value = std::move(value);
    return n;
}

}  // namespace

StmtPtr member_assign_node(const Span& span, ExprPtr object, Symbol field, ExprPtr value) {
    if (const std::optional<std::uint32_t> local = local_slot(object)) {
        return make_member_assign(span, LocalOperand{*local}, field, std::move(value));
    }
    return make_member_assign(span, AnyOperand{std::move(object)}, field, std::move(value));
}

Flow IndexAssignNode::exec(Interpreter& in) const {
    Value storage;
    const Value& obj = borrow(in, *object, storage);
    Value key = index->eval(in);
    Value v = value->eval(in);
    if (obj.is_array() && key.is_int()) {
        auto& items = obj.as_array();
        const std::int64_t i = key.as_int();
        if (i < 0 || static_cast<std::uint64_t>(i) >= items.size()) {
            Interpreter::fail(span, "Index " + std::to_string(i) + " out of bounds for array of length " +
                                        std::to_string(items.size()));
        }
        items[static_cast<std::size_t>(i)] = std::move(v);
        return Flow::Normal;
    }
    if (obj.is_map()) {
        obj.map_object().set(std::move(key), std::move(v));
        return Flow::Normal;
    }
    Interpreter::fail(span, "Cannot index-assign into " + quoted(obj.type_name()) + " with index " +
                                quoted(key.type_name()));
}

Flow IfNode::exec(Interpreter& in) const {
    for (std::size_t i = 0; i < branches.size(); ++i) {
        if (test_condition(in, branches[i].condition, i == 0 ? "if" : "elif")) return branches[i].body.run(in);
    }
    return otherwise ? otherwise->run(in) : Flow::Normal;
}

Flow WhileNode::exec(Interpreter& in) const {
    LoopDepth depth(in);
    while (test_condition(in, condition, "while")) {
        const Flow f = body.run(in);
        if (f == Flow::Break) break;
        if (f == Flow::Return) return f;
    }
    return Flow::Normal;
}

Flow ForNode::exec(Interpreter& in) const { return walk(in, iterable->eval(in)); }

namespace {

// Runs one round of a loop with `value` bound to the loop variable; gives
// whether the loop goes on, and the Return that ends it in `out`.
inline bool round(Interpreter& in, std::uint32_t slot, const BlockCode& body, Value value, Flow& out) {
    in.frame()[slot] = std::move(value);
    const Flow f = body.run(in);
    if (f == Flow::Break) return false;
    if (f == Flow::Return) {
        out = f;
        return false;
    }
    return true;
}

}  // namespace

Flow ForNode::walk(Interpreter& in, const Value& source) const {
    Flow out = Flow::Normal;
    if (source.is_array()) {
        // A snapshot: changes made by the body do not change the visit.
        std::vector<Value> items = source.as_array();
        LoopDepth depth(in);
        for (Value& item : items) {
            if (!round(in, slot, body, std::move(item), out)) break;
        }
        return out;
    }
    if (source.is_string()) {
        // Character by character from a cursor over the bytes of the text
        // as it was when the loop began (the loop's own reference keeps the
        // text from growing in place); ASCII characters are shared texts.
        const std::string& text = source.as_string();
        LoopDepth depth(in);
        for (std::size_t pos = 0; pos < text.size();) {
            const auto byte = static_cast<unsigned char>(text[pos]);
            Value ch;
            if (byte < 0x80) {
                ch = in.ascii_char(byte);
                ++pos;
            } else {
                const std::size_t begin = pos;
                utf8::decode(text, pos);
                ch = Value::make_string(text.substr(begin, pos - begin));
            }
            if (!round(in, slot, body, std::move(ch), out)) break;
        }
        return out;
    }
    Interpreter::fail(iterable->span, runtime::msg::for_expects_iterable(source.type_name()));
}

Flow RangeForNode::exec(Interpreter& in) const {
    const Value callee = call->callee->eval(in);
    if (!callee.is_builtin() || callee.as_builtin().id != BuiltinId::range) return walk(in, call->eval(in));
    Result<runtime::IntRange, std::string> range = [&] {
        CallArguments args(in, call->args);
        return runtime::collection_builtins::range_arguments(args.span());
    }();
    if (!range) Interpreter::fail(call->span, std::move(range).error());
    const runtime::IntRange bounds = range.value();
    Flow out = Flow::Normal;
    LoopDepth depth(in);
    for (std::uint64_t i = 0; i < bounds.count; ++i) {
        if (!round(in, slot, body, Value::make_int(runtime::range_value(bounds, i)), out)) break;
    }
    return out;
}

Flow ReturnNode::exec(Interpreter& in) const {
    in.return_value() = value ? value->eval(in) : Value::unit();
    return Flow::Return;
}

Flow LoopSignalNode::exec(Interpreter& in) const {
    if (in.loop_depth() == 0 && !in.loop_signal_ends_statement()) {
        Interpreter::fail(span, is_break ? "'break' outside of loop" : "'continue' outside of loop");
    }
    return is_break ? Flow::Break : Flow::Continue;
}

Flow TryNode::exec(Interpreter& in) const {
    // Memory refused in the body arrives as a failure at its place
    // (BlockCode::run).
    std::string message;
    try {
        return body.run(in);
    } catch (RuntimeError& error) {
        message = std::move(error.message);
    }
    // The body's block has ended: what its locals held goes, as a call's
    // locals go when it returns, so that memory the body filled is there
    // again for the catch and after it.
    Value* frame = in.frame();
    for (std::uint32_t slot = body_first; slot < body_end; ++slot) frame[slot] = Value();
    // The handler runs outside the catch clause, so its own failure travels
    // up like any other. Memory may still be full when the catch begins
    // (what fills it is held outside the try): a failure of memory gives
    // the text the interpreter made beforehand.
    if (catch_slot) {
        Value& caught = in.frame()[*catch_slot];
        caught = message == Interpreter::kOutOfMemory ? in.out_of_memory() : Value::make_string(std::move(message));
    }
    return handler.run(in);
}

void out_of_memory_at(const StmtNode& statement) {
    Interpreter::fail(statement.span, std::string(Interpreter::kOutOfMemory));
}

Flow ThrowNode::exec(Interpreter& in) const {
    const Value v = value->eval(in);
    Interpreter::fail(span, v.display());
}

}  // namespace orlith::interpreter
