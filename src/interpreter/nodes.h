// The node types of prepared code (code.h). Each evaluates itself; the
// rules live in expressions.cpp, members.cpp, operators.cpp and
// statements.cpp.
#pragma once

#include <new>
#include <optional>

#include "interpreter/code.h"

namespace orlith::interpreter {

// ---------------------------------------------------------------- expressions

struct ConstNode final : ExprNode {
    Value value;
    Value eval(Interpreter&) const override { return value; }
};

struct LocalNode final : ExprNode {
    std::uint32_t slot;
    Value eval(Interpreter& in) const override { return in.frame()[slot]; }
    const Value* place(Interpreter& in) const override { return &in.frame()[slot]; }
};

// An operand of a node specialised by the shape of its operands: a local
// variable is read where it lives (no other operand of an expression can
// assign it), a literal is held by the node, anything else is evaluated.
struct LocalOperand {
    std::uint32_t slot;
    const Value& get(Interpreter& in) const { return in.frame()[slot]; }
};
struct ConstOperand {
    Value value;
    const Value& get(Interpreter&) const { return value; }
};
struct AnyOperand {
    ExprPtr expr;
    Value get(Interpreter& in) const { return expr->eval(in); }
};

// The slot of a local variable node, or none.
inline std::optional<std::uint32_t> local_slot(const ExprPtr& e) {
    const auto* local = dynamic_cast<const LocalNode*>(e.get());
    return local ? std::optional<std::uint32_t>(local->slot) : std::nullopt;
}

struct GlobalNode final : ExprNode {
    Symbol name;
    Value eval(Interpreter& in) const override;
};

// The value a global of a built-in's name starts with.
Value builtin_value(std::string_view name);

// The callee of a call by a built-in's name: the built-in, as the compiled
// program calls it whatever variable has that name, unless the program bound
// the name to its own function of that name.
struct BuiltinCalleeNode final : ExprNode {
    Symbol name;
    Value builtin;
    Value eval(Interpreter& in) const override;
};

struct LogicNode final : ExprNode {
    bool is_and;
    ExprPtr left, right;
    Value eval(Interpreter& in) const override;
};

// Arithmetic, comparison and equality operators (not `and`, `or`): nodes
// chosen by the shape of the operands, a local variable being read where it
// lives instead of through a call, and an Int literal on the right folded
// into the node (`n - 1`, `i < 10`).
ExprPtr binary_node(const Span& span, BinaryOp op, ExprPtr left, ExprPtr right);
ExprPtr int_right_node(const Span& span, BinaryOp op, ExprPtr left, std::int64_t right);

// A chain longer than kChainPiece links (1 + 1 + ... + 1, s.trim().trim()
// ...), prepared as pieces of at most that many links so that evaluating it
// recurses no deeper than one piece: each piece's value is handed on to the
// next, whose first operand, a HandedNode, takes it.
inline constexpr std::size_t kChainPiece = 32;

struct ChainNode final : ExprNode {
    std::vector<ExprPtr> pieces;
    Value eval(Interpreter& in) const override {
        Value value = pieces.front()->eval(in);
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            in.hand_on(std::move(value));
            value = pieces[i]->eval(in);
        }
        return value;
    }
};

// The first operand of a chain piece after the first. Every link evaluates
// its operand before anything else, so this runs first in its piece and
// takes the value its own chain handed on.
struct HandedNode final : ExprNode {
    Value eval(Interpreter& in) const override { return in.take_handed(); }
};

struct UnaryNode final : ExprNode {
    UnaryOp op;
    ExprPtr operand;
    Value eval(Interpreter& in) const override;
};

struct CallNode final : ExprNode {
    ExprPtr callee;
    std::vector<ExprPtr> args;
    Value eval(Interpreter& in) const override;
};

enum class StringMethod : std::uint8_t {
    None, Len, Trim, Split, Replace, ToUpper, ToLower, Contains, IndexOf, StartsWith, EndsWith, Substring
};
enum class MapMethod : std::uint8_t { None, Len, Get, Has, Keys, Values, Remove };

// Where a named field sits in the struct definition last seen at one place
// of the code, so a field access does not search the definition each time.
// The definition is held, so no other one can take its address.
struct FieldSlot {
    mutable Ref<StructDefValue> def;
    mutable std::ptrdiff_t index = -1;

    // The field `name` of `s`, or null.
    Value* find(StructInstance& s, Symbol name) const {
        if (s.def.get() != def.get()) {
            def = s.def;
            index = def->field_index(name);
        }
        return index < 0 ? nullptr : &s.values[static_cast<std::size_t>(index)];
    }
};

// What `object.name` needs to find a struct's field or method: the locals
// visible there and caches of the last struct's field position and method.
struct MemberName {
    Symbol name;
    bool len_or_length = false;  // the length member of strings and arrays
    bool len_or_size = false;    // the length member of maps
    std::vector<LocalName> visible;  // innermost first
    FieldSlot field;
    std::int64_t name_local = -1;  // the slot of the visible local called `name`, or -1
    mutable Symbol cached_struct = ~Symbol{0};
    mutable Symbol cached_method = 0;
    mutable std::int64_t cached_method_local = -1;  // the same for cached_method

    // The slot of the visible local called `local`, or -1.
    std::int64_t local_slot(Symbol local) const;
    // The value bound to StructName_name in the scope, else to name, or null.
    const Value* struct_method(Interpreter& in, const StructDefValue& def) const;
    // The first of those two that is a function whose first parameter is
    // declared as this struct, or null: a method call takes it before a field.
    const Value* receiving_method(Interpreter& in, const StructDefValue& def) const;

private:
    const Value* qualified_method(Interpreter& in, const StructDefValue& def) const;
    const Value* plain_method(Interpreter& in) const;
};

// The value of `object.name` once the object is evaluated.
Value member_of(Interpreter& in, const Value& object, const MemberName& member, const Span& span);

struct MethodCallNode final : ExprNode {
    ExprPtr object;
    MemberName member;
    StringMethod string_method = StringMethod::None;
    MapMethod map_method = MapMethod::None;
    bool array_len = false;
    std::vector<ExprPtr> args;
    Value eval(Interpreter& in) const override;
};

// `object.name` outside a call.
ExprPtr member_node(const Span& span, ExprPtr object, MemberName member);

struct ListNode final : ExprNode {
    std::vector<ExprPtr> elements;
    Value eval(Interpreter& in) const override;
};

struct TupleNode final : ExprNode {
    std::vector<ExprPtr> elements;
    Value eval(Interpreter& in) const override;
};

struct MapNode final : ExprNode {
    std::vector<ExprPtr> keys, values;
    Value eval(Interpreter& in) const override;
};

struct IndexNode final : ExprNode {
    ExprPtr object, index;
    Value eval(Interpreter& in) const override;
};

// ---------------------------------------------------------------- statements

struct LetLocalNode final : StmtNode {
    std::uint32_t slot;
    ExprPtr value;
    Flow exec(Interpreter& in) const override {
        in.frame()[slot] = value->eval(in);
        return Flow::Normal;
    }
};

struct LetGlobalNode final : StmtNode {
    Symbol name;
    ExprPtr value;
    Flow exec(Interpreter& in) const override;
};

struct AssignLocalNode final : StmtNode {
    std::uint32_t slot;
    ExprPtr value;
    Flow exec(Interpreter& in) const override {
        in.frame()[slot] = value->eval(in);
        return Flow::Normal;
    }
};

// `x = x + e1 + ... + ek`: a String that the variable owns alone grows in
// place instead of being copied. When x and e1 are texts the operands are
// joined first and x grows once, which gives the same text: x is read before
// the operands run, and grows only if it still holds that text afterwards
// (an operand may assign a global x); otherwise each `+` runs in turn as
// written.
struct AppendNode : StmtNode {
    std::vector<ExprPtr> values;  // e1 ... ek
    std::vector<Span> add_spans;  // `x + e1`, `x + e1 + e2`, ...
    ExprPtr whole;                // the sum as written, what x gets when it is no text (locals: k > 1 only)

protected:
    // Runs the statement on the variable `Var` reaches (statements.cpp).
    template <typename Var>
    Flow append(Interpreter& in, const Var& var) const;
};

// For a local x.
struct AppendLocalNode final : AppendNode {
    std::uint32_t slot;
    Flow exec(Interpreter& in) const override;
};

// For a global x (a top-level variable).
struct AppendGlobalNode final : AppendNode {
    Symbol name;
    Flow exec(Interpreter& in) const override;
};

struct AssignGlobalNode final : StmtNode {
    Symbol name;
    ExprPtr value;
    Flow exec(Interpreter& in) const override;
};

// `object.field = value`.
StmtPtr member_assign_node(const Span& span, ExprPtr object, Symbol field, ExprPtr value);

struct IndexAssignNode final : StmtNode {
    ExprPtr object, index, value;
    Flow exec(Interpreter& in) const override;
};

struct IfNode final : StmtNode {
    struct Branch {
        ExprPtr condition;
        BlockCode body;
    };
    std::vector<Branch> branches;  // the `if`, then each `elif`
    std::optional<BlockCode> otherwise;
    Flow exec(Interpreter& in) const override;
};

struct WhileNode final : StmtNode {
    ExprPtr condition;
    BlockCode body;
    Flow exec(Interpreter& in) const override;
};

struct ForNode : StmtNode {
    ExprPtr iterable;
    std::uint32_t slot;
    BlockCode body;
    Flow exec(Interpreter& in) const override;

protected:
    // Runs the loop over the value of the iterable.
    Flow walk(Interpreter& in, const Value& source) const;
};

// `for v in range(...)` with one to three arguments: while `range` is the
// built-in, the loop counts through the range without making its list. The
// iterable is the call, whose callee and arguments the loop evaluates as the
// call would; bound to the program's own `range`, the call runs as written.
struct RangeForNode final : ForNode {
    const CallNode* call = nullptr;  // the iterable
    Flow exec(Interpreter& in) const override;
};

struct ReturnNode final : StmtNode {
    ExprPtr value;  // null: Unit
    Flow exec(Interpreter& in) const override;
};

struct ExprStmtNode final : StmtNode {
    ExprPtr expr;
    Flow exec(Interpreter& in) const override {
        expr->eval(in);
        return Flow::Normal;
    }
};

struct LoopSignalNode final : StmtNode {
    bool is_break;
    Flow exec(Interpreter& in) const override;
};

struct TryNode final : StmtNode {
    BlockCode body;
    // The slots the body's locals take, [body_first, body_end): released
    // when a failure leaves the body.
    std::uint32_t body_first = 0;
    std::uint32_t body_end = 0;
    std::optional<std::uint32_t> catch_slot;
    BlockCode handler;
    Flow exec(Interpreter& in) const override;
};

struct ThrowNode final : StmtNode {
    ExprPtr value;
    Flow exec(Interpreter& in) const override;
};

// The evaluated arguments of a call, after `lead` slots the caller fills;
// few arguments stay on the C++ stack.
class CallArguments {
public:
    CallArguments(Interpreter& in, const std::vector<ExprPtr>& exprs, std::size_t lead = 0) {
        const std::size_t n = exprs.size() + lead;
        if (n > kInline) {
            heap_.resize(n);
            data_ = heap_.data();
        } else {
            data_ = reinterpret_cast<Value*>(inline_);
            for (std::size_t i = 0; i < n; ++i) ::new (data_ + i) Value();
            inline_count_ = n;
        }
        size_ = n;
        // A failing argument leaves this object unconstructed, so its
        // destructor never runs: release what was evaluated so far here.
        try {
            for (std::size_t i = 0; i < exprs.size(); ++i) data_[lead + i] = exprs[i]->eval(in);
        } catch (...) {
            destroy_inline();
            throw;
        }
    }
    ~CallArguments() { destroy_inline(); }
    CallArguments(const CallArguments&) = delete;
    CallArguments& operator=(const CallArguments&) = delete;
    Value& operator[](std::size_t i) { return data_[i]; }
    std::span<Value> span() { return {data_, size_}; }

private:
    void destroy_inline() noexcept {
        for (std::size_t i = 0; i < inline_count_; ++i) data_[i].~Value();
        inline_count_ = 0;
    }

    static constexpr std::size_t kInline = 6;
    alignas(Value) unsigned char inline_[kInline * sizeof(Value)];
    std::size_t inline_count_ = 0;  // values living in inline_
    std::vector<Value> heap_;
    Value* data_;
    std::size_t size_;
};

// The type-check failure of a condition: "Condition for '{}' must be Bool,
// found '{}'".
[[noreturn]] void condition_not_bool(std::string_view keyword, const Value& value, const Span& span);

}  // namespace orlith::interpreter
