#include "native/subset_check.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "native/chain_types.h"
#include "native/method_names.h"
#include "native/native_compiler.h"
#include "native/runtime_text.h"
#include "semantics/type_checker.h"

namespace orlith::native {

namespace {

using Names = std::set<std::string, std::less<>>;

// Built-ins the generator writes in a form of its own rather than as a call
// of an "ol_fn_" function.
constexpr std::string_view kWrittenByGenerator[] = {"len", "input", "enter", "range", "map_remove", "thread_spawn"};

bool written_by_generator(std::string_view name) {
    for (std::string_view n : kWrittenByGenerator)
        if (n == name) return true;
    return false;
}

// Values the machine shares between holders (tuples it copies); an unknown
// type counts too.
bool may_be_shared(const std::optional<Type>& t) {
    if (!t) return true;
    switch (t->kind()) {
        case Type::Kind::Struct:
        case Type::Kind::List:
        case Type::Kind::Map:
        case Type::Kind::Any:
            return true;
        default:
            return false;
    }
}

std::string at(const Span& span) { return std::to_string(span.line) + ":" + std::to_string(span.column) + ": "; }

// The names a function's body binds (its locals), nested blocks included.
void collect_bound(const Block& block, Names& out) {
    for (const Stmt& s : block.statements) {
        if (const auto* let = s.as<LetStmt>()) {
            out.insert(let->name);
        } else if (const auto* i = s.as<IfStmt>()) {
            collect_bound(i->then_block, out);
            for (const ElifBranch& e : i->elif_branches) collect_bound(e.body, out);
            if (i->else_block) collect_bound(*i->else_block, out);
        } else if (const auto* w = s.as<WhileStmt>()) {
            collect_bound(w->body, out);
        } else if (const auto* f = s.as<ForStmt>()) {
            out.insert(f->variable);
            collect_bound(f->body, out);
        } else if (const auto* t = s.as<TryStmt>()) {
            collect_bound(t->body, out);
            if (t->catch_variable) out.insert(*t->catch_variable);
            collect_bound(t->catch_body, out);
        }
    }
}

class SubsetCheck {
public:
    SubsetCheck(const Program& program, bool freestanding) : program_(program), freestanding_(freestanding) {
        (void)checker_.check_program(program);
        const RuntimeText texts[] = {freestanding ? RuntimeText::Freestanding : RuntimeText::Hosted,
                                     freestanding ? RuntimeText::Freestanding : RuntimeText::Gui};
        for (RuntimeText text : texts)
            for (std::string_view name : runtime_builtins(text)) available_.insert(std::string(name));
        for (const Item& item : program.items) {
            if (const auto* fn = item.as<FunctionDecl>()) functions_.emplace(fn->name, fn);
            if (const auto* st = item.as<StructDecl>()) structs_.insert(st->name);
            if (const auto* ext = item.as<ExternFunctionDecl>()) externs_.insert(ext->name);
        }
    }

    Result<void> run() {
        // What functions return and keep, and which globals are held twice,
        // only grows from pass to pass; the passes stop when it settles.
        std::size_t facts = 0;
        do {
            facts = returns_shared_.size() + kept_params_.size() + shared_globals_.size();
            bodies_.clear();
            stores_.clear();
            refusals_.clear();
            order_ = 0;
            walk_program();
        } while (facts != returns_shared_.size() + kept_params_.size() + shared_globals_.size());
        for (const Store& store : stores_) {
            const bool shared = store.global ? shared_globals_.contains(store.name)
                                             : bodies_[store.body].shared.contains(store.name);
            if (shared || store.through_call)
                refusals_.push_back({store.order, at(store.span) + "'" + store.name +
                                                      "' is shared on the virtual machine but copied in native "
                                                      "code, so this program cannot be compiled natively"});
        }
        if (refusals_.empty()) return {};
        const Refusal* first = &refusals_.front();
        for (const Refusal& r : refusals_)
            if (r.order < first->order) first = &r;
        return err(first->message);
    }

private:
    struct Body {
        const FunctionDecl* function = nullptr;  // nullptr: the top-level statements
        Names locals;
        Names shared;   // locals another holder may see
        Names escaped;  // locals whose value is kept beyond the call
        std::map<std::string, Names, std::less<>> sources;  // local -> the names it was bound from
    };
    struct Store {
        std::size_t order;
        std::size_t body;
        Span span;
        std::string name;
        bool global;
        bool through_call;  // into the result of a call that may be held elsewhere
    };
    struct Refusal {
        std::size_t order;
        std::string message;
    };

    void walk_program() {
        bodies_.push_back(Body{});  // the top-level statements, whose names are the globals
        for (const Item& item : program_.items) {
            if (const auto* stmt = item.as<Stmt>()) {
                body_ = 0;
                walk_stmt(*stmt);
            } else if (const auto* fn = item.as<FunctionDecl>()) {
                walk_function(*fn);
            }
        }
    }

    void walk_function(const FunctionDecl& fn) {
        Body body;
        body.function = &fn;
        for (const Param& p : fn.params) {
            body.locals.insert(p.name);
            body.shared.insert(p.name);  // the caller holds it too
        }
        collect_bound(fn.body, body.locals);
        bodies_.push_back(std::move(body));
        body_ = bodies_.size() - 1;
        checker_.enter_scope();
        for (const Param& p : fn.params)
            if (auto resolved = semantics::resolve_type_annotation(p.type_annotation))
                checker_.define_variable(p.name, std::move(resolved).value());
        returns_.clear();
        for (const Stmt& s : fn.body.statements) walk_stmt(s);
        checker_.exit_scope();
        // Judged once the whole body is known: a local is returned as made
        // unless somewhere in the body it is held twice.
        for (const std::string& root : returns_) {
            if (!root.empty() && is_local(root) && !bodies_[body_].shared.contains(root)) continue;
            // The caller gets a value someone else may hold.
            returns_shared_.insert(fn.name);
            if (!root.empty()) escape(root);
        }
        body_ = 0;
    }

    std::optional<Type> type_of(const Expr& e) const {
        if (const Type* known = chain_types_.find(e)) return *known;
        auto t = checker_.check_expr(e);
        if (!t) return std::nullopt;
        return std::move(t).value();
    }

    bool is_local(std::string_view name) const { return body_ != 0 && bodies_[body_].locals.contains(name); }

    // Another holder may see the value `name` holds.
    void mark_shared(const std::string& name) {
        if (is_local(name)) {
            bodies_[body_].shared.insert(name);
        } else {
            shared_globals_.insert(name);
        }
    }

    // The value `name` holds is kept beyond this call (returned, stored, made
    // part of another value): so is every value it was bound from, and a
    // parameter's caller's value is held twice.
    void escape(const std::string& name) {
        mark_shared(name);
        if (!is_local(name)) return;
        Body& body = bodies_[body_];
        if (!body.escaped.insert(name).second) return;
        const std::vector<Param>& params = body.function->params;
        for (std::size_t i = 0; i < params.size(); ++i)
            if (params[i].name == name) kept_params_.insert({body.function->name, i});
        const auto sources = body.sources.find(name);
        if (sources == body.sources.end()) return;
        for (const std::string& source : std::vector<std::string>(sources->second.begin(), sources->second.end()))
            escape(source);
    }

    // `name` now holds what `value` holds: both names may see the other's changes.
    void alias(const std::string& name, const Expr& value) {
        if (fresh(value)) return;
        mark_shared(name);
        const std::string* root = root_name(value);
        if (root == nullptr) return;
        mark_shared(*root);
        if (is_local(name)) bodies_[body_].sources[name].insert(*root);
    }

    // The name a value is reached through: `a` for a, a.f, a[i] and (a).
    static const std::string* root_name(const Expr& e) {
        for (const Expr* x = &e;;) {
            if (const auto* id = x->as<IdentifierExpr>()) return &id->name;
            if (const auto* m = x->as<MemberExpr>()) {
                x = m->object.get();
            } else if (const auto* i = x->as<IndexExpr>()) {
                x = i->object.get();
            } else if (const auto* g = x->as<GroupingExpr>()) {
                x = g->inner.get();
            } else {
                return nullptr;
            }
        }
    }

    // The function a call runs when it is one of the program's own: a plain
    // call, or a method call on a struct value.
    const FunctionDecl* user_function(const CallExpr& call) const {
        std::string name;
        if (const auto* id = call.callee->as<IdentifierExpr>()) {
            name = id->name;
        } else if (const auto* m = call.callee->as<MemberExpr>()) {
            const std::optional<Type> object = type_of(*m->object);
            if (!object || !object->is(Type::Kind::Struct)) return nullptr;
            name = object->struct_name() + "_" + m->field;
        }
        auto it = functions_.find(name);
        return it == functions_.end() ? nullptr : it->second;
    }

    // Whether a value is one nobody else holds: a literal, a constructor or a
    // built-in's result, or a function result made afresh, with every part
    // made the same way. Values the machine copies anyway always are.
    bool fresh(const Expr& e) const {
        if (!may_be_shared(type_of(e))) return true;
        switch (e.kind()) {
            case ExprKind::Literal:
                return true;
            case ExprKind::List:
                return all_fresh(e.as<ListExpr>()->elements);
            case ExprKind::Tuple:
                return all_fresh(e.as<TupleExpr>()->elements);
            case ExprKind::Map:
                for (const MapEntry& entry : e.as<MapExpr>()->entries)
                    if (!fresh(entry.key) || !fresh(entry.value)) return false;
                return true;
            case ExprKind::Grouping:
                return fresh(*e.as<GroupingExpr>()->inner);
            case ExprKind::Call: {
                const auto& call = *e.as<CallExpr>();
                if (const FunctionDecl* fn = user_function(call)) return !returns_shared_.contains(fn->name);
                if (const auto* id = call.callee->as<IdentifierExpr>(); id && structs_.contains(id->name))
                    return all_fresh(call.args);
                return true;
            }
            default:
                return false;
        }
    }

    bool all_fresh(const std::vector<Expr>& values) const {
        for (const Expr& v : values)
            if (!fresh(v)) return false;
        return true;
    }

    // A value handed to another holder (a field, an element, a kept
    // argument): when it is not fresh, what it came from is now held twice.
    void hand_on(const Expr& value) {
        if (fresh(value)) return;
        if (const std::string* root = root_name(value)) escape(*root);
    }

    void store(const Expr& object, const Span& span) {
        if (const std::string* root = root_name(object)) {
            stores_.push_back({order_++, body_, span, *root, !is_local(*root), false});
            return;
        }
        // A store into a call's result changes the held value only on the machine.
        if (const auto* call = object.as<CallExpr>(); call && !fresh(object)) {
            const FunctionDecl* fn = user_function(*call);
            stores_.push_back({order_++, body_, span, fn ? fn->name : std::string("?"), false, true});
        }
    }

    void refuse_unavailable(const Span& span, std::string_view name) {
        refusals_.push_back({order_++, at(span) + "'" + std::string(name) + "' is not available in native code"});
    }

    void bind(const std::string& name, const Expr& value) {
        alias(name, value);
        walk_expr(value);
    }

    void walk_block(const Block& block) {
        for (const Stmt& s : block.statements) walk_stmt(s);
    }

    void walk_stmt(const Stmt& stmt) {
        switch (stmt.kind()) {
            case StmtKind::Let: {
                const auto& let = *stmt.as<LetStmt>();
                checker_.define_variable(let.name, let_type(let, checker_));
                bind(let.name, let.value);
                return;
            }
            case StmtKind::Assign: {
                const auto& a = *stmt.as<AssignStmt>();
                bind(a.name, a.value);
                return;
            }
            case StmtKind::MemberAssign: {
                const auto& a = *stmt.as<MemberAssignStmt>();
                store_with_value(a.object, a.value, stmt.span);
                return;
            }
            case StmtKind::IndexAssign: {
                const auto& a = *stmt.as<IndexAssignStmt>();
                walk_expr(a.index);
                store_with_value(a.object, a.value, stmt.span);
                return;
            }
            case StmtKind::If: {
                const auto& s = *stmt.as<IfStmt>();
                walk_expr(s.condition);
                walk_block(s.then_block);
                for (const ElifBranch& e : s.elif_branches) {
                    walk_expr(e.condition);
                    walk_block(e.body);
                }
                if (s.else_block) walk_block(*s.else_block);
                return;
            }
            case StmtKind::While: {
                const auto& s = *stmt.as<WhileStmt>();
                walk_expr(s.condition);
                walk_block(s.body);
                return;
            }
            case StmtKind::For: {
                const auto& loop = *stmt.as<ForStmt>();
                walk_expr(loop.iterable);
                const std::optional<Type> iterable = type_of(loop.iterable);
                Type element = Type::Int();
                if (iterable && iterable->is(Type::Kind::String)) {
                    element = Type::String();
                } else if (iterable && iterable->is(Type::Kind::List)) {
                    element = iterable->element();
                }
                checker_.enter_scope();
                // The loop variable is an element the list still holds.
                if (may_be_shared(element)) alias(loop.variable, loop.iterable);
                checker_.define_variable(loop.variable, std::move(element));
                walk_block(loop.body);
                checker_.exit_scope();
                return;
            }
            case StmtKind::Return: {
                const auto& r = *stmt.as<ReturnStmt>();
                if (!r.value) return;
                walk_expr(*r.value);
                if (fresh(*r.value) || bodies_[body_].function == nullptr) return;
                const std::string* root = root_name(*r.value);
                returns_.push_back(root ? *root : std::string());
                return;
            }
            case StmtKind::Expr: {
                const Expr& e = stmt.as<ExprStmt>()->expr;
                if (const auto* call = e.as<CallExpr>()) {
                    if (const auto* id = call->callee->as<IdentifierExpr>();
                        id && (id->name == "show" || id->name == "print")) {
                        for (const Expr& a : call->args) walk_expr(a);
                        return;
                    }
                }
                walk_expr(e);
                return;
            }
            case StmtKind::Try: {
                const auto& t = *stmt.as<TryStmt>();
                checker_.enter_scope();
                walk_block(t.body);
                checker_.exit_scope();
                checker_.enter_scope();
                if (t.catch_variable) checker_.define_variable(*t.catch_variable, Type::String());
                walk_block(t.catch_body);
                checker_.exit_scope();
                return;
            }
            case StmtKind::Throw:
                walk_expr(stmt.as<ThrowStmt>()->value);
                return;
            case StmtKind::Break:
            case StmtKind::Continue:
                return;
        }
    }

    void store_with_value(const Expr& object, const Expr& value, const Span& span) {
        walk_expr(object);
        walk_expr(value);
        store(object, span);
        // The container now holds a value someone else may hold: both are shared.
        if (!fresh(value)) {
            hand_on(value);
            if (const std::string* root = root_name(object)) escape(*root);
        }
    }

    // A chain (a + b + c, s.trim().trim()) goes on through one operand of
    // each link to any length: walked with loops, in the order the links
    // evaluate (a call of a callee value walks its arguments first). The
    // generator writes a run of links that name a place as nested C
    // (names_place), so a run deeper than kMaxPath (counting the runs it
    // stands in) is refused.
    void walk_expr(const Expr& e) {
        if (TypeChecker::checked_link(e) == nullptr) return walk_operand(e);
        std::vector<const Expr*> links;
        chain_types_.learn(checker_, e, links);
        const std::size_t n = links.size();
        // How deep the generator is, within its run, when it writes each path link.
        std::vector<std::size_t> in_run(n, 0);
        bool refused = false;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const Expr& link = *links[i];
            if (names_place(link, freestanding_)) {
                in_run[i] = (i > 0 ? in_run[i - 1] : 0) + 1;
                if (!refused && path_depth_ + in_run[i] > kMaxPath) {
                    refusals_.push_back({order_++, at(link.span) + "Expression nested too deeply"});
                    refused = true;
                }
            } else if (const auto* call = link.as<CallExpr>(); call && !call->callee->is<MemberExpr>()) {
                for (const Expr& a : call->args) walk_expr(a);
            }
        }
        walk_operand(*links.back());
        for (std::size_t i = n - 1; i-- > 0;) {
            const Expr& link = *links[i];
            if (const auto* b = link.as<BinaryExpr>()) {
                walk_expr(*b->right);
            } else if (const auto* ix = link.as<IndexExpr>()) {
                path_depth_ += in_run[i];
                walk_expr(*ix->index);
                path_depth_ -= in_run[i];
            } else if (const auto* call = link.as<CallExpr>(); call && call->callee->is<MemberExpr>()) {
                walk_call(link);
            }
        }
        chain_types_.forget(links);
    }

    // Every expression but a chain link (see walk_expr).
    void walk_operand(const Expr& e) {
        switch (e.kind()) {
            case ExprKind::Call:
                walk_call(e);
                return;
            case ExprKind::Binary:
            case ExprKind::Member:
            case ExprKind::Index:
                return;  // chain links: walk_expr
            case ExprKind::Unary:
                walk_expr(*e.as<UnaryExpr>()->operand);
                return;
            case ExprKind::Grouping:
                walk_expr(*e.as<GroupingExpr>()->inner);
                return;
            case ExprKind::List:
                for (const Expr& v : e.as<ListExpr>()->elements) walk_part(v);
                return;
            case ExprKind::Tuple:
                for (const Expr& v : e.as<TupleExpr>()->elements) walk_part(v);
                return;
            case ExprKind::Map:
                for (const MapEntry& entry : e.as<MapExpr>()->entries) {
                    walk_part(entry.key);
                    walk_part(entry.value);
                }
                return;
            case ExprKind::Literal:
            case ExprKind::Identifier:
                return;
        }
    }

    // A part of a new value: the new value holds it too.
    void walk_part(const Expr& value) {
        walk_expr(value);
        hand_on(value);
    }

    // A call of a name, or a method call once its object is walked.
    void walk_call(const Expr& e) {
        const auto& call = *e.as<CallExpr>();
        const FunctionDecl* fn = user_function(call);
        const auto* member = call.callee->as<MemberExpr>();
        // Arguments a callee keeps are held by it too; a method's object is
        // its first argument.
        std::vector<const Expr*> args;
        if (member != nullptr && fn != nullptr) args.push_back(member->object.get());
        for (const Expr& a : call.args) {
            walk_expr(a);
            args.push_back(&a);
        }
        if (fn != nullptr) {
            for (std::size_t i = 0; i < args.size(); ++i)
                if (kept_params_.contains({fn->name, i})) hand_on(*args[i]);
            return;
        }
        if (const auto* id = call.callee->as<IdentifierExpr>()) {
            const std::string& name = id->name;
            if (structs_.contains(name)) {
                for (const Expr& a : call.args) hand_on(a);
                return;
            }
            if (externs_.contains(name)) return;
            if (name == "map_remove" && !call.args.empty()) store(call.args[0], e.span);
            if (!written_by_generator(name) && !available_.contains(name)) refuse_unavailable(e.span, name);
            return;
        }
        if (member == nullptr) return;
        // A method call on a built-in value.
        const std::optional<Type> object = type_of(*member->object);
        const std::string& m = member->field;
        std::string_view runs = m;
        if (object && object->is(Type::Kind::String)) {
            if (m == "len" || m == "length") return;
            runs = string_method(m);
        } else if (object && object->is(Type::Kind::Map)) {
            if (m == "len" || m == "size") return;
            if (m == "remove") {
                store(*member->object, e.span);
                return;
            }
            runs = map_method(m);
        } else if (object && object->is(Type::Kind::Struct)) {
            refuse_unavailable(e.span, m);
            return;
        }
        if (!available_.contains(runs)) refuse_unavailable(e.span, m);
    }

    const Program& program_;
    const bool freestanding_;
    TypeChecker checker_;
    Names available_;
    Names structs_;
    Names externs_;
    std::map<std::string, const FunctionDecl*, std::less<>> functions_;

    // Facts that grow until they settle.
    Names returns_shared_;                                // functions whose result another holder may see
    std::set<std::pair<std::string, std::size_t>> kept_params_;  // parameters a function hands on or returns
    Names shared_globals_;

    // One pass.
    std::vector<Body> bodies_;
    std::size_t body_ = 0;
    std::vector<Store> stores_;
    std::vector<Refusal> refusals_;
    std::vector<std::string> returns_;  // roots of the values the current function returns (empty: none)
    std::size_t order_ = 0;

    static constexpr std::size_t kMaxPath = 4096;
    std::size_t path_depth_ = 0;  // of the path runs the walk stands in
    ChainTypes chain_types_;
};

}  // namespace

Result<void> check_native_subset(const Program& program, bool freestanding) {
    return SubsetCheck(program, freestanding).run();
}

}  // namespace orlith::native
