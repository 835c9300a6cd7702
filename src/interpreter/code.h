// The prepared tree the interpreter evaluates: one node per syntax-tree node,
// with names interned, variables of blocks and calls resolved to slots of the
// running call, literal values made once, built-in method names classified
// and a grouping reduced to its inner expression. Prepared code is immutable
// apart from small per-node caches and belongs to one interpreter's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "interpreter/interpreter.h"

namespace orlith::interpreter {

enum class Flow : std::uint8_t { Normal, Return, Break, Continue };

struct ExprNode {
    Span span;
    virtual ~ExprNode() = default;
    virtual Value eval(Interpreter& in) const = 0;
    // Where the value already lives (a variable's slot), so a reader can look
    // at it without a copy; null when it must be evaluated. The place stays
    // valid while the reader evaluates other expressions: they cannot assign
    // a local variable of this call.
    virtual const Value* place(Interpreter&) const { return nullptr; }
};

// The value of `e`, borrowed when it has a place, else held in `storage`.
inline const Value& borrow(Interpreter& in, const ExprNode& e, Value& storage) {
    if (const Value* p = e.place(in)) return *p;
    storage = e.eval(in);
    return storage;
}
using ExprPtr = std::unique_ptr<ExprNode>;

struct StmtNode {
    Span span;
    virtual ~StmtNode() = default;
    virtual Flow exec(Interpreter& in) const = 0;
};
using StmtPtr = std::unique_ptr<StmtNode>;

// Fails with "Out of memory" at `statement`: memory the system refused to
// a statement of a block (a text sum, a literal, a store) fails there, with
// its place, as a failure a built-in raises has its call's.
[[noreturn]] void out_of_memory_at(const StmtNode& statement);

// Runs one statement, memory refused to it failing at its place.
inline Flow exec_placed(const StmtNode& statement, Interpreter& in) {
    try {
        return statement.exec(in);
    } catch (const std::bad_alloc&) {
        out_of_memory_at(statement);
    } catch (const std::length_error&) {
        out_of_memory_at(statement);
    }
}

struct BlockCode {
    std::vector<StmtPtr> statements;
    // One handler around the whole loop: nothing per statement. Inlined
    // into the loops and branches that run blocks, as it was before it had
    // a handler (which the compiler's estimate counts against inlining).
    [[gnu::always_inline]] Flow run(Interpreter& in) const {
        const StmtPtr* at = statements.data();
        const StmtPtr* const end = at + statements.size();
        try {
            for (; at != end; ++at) {
                const Flow f = (*at)->exec(in);
                if (f != Flow::Normal) return f;
            }
        } catch (const std::bad_alloc&) {
            out_of_memory_at(**at);
        } catch (const std::length_error&) {
            out_of_memory_at(**at);
        }
        return Flow::Normal;
    }
};

// A prepared function body: where each parameter lives and how many slots a
// call needs.
struct FunctionCode {
    std::vector<std::uint32_t> param_slots;
    std::uint32_t slot_count = 0;
    BlockCode body;
};

// A local binding visible at some point of the code: its name and slot.
struct LocalName {
    Symbol name;
    std::uint32_t slot;
};

struct MemberName;

// Prepares syntax trees. Top-level code (no function around it) defines its
// `let`s in the global scope; blocks and calls get slots.
class Lowerer {
public:
    std::shared_ptr<const FunctionCode> function(const FunctionDecl& decl);
    // A top-level statement; `slots` grows to the slots it needs.
    StmtPtr top_level(const Stmt& stmt, std::uint32_t& slots);
    ExprPtr top_level_expr(const Expr& expr, std::uint32_t& slots);

private:
    struct Scope {
        std::uint32_t start = 0;  // the first slot this block may use
        std::vector<LocalName> names;
    };
    ExprPtr expr(const Expr& e);
    // Every expression but a chain link (ast::chain_link).
    ExprPtr operand(const Expr& e);
    // The link `e` over its operand, already prepared.
    ExprPtr link(const Expr& e, ExprPtr operand);
    StmtPtr stmt(const Stmt& s);
    BlockCode block(const Block& b, const LocalName* bound = nullptr);
    std::vector<ExprPtr> exprs(const std::vector<Expr>& list);
    // The slot of a visible local, or -1 (then the name is global).
    std::int64_t resolve(Symbol name) const;
    std::uint32_t declare(Symbol name);
    std::vector<LocalName> visible() const;
    struct MemberName member_name(const std::string& field) const;
    void push_scope() { scopes_.push_back(Scope{next_slot_, {}}); }
    void pop_scope();

    std::vector<Scope> scopes_;
    std::uint32_t next_slot_ = 0;
    std::uint32_t max_slots_ = 0;
};

}  // namespace orlith::interpreter
