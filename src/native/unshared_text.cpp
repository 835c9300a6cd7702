#include "native/unshared_text.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <unordered_map>

#include "native/expression_walk.h"
#include "native/method_names.h"
#include "native/scoped_walk.h"

namespace orlith::native {

namespace {

// Built-ins and methods of the pure lists whose result is a number or a
// truth value, which shares no text's bytes.
constexpr std::string_view kNumberResults[] = {
    "len",         "to_int",   "to_float",      "sin",           "cos",           "tan",          "sqrt",
    "math_floor",  "math_ceil", "math_round",   "math_atan2",    "str_contains",  "str_ends_with", "str_index_of",
    "str_starts_with", "map_has", "json_get_bool", "json_get_float", "json_get_int", "json_is_valid"};
constexpr std::string_view kNumberMethods[] = {"len",         "length", "contains", "index_of",
                                               "ends_with",   "has",    "size",     "starts_with"};

// Statements that keep the value of an expression of theirs: a variable, an
// element, a field, a loop's text, a result or a thrown value holds it.
bool keeps_values(StmtKind kind) {
    switch (kind) {
        case StmtKind::Let:
        case StmtKind::Assign:
        case StmtKind::MemberAssign:
        case StmtKind::IndexAssign:
        case StmtKind::For:
        case StmtKind::Return:
        case StmtKind::Throw: return true;
        default: return false;
    }
}

bool names_in(const Expr& top, const std::string& name) {
    bool found = false;
    each_node(top, [&](const Expr& e) {
        if (const auto* id = e.as<IdentifierExpr>(); id != nullptr && id->name == name) found = true;
    });
    return found;
}

bool named_after(const std::string& name, const std::vector<Stmt>& block, std::size_t from);

// Whether `s`, nested statements included, names `name` in an expression or
// binds it.
bool named_in(const std::string& name, const Stmt& s) {
    for (const Expr* e : own_expressions(s))
        if (names_in(*e, name)) return true;
    switch (s.kind()) {
        case StmtKind::Let: return s.as<LetStmt>()->name == name;
        case StmtKind::Assign: return s.as<AssignStmt>()->name == name;
        case StmtKind::If: {
            const auto& f = *s.as<IfStmt>();
            if (named_after(name, f.then_block.statements, 0)) return true;
            for (const ElifBranch& e : f.elif_branches)
                if (named_after(name, e.body.statements, 0)) return true;
            return f.else_block && named_after(name, f.else_block->statements, 0);
        }
        case StmtKind::While: return named_after(name, s.as<WhileStmt>()->body.statements, 0);
        case StmtKind::For:
            return s.as<ForStmt>()->variable == name || named_after(name, s.as<ForStmt>()->body.statements, 0);
        case StmtKind::Try: {
            const auto& t = *s.as<TryStmt>();
            return t.catch_variable == name || named_after(name, t.body.statements, 0) ||
                   named_after(name, t.catch_body.statements, 0);
        }
        default: return false;
    }
}

// Whether any of block[from...], nested statements included, names `name`
// in an expression or binds it.
bool named_after(const std::string& name, const std::vector<Stmt>& block, std::size_t from) {
    for (std::size_t i = from; i < block.size(); ++i)
        if (named_in(name, block[i])) return true;
    return false;
}

// Calls `visit` on `s` and each statement nested in it.
template <typename Visit>
void each_statement(const Stmt& s, const Visit& visit);

template <typename Visit>
void each_statement(const std::vector<Stmt>& block, const Visit& visit) {
    for (const Stmt& s : block) each_statement(s, visit);
}

template <typename Visit>
void each_statement(const Stmt& s, const Visit& visit) {
    visit(s);
    switch (s.kind()) {
        case StmtKind::If: {
            const auto& f = *s.as<IfStmt>();
            each_statement(f.then_block.statements, visit);
            for (const ElifBranch& e : f.elif_branches) each_statement(e.body.statements, visit);
            if (f.else_block) each_statement(f.else_block->statements, visit);
            break;
        }
        case StmtKind::While: each_statement(s.as<WhileStmt>()->body.statements, visit); break;
        case StmtKind::For: each_statement(s.as<ForStmt>()->body.statements, visit); break;
        case StmtKind::Try:
            each_statement(s.as<TryStmt>()->body.statements, visit);
            each_statement(s.as<TryStmt>()->catch_body.statements, visit);
            break;
        default: break;
    }
}

// Calls `visit` with each block, nested ones included, and each place in it.
template <typename Visit>
void each_place(const std::vector<Stmt>& block, const Visit& visit) {
    for (std::size_t i = 0; i < block.size(); ++i) {
        visit(block, i);
        const Stmt& s = block[i];
        switch (s.kind()) {
            case StmtKind::If: {
                const auto& f = *s.as<IfStmt>();
                each_place(f.then_block.statements, visit);
                for (const ElifBranch& e : f.elif_branches) each_place(e.body.statements, visit);
                if (f.else_block) each_place(f.else_block->statements, visit);
                break;
            }
            case StmtKind::While: each_place(s.as<WhileStmt>()->body.statements, visit); break;
            case StmtKind::For: each_place(s.as<ForStmt>()->body.statements, visit); break;
            case StmtKind::Try:
                each_place(s.as<TryStmt>()->body.statements, visit);
                each_place(s.as<TryStmt>()->catch_body.statements, visit);
                break;
            default: break;
        }
    }
}

// Calls `visit` on each call in the statement's own expressions.
template <typename Visit>
void each_call(const Stmt& s, const Visit& visit) {
    for (const Expr* top : own_expressions(s))
        each_node(*top, [&](const Expr& e) {
            if (const auto* call = e.as<CallExpr>()) visit(*call);
        });
}

// The name a call calls, or empty for a method's or a value's.
std::string_view callee_name(const CallExpr& call) {
    const auto* callee = call.callee->as<IdentifierExpr>();
    return callee != nullptr ? std::string_view(callee->name) : std::string_view();
}

// Whether a later parameter of `fn` has the name of parameter `index`: the
// name then is the later one's.
bool named_again(const FunctionDecl& fn, std::size_t index) {
    for (std::size_t j = index + 1; j < fn.params.size(); ++j)
        if (fn.params[j].name == fn.params[index].name) return true;
    return false;
}

}  // namespace

// The uses of one name's text (or of the text one expression makes, `origin`)
// through some statements.
class UnsharedWalk {
public:
    UnsharedWalk(UnsharedText& owner, const std::string& name, const Expr* origin = nullptr)
        : owner_(owner), name_(name), origin_(origin) {}

    void statement(const Stmt& s) { stmt(s); }

    bool holds() const { return holds_; }

    void statements(const std::vector<Stmt>& block, std::size_t from, std::size_t to = SIZE_MAX) {
        for (std::size_t i = from; i < std::min(to, block.size()) && holds_; ++i) stmt(block[i], &block, i);
    }

    // Assignments of the name from a value that does not name it are
    // gathered here rather than taken to keep its text.
    void gather_refills(std::vector<UnsharedText::Refill>* refills) { refills_ = refills; }

    // A `let` of a value that may share the text binds one more name that
    // is followed from there on, rather than keeping it: right where the
    // text is given back as its own block ends, since such a name is
    // bound inside that block and gone by its end.
    void follow_aliases() { follow_aliases_ = true; }

    // A `return` of a value that may share the text keeps nothing: the
    // walk asks whether a function's result is all it may be kept by.
    void allow_returns() { allow_returns_ = true; }

    // A statement that names the text, or assigns the name, may call none
    // of the program's functions `assigners`, which may assign the name
    // anew (a global): that would give the text back while the statement
    // still held it.
    void refuse_calls(const std::set<std::string, std::less<>>* assigners) { assigners_ = assigners; }

private:
    bool followed(const std::string& name) const {
        return name == name_ || std::find(aliases_.begin(), aliases_.end(), name) != aliases_.end();
    }

    void stmt(const Stmt& s, const std::vector<Stmt>* block = nullptr, std::size_t at = 0) {
        if (const auto* let = s.as<LetStmt>(); let != nullptr && follow_aliases_) {
            if (followed(let->name)) {
                holds_ = false;
            } else if (shares(let->value)) {
                aliases_.push_back(let->name);
            }
            return;
        }
        if (assigners_ != nullptr && calls_program(s)) holds_ = false;
        const bool keeping = keeps_values(s.kind()) && !(allow_returns_ && s.kind() == StmtKind::Return);
        for (const Expr* e : own_expressions(s))
            if (shares(*e) && keeping) holds_ = false;
        switch (s.kind()) {
            case StmtKind::Let:
                if (s.as<LetStmt>()->name == name_) holds_ = false;
                return;
            case StmtKind::Assign: {
                const auto& a = *s.as<AssignStmt>();
                if (a.name != name_) {
                    // An alias given another value: no longer the text's.
                    if (followed(a.name)) holds_ = false;
                    return;
                }
                if (refills_ != nullptr && block != nullptr && !names_in(a.value, name_)) {
                    refills_->push_back({&a, owner_.handed_over(*block, at)});
                    return;
                }
                holds_ = false;
                return;
            }
            case StmtKind::If: {
                const auto& i = *s.as<IfStmt>();
                statements(i.then_block.statements, 0);
                for (const ElifBranch& e : i.elif_branches) statements(e.body.statements, 0);
                if (i.else_block) statements(i.else_block->statements, 0);
                return;
            }
            case StmtKind::While:
                statements(s.as<WhileStmt>()->body.statements, 0);
                return;
            case StmtKind::For:
                if (followed(s.as<ForStmt>()->variable)) holds_ = false;
                statements(s.as<ForStmt>()->body.statements, 0);
                return;
            case StmtKind::Try: {
                const auto& t = *s.as<TryStmt>();
                if (t.catch_variable && followed(*t.catch_variable)) holds_ = false;
                statements(t.body.statements, 0);
                statements(t.catch_body.statements, 0);
                return;
            }
            default:
                return;
        }
    }

    // Whether the statement's own expressions name the text (or it assigns
    // the name) and call one of assigners_, or something unknown.
    bool calls_program(const Stmt& s) const {
        bool named = false;
        bool calls = false;
        if (const auto* a = s.as<AssignStmt>(); a != nullptr && followed(a->name)) named = true;
        for (const Expr* top : own_expressions(s)) {
            each_node(*top, [&](const Expr& e) {
                if (const auto* id = e.as<IdentifierExpr>(); id != nullptr && followed(id->name)) named = true;
                const auto* call = e.as<CallExpr>();
                if (call == nullptr) return;
                if (const auto* callee = call->callee->as<IdentifierExpr>()) {
                    if (assigners_->contains(callee->name)) calls = true;
                } else if (const auto* m = call->callee->as<MemberExpr>()) {
                    if (!assigners_->empty() && owner_.names_.program_method(m->field)) calls = true;
                } else {
                    calls = true;
                }
            });
        }
        return named && calls;
    }

    // Whether the value of `top` may share the text's bytes; a call in it that
    // may keep them clears holds_. Operands first, with a stack of its own
    // (chains may be far longer than the C++ stack is deep).
    bool shares(const Expr& top) {
        std::vector<const Expr*> order;
        bool named = false;
        each_node(top, [&](const Expr& e) {
            order.push_back(&e);
            if (&e == origin_) named = true;
            if (const auto* id = e.as<IdentifierExpr>(); id != nullptr && followed(id->name)) named = true;
        });
        if (!named) return false;
        // each_node visits a node before its operands: backwards, after them.
        std::unordered_map<const Expr*, bool> sharing;
        std::vector<const Expr*> parts;
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            expression_children(**it, parts);
            const bool any = std::any_of(parts.begin(), parts.end(), [&](const Expr* p) { return sharing[p]; });
            sharing[*it] = node(**it, any, sharing);
        }
        return sharing[&top];
    }

    bool node(const Expr& e, bool any, std::unordered_map<const Expr*, bool>& sharing) {
        if (&e == origin_) return true;
        switch (e.kind()) {
            case ExprKind::Identifier: return followed(e.as<IdentifierExpr>()->name);
            case ExprKind::Literal: return false;
            case ExprKind::Binary:
                switch (e.as<BinaryExpr>()->op) {
                    case BinaryOp::Eq:
                    case BinaryOp::NotEq:
                    case BinaryOp::Lt:
                    case BinaryOp::LtEq:
                    case BinaryOp::Gt:
                    case BinaryOp::GtEq: return false;
                    default: return any;
                }
            case ExprKind::Call: return any && call(*e.as<CallExpr>(), sharing);
            default: return any;
        }
    }

    // A call one of whose operands may share the text: whether its result may.
    bool call(const CallExpr& c, std::unordered_map<const Expr*, bool>& sharing) {
        if (const auto* id = c.callee->as<IdentifierExpr>()) {
            const std::string& name = id->name;
            if (owner_.names_.builtin(name)) {
                if (name == "print" || name == "show" || listed(kCopyingBuiltins, name)) return false;
                if (listed(kPureBuiltins, name)) return !listed(kNumberResults, name);
            } else if (const FunctionDecl* fn = owner_.names_.function(name)) {
                // Its result may be the text when a parameter given it is
                // kept only by being returned.
                bool result = false;
                for (std::size_t i = 0; i < c.args.size() && holds_; ++i) {
                    if (!sharing[&c.args[i]] || owner_.parameter_unshared(*fn, i)) continue;
                    if (owner_.parameter_returned(*fn, i)) {
                        result = true;
                    } else {
                        holds_ = false;
                    }
                }
                return result;
            }
        } else if (const auto* m = c.callee->as<MemberExpr>()) {
            if (listed(kPureMethods, m->field) && !owner_.names_.program_method(m->field))
                return !listed(kNumberMethods, m->field) && !listed(kCopyingBuiltins, string_method(m->field));
        }
        holds_ = false;
        return false;
    }

    UnsharedText& owner_;
    const std::string& name_;
    const Expr* origin_;
    bool holds_ = true;
    std::vector<UnsharedText::Refill>* refills_ = nullptr;
    bool follow_aliases_ = false;
    bool allow_returns_ = false;
    const std::set<std::string, std::less<>>* assigners_ = nullptr;
    std::vector<std::string> aliases_;
};

// The uses of a holder (see UnsharedText::holder_unshared) through some
// statements, nested ones included.
class HolderWalk {
public:
    HolderWalk(UnsharedText& owner, const UnsharedText::Holder& holder) : owner_(owner), holder_(holder) {}

    bool statements(const std::vector<Stmt>& block, std::size_t from, bool in_try) {
        for (std::size_t i = from; i < block.size(); ++i)
            if (!stmt(block, i, in_try)) return false;
        return true;
    }

    UnsharedText::HolderUses uses;

private:
    bool list() const { return holder_.constructor.empty(); }

    bool named(const Expr& e) const {
        const auto* id = e.as<IdentifierExpr>();
        return id != nullptr && id->name == holder_.name;
    }

    bool stmt(const std::vector<Stmt>& block, std::size_t at, bool in_try) {
        const Stmt& s = block[at];
        const Expr* place = nullptr;  // the list a store names, the one use of its name outside a read
        switch (s.kind()) {
            case StmtKind::Let:
                if (s.as<LetStmt>()->name == holder_.name) return false;
                break;
            case StmtKind::Assign: {
                const auto& a = *s.as<AssignStmt>();
                if (a.name != holder_.name) break;
                if (list() || in_try) return false;
                const auto* call = without_grouping(a.value)->as<CallExpr>();
                if (call == nullptr || !holder_.builds(*call)) return false;
                UnsharedText::Rebuilt rebuilt{&a, {}};
                for (const Expr* value : holder_.text_values(*call))
                    rebuilt.handed.push_back(value != nullptr ? owner_.hands_over(block, at, *value) : nullptr);
                uses.rebuilt.push_back(std::move(rebuilt));
                break;
            }
            case StmtKind::IndexAssign: {
                const auto& a = *s.as<IndexAssignStmt>();
                if (!list() || !named(a.object)) break;
                if (in_try) return false;
                place = &a.object;
                uses.stored.push_back({&a, owner_.hands_over(block, at, a.value)});
                break;
            }
            case StmtKind::For:
                if (s.as<ForStmt>()->variable == holder_.name) return false;
                break;
            case StmtKind::Try:
                if (s.as<TryStmt>()->catch_variable == holder_.name) return false;
                break;
            default: break;
        }
        if (!reads_keep_nothing(s, place)) return false;
        switch (s.kind()) {
            case StmtKind::If: {
                const auto& i = *s.as<IfStmt>();
                if (!statements(i.then_block.statements, 0, in_try)) return false;
                for (const ElifBranch& e : i.elif_branches)
                    if (!statements(e.body.statements, 0, in_try)) return false;
                return !i.else_block || statements(i.else_block->statements, 0, in_try);
            }
            case StmtKind::While: return statements(s.as<WhileStmt>()->body.statements, 0, in_try);
            case StmtKind::For: return statements(s.as<ForStmt>()->body.statements, 0, in_try);
            case StmtKind::Try: {
                const auto& t = *s.as<TryStmt>();
                return statements(t.body.statements, 0, true) && statements(t.catch_body.statements, 0, true);
            }
            default: return true;
        }
    }

    // Whether every use of the name in the statement's own expressions is a
    // read of a part (or the list's length, or the store's `place`), and no
    // read of a text part gives a value the statement keeps.
    bool reads_keep_nothing(const Stmt& s, const Expr* place) {
        std::size_t uses_of_name = 0;
        std::size_t allowed = 0;
        std::vector<const Expr*> text_reads;
        std::vector<const Expr*> callees;  // `x.m` called as a method: not a field's read
        for (const Expr* top : own_expressions(s)) {
            each_node(*top, [&](const Expr& e) {
                if (named(e)) ++uses_of_name;
                if (&e == place) ++allowed;
                if (const auto* call = e.as<CallExpr>()) {
                    if (call->callee->is<MemberExpr>()) callees.push_back(call->callee.get());
                    const auto* fn = call->callee->as<IdentifierExpr>();
                    if (list() && fn != nullptr && fn->name == "len" && owner_.names_.builtin(fn->name) &&
                        call->args.size() == 1 && named(call->args[0]))
                        ++allowed;
                } else if (e.is<MemberExpr>() && !list()) {
                    // The read of a whole part counts, not one of a followed
                    // struct (its parts' reads do) nor one inside a part's value.
                    // Each node is visited before its operands: a callee's call came first.
                    const std::optional<Part> part = read_part(e);
                    if (part && *part != Part::Followed &&
                        std::find(callees.begin(), callees.end(), &e) == callees.end()) {
                        ++allowed;
                        if (*part == Part::Text) text_reads.push_back(&e);
                    }
                } else if (const auto* ix = e.as<IndexExpr>(); ix != nullptr && list() && named(*ix->object)) {
                    ++allowed;
                    text_reads.push_back(&e);
                }
            });
        }
        if (uses_of_name != allowed) return false;
        return std::all_of(text_reads.begin(), text_reads.end(),
                           [&](const Expr* read) { return owner_.value_unshared(*read, s); });
    }

    using Part = UnsharedText::Holder::Part;

    // What the fields read by `read` (`h.a.b`) name, when it starts at the
    // holder and every field before its last names a followed struct.
    std::optional<Part> read_part(const Expr& read) const {
        std::vector<std::string_view> path;
        const Expr* base = &read;
        while (const auto* m = base->as<MemberExpr>()) {
            path.push_back(m->field);
            base = m->object.get();
        }
        if (!named(*base)) return std::nullopt;
        std::reverse(path.begin(), path.end());
        for (std::size_t n = 1; n < path.size(); ++n) {
            const std::vector<std::string_view> before(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(n));
            if (holder_.part(before) != Part::Followed) return std::nullopt;
        }
        return holder_.part(path);
    }

    UnsharedText& owner_;
    const UnsharedText::Holder& holder_;
};

std::optional<UnsharedText::HolderUses> UnsharedText::holder_unshared(const Holder& holder,
                                                                      const std::vector<Stmt>& block,
                                                                      std::size_t rest) {
    HolderWalk walk(*this, holder);
    if (!walk.statements(block, rest, false)) return std::nullopt;
    return std::move(walk.uses);
}

bool UnsharedText::stays_unshared(const std::string& name, const std::vector<Stmt>& block, std::size_t rest) {
    UnsharedWalk walk(*this, name);
    walk.follow_aliases();
    walk.statements(block, rest);
    return walk.holds();
}

std::optional<std::vector<UnsharedText::Refill>> UnsharedText::global_refilled(
    const std::string& name, const std::vector<const FunctionDecl*>& functions,
    const std::vector<const Stmt*>& top_level, const Stmt& let) {
    bool threads = false;
    const auto spawns = [&](const CallExpr& call) {
        if (callee_name(call) == "thread_spawn" && names_.builtin("thread_spawn")) threads = true;
    };
    for (const Stmt* s : top_level) {
        if (s != &let && named_in(name, *s)) return std::nullopt;
        each_statement(*s, [&](const Stmt& inner) { each_call(inner, spawns); });
    }
    // The functions that may assign it: those that do, and their callers
    // (a method call or a call of a value may call any function).
    std::map<std::string_view, std::set<std::string_view>> callers;
    std::vector<std::string_view> calls_any;
    std::set<std::string, std::less<>> assigners;
    std::vector<std::string_view> found;
    for (const FunctionDecl* fn : functions) {
        for (const Param& p : fn->params)
            if (p.name == name) return std::nullopt;
        bool assigns = false;
        bool any = false;
        each_statement(fn->body.statements, [&](const Stmt& s) {
            if (const auto* a = s.as<AssignStmt>(); a != nullptr && a->name == name) assigns = true;
            each_call(s, [&](const CallExpr& call) {
                spawns(call);
                if (const auto* m = call.callee->as<MemberExpr>()) {
                    if (names_.program_method(m->field)) any = true;
                } else if (!call.callee->is<IdentifierExpr>()) {
                    any = true;
                }
                callers[callee_name(call)].insert(fn->name);
            });
        });
        if (assigns && assigners.insert(fn->name).second) found.push_back(fn->name);
        if (any) calls_any.push_back(fn->name);
    }
    if (threads) return std::nullopt;
    if (!assigners.empty())
        for (std::string_view fn : calls_any)
            if (assigners.insert(std::string(fn)).second) found.push_back(fn);
    while (!found.empty()) {
        const std::string_view callee = found.back();
        found.pop_back();
        for (std::string_view caller : callers[callee])
            if (assigners.insert(std::string(caller)).second) found.push_back(caller);
    }
    std::vector<Refill> refills;
    for (const FunctionDecl* fn : functions) {
        UnsharedWalk walk(*this, name);
        walk.gather_refills(&refills);
        walk.refuse_calls(&assigners);
        walk.statements(fn->body.statements, 0);
        if (!walk.holds()) return std::nullopt;
    }
    return refills;
}

bool UnsharedText::parameter_returned(const FunctionDecl& fn, std::size_t index) {
    if (index >= fn.params.size()) return false;
    const Parameter p{&fn, index};
    if (auto found = returned_.find(p); found != returned_.end()) return found->second;
    // Called again while being decided: taken to keep it (never wrong).
    if (std::find(returning_.begin(), returning_.end(), p) != returning_.end()) return false;
    const std::string& name = fn.params[index].name;
    if (named_again(fn, index)) return returned_[p] = false;
    returning_.push_back(p);
    UnsharedWalk walk(*this, name);
    walk.follow_aliases();
    walk.allow_returns();
    walk.statements(fn.body.statements, 0);
    returning_.pop_back();
    return returned_[p] = walk.holds();
}

std::optional<std::vector<UnsharedText::Refill>> UnsharedText::refilled_unshared(const std::string& name,
                                                                                 const std::vector<Stmt>& block,
                                                                                 std::size_t rest) {
    std::vector<Refill> refills;
    UnsharedWalk walk(*this, name);
    walk.gather_refills(&refills);
    walk.statements(block, rest);
    if (!walk.holds()) return std::nullopt;
    return refills;
}

bool UnsharedText::parameter_passed_through(const FunctionDecl& fn, std::size_t index) {
    if (!parameter_returned(fn, index)) return false;
    const std::string& name = fn.params[index].name;
    bool every = true;
    bool any = false;
    each_statement(fn.body.statements, [&](const Stmt& s) {
        const auto* r = s.as<ReturnStmt>();
        if (r == nullptr) return;
        any = true;
        const auto* id = r->value ? without_grouping(*r->value)->as<IdentifierExpr>() : nullptr;
        if (id == nullptr || id->name != name) every = false;
    });
    return any && every;
}

const Expr& UnsharedText::passed_value(const Expr& value) {
    const Expr* e = without_grouping(value);
    while (const auto* call = e->as<CallExpr>()) {
        const auto* callee = call->callee->as<IdentifierExpr>();
        const FunctionDecl* fn = callee != nullptr && !names_.builtin(callee->name) ? names_.function(callee->name)
                                                                                    : nullptr;
        if (fn == nullptr || call->args.size() != fn->params.size()) break;
        std::size_t k = 0;
        while (k < call->args.size() && !parameter_passed_through(*fn, k)) ++k;
        if (k == call->args.size()) break;
        e = without_grouping(call->args[k]);
    }
    return *e;
}

std::optional<std::size_t> UnsharedText::handed_parameter(const FunctionDecl& fn, const AssignStmt& assign) {
    const std::vector<Stmt>& body = fn.body.statements;
    std::size_t at = 0;
    while (at < body.size() && body[at].as<AssignStmt>() != &assign) ++at;
    const auto* id = without_grouping(assign.value)->as<IdentifierExpr>();
    if (at == body.size() || id == nullptr || id->name == assign.name) return std::nullopt;
    std::size_t index = 0;
    while (index < fn.params.size() && fn.params[index].name != id->name) ++index;
    if (index == fn.params.size() || named_again(fn, index)) return std::nullopt;
    UnsharedWalk before(*this, id->name);
    before.statements(body, 0, at);
    if (!before.holds() || named_after(id->name, body, at + 1)) return std::nullopt;
    return index;
}

std::vector<std::pair<const CallExpr*, const LetStmt*>> UnsharedText::handing_calls(
    const FunctionDecl& fn, std::size_t index, const std::vector<const FunctionDecl*>& functions) {
    std::vector<std::pair<const CallExpr*, const LetStmt*>> out;
    for (const FunctionDecl* caller : functions) {
        each_place(caller->body.statements, [&](const std::vector<Stmt>& block, std::size_t at) {
            const auto* statement = block[at].as<ExprStmt>();
            const auto* call = statement != nullptr ? without_grouping(statement->expr)->as<CallExpr>() : nullptr;
            if (call == nullptr || callee_name(*call) != fn.name || names_.builtin(fn.name) ||
                names_.function(fn.name) != &fn || call->args.size() != fn.params.size())
                return;
            for (const Expr& a : call->args)
                if (!without_grouping(a)->is<IdentifierExpr>() && !without_grouping(a)->is<Literal>()) return;
            if (const LetStmt* let = hands_over(block, at, call->args[index])) out.emplace_back(call, let);
        });
    }
    return out;
}

const LetStmt* UnsharedText::handed_over(const std::vector<Stmt>& block, std::size_t at) {
    const auto* assign = block[at].as<AssignStmt>();
    const auto* id = assign != nullptr ? passed_value(assign->value).as<IdentifierExpr>() : nullptr;
    if (id == nullptr || id->name == assign->name) return nullptr;
    return hands_over(block, at, assign->value);
}

const LetStmt* UnsharedText::hands_over(const std::vector<Stmt>& block, std::size_t at, const Expr& value) {
    const auto* id = passed_value(value).as<IdentifierExpr>();
    if (id == nullptr) return nullptr;
    // Named once in the statement: `S(d, d)` or `r[len(d)] = d` hands it
    // over to no one.
    std::size_t named = 0;
    for (const Expr* e : own_expressions(block[at]))
        each_node(*e, [&](const Expr& x) {
            if (const auto* other = x.as<IdentifierExpr>(); other != nullptr && other->name == id->name) ++named;
        });
    if (named != 1) return nullptr;
    for (std::size_t j = at; j-- > 0;) {
        const auto* let = block[j].as<LetStmt>();
        if (let == nullptr || let->name != id->name) continue;
        UnsharedWalk between(*this, let->name);
        between.statements(block, j + 1, at);
        if (!between.holds() || named_after(let->name, block, at + 1)) return nullptr;
        return let;
    }
    return nullptr;
}

bool UnsharedText::value_unshared(const Expr& value, const Stmt& statement) {
    static const std::string no_name;
    UnsharedWalk walk(*this, no_name, &value);
    walk.statement(statement);
    return walk.holds();
}

bool UnsharedText::parameter_unshared(const FunctionDecl& fn, std::size_t index) {
    if (index >= fn.params.size()) return false;
    const Parameter p{&fn, index};
    if (auto found = known_.find(p); found != known_.end()) return found->second;
    if (std::find(deciding_.begin(), deciding_.end(), p) != deciding_.end()) return true;
    const std::string& name = fn.params[index].name;
    if (named_again(fn, index)) return known_[p] = false;
    deciding_.push_back(p);
    const bool unshared = stays_unshared(name, fn.body.statements, 0);
    deciding_.pop_back();
    if (!unshared) {
        // Not even on the assumption that every parameter being decided
        // keeps nothing: so whatever they are.
        known_[p] = false;
    } else if (deciding_.empty()) {
        // Every assumption made on the way held (a parameter found to keep
        // the text would have made this one keep it too).
        known_[p] = true;
        for (const Parameter& q : decided_on_assumption_) known_[q] = true;
        decided_on_assumption_.clear();
    } else {
        decided_on_assumption_.push_back(p);
    }
    if (deciding_.empty()) decided_on_assumption_.clear();
    return unshared;
}

}  // namespace orlith::native
