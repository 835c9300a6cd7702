/*
 * Tracks which keys a map variable is known to hold, so that reads of those keys can be judged
 * present. `PresentKeys` keeps guards, pairs of a map name and a key text. `after` adds guards
 * from index stores, from map literals bound to a name, and from an `if !has(m, k)` whose body
 * leaves. `before` drops the guards a statement's effects undo. Effects record whether code may
 * remove entries or call, and which names it binds. They are computed per expression, statement
 * and block, and for program functions up to a fixed point in the constructor, so a call counts as
 * its callee's body.
 */
#include "native/missing_keys.h"

#include <cstdint>
#include <utility>

#include "builtins/builtins.h"
#include "native/expression_walk.h"
#include "native/method_names.h"
#include "native/scoped_walk.h"

namespace orlith::native {

namespace {

bool is_map(const Expr& e, const TypeOf& type_of) {
    const std::optional<Type> t = type_of(e);
    return t && t->is(Type::Kind::Map);
}

// The map and key of `name(m, k)` or `m.method(k)` on a map.
std::optional<MapRead> map_call(const Expr& e, std::string_view name, std::string_view method,
                                std::string_view other_method, const TypeOf& type_of) {
    // The by-name form needs exactly two arguments. The method form needs one argument and a
    // receiver typed Map, so a struct's method of the same name is not taken.
    const auto* call = without_grouping(e)->as<CallExpr>();
    if (call == nullptr) return std::nullopt;
    if (const auto* id = call->callee->as<IdentifierExpr>(); id && id->name == name && call->args.size() == 2)
        return MapRead{&call->args[0], &call->args[1]};
    if (const auto* member = call->callee->as<MemberExpr>();
        member && (member->field == method || member->field == other_method) && call->args.size() == 1 &&
        is_map(*member->object, type_of))
        return MapRead{member->object.get(), &call->args[0]};
    return std::nullopt;
}

bool leaves(const Block& b) {
    // An empty block does not leave. Otherwise only the last statement decides, so a return nested
    // in an inner if does not count.
    if (b.statements.empty()) return false;
    const StmtKind k = b.statements.back().kind();
    return k == StmtKind::Return || k == StmtKind::Break || k == StmtKind::Continue || k == StmtKind::Throw;
}

}  // namespace

std::optional<MapRead> map_read(const Expr& e, const TypeOf& type_of) {
    return map_call(e, "map_get", "get", "get", type_of);
}

const Expr* compared_read(const BinaryExpr& b, const TypeOf& type_of) {
    // A map read compared by == or != with an Int, Bool, Any or Null operand is returned:
    // `m.get(k) == 0` gives the left side, and `null != map_get(m, k)` gives the right. A map read
    // on the left beside an operand of another type gives nullptr without the right side being
    // looked at.
    if (b.op != BinaryOp::Eq && b.op != BinaryOp::NotEq) return nullptr;
    const auto comparable = [&](const Expr& other) {
        const std::optional<Type> t = type_of(other);
        return t && (t->is(Type::Kind::Int) || t->is(Type::Kind::Bool) || t->is(Type::Kind::Any) ||
                     t->is(Type::Kind::Null));
    };
    if (map_read(*b.left, type_of)) return comparable(*b.right) ? b.left.get() : nullptr;
    if (map_read(*b.right, type_of) && comparable(*b.left)) return b.right.get();
    return nullptr;
}

PresentKeys::PresentKeys(const Program& program, TypeOf type_of) : type_of_(std::move(type_of)) {
    std::vector<const FunctionDecl*> functions;
    for (const Item& item : program.items) {
        if (const auto* fn = item.as<FunctionDecl>()) {
            functions.push_back(fn);
            functions_.emplace(fn->name, Effects{});
            // A method `x.m()` of a struct runs the program's `S_m` or `m`.
            methods_[fn->name].push_back(fn->name);
            for (std::size_t i = fn->name.find('_'); i != std::string::npos; i = fn->name.find('_', i + 1))
                methods_[fn->name.substr(i + 1)].push_back(fn->name);
        }
        if (const auto* st = item.as<StructDecl>()) others_.insert(st->name);
        if (const auto* ext = item.as<ExternFunctionDecl>()) others_.insert(ext->name);
    }
    // What a function may do is what its body does, with what the functions
    // it calls may do: it only grows, pass by pass, until it settles.
    for (bool grew = true; grew;) {
        grew = false;
        for (const FunctionDecl* fn : functions) {
            Effects effects;
            effects_of(fn->body, effects);
            Effects& known = functions_.at(fn->name);
            // Effects only grow between passes: `removes` can only turn true and bound names are
            // only added. Comparing `removes` and the size of `bound` is therefore enough to see a
            // change, and the loop ends once a pass changes no function.
            if (effects.removes == known.removes && effects.bound.size() == known.bound.size()) continue;
            known = std::move(effects);
            grew = true;
        }
    }
}

std::optional<std::string> PresentKeys::key_text(const Expr& key) {
    const Expr* k = without_grouping(key);
    // A variable key keeps its bare name. A literal key starts with '#': an Int as its decimal
    // value, a Bool as true or false, a String as a quote followed by its text.
    if (const auto* name = k->as<IdentifierExpr>()) return name->name;
    bool negative = false;
    if (const auto* minus = k->as<UnaryExpr>(); minus && minus->op == UnaryOp::Neg) {
        negative = true;
        k = without_grouping(*minus->operand);
    }
    const auto* literal = k->as<Literal>();
    if (literal == nullptr) return std::nullopt;
    switch (literal->kind()) {
        case LiteralKind::Int: {
            // -(-2^63) wraps to itself, as the machine computes it.
            const auto value = static_cast<std::uint64_t>(literal->as_int());
            return "#" + std::to_string(static_cast<std::int64_t>(negative ? 0 - value : value));
        }
        case LiteralKind::Bool:
            if (!negative) return literal->as_bool() ? "#true" : "#false";
            return std::nullopt;
        case LiteralKind::String:
            if (!negative) return "#\"" + literal->as_string();
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

bool PresentKeys::present(const MapRead& read) const {
    const std::optional<std::string> key = key_text(*read.key);
    if (!key) return false;
    if (const auto* map = without_grouping(*read.map)->as<MapExpr>()) {
        // In a literal map only literal keys count, and they are matched against each entry's key
        // text.
        if (!key->starts_with('#')) return false;
        for (const MapEntry& entry : map->entries)
            if (key_text(entry.key) == key) return true;
        return false;
    }
    const auto* map = without_grouping(*read.map)->as<IdentifierExpr>();
    if (map == nullptr) return false;
    for (const Guard& g : guards_)
        if (g.map == map->name && g.key == *key) return true;
    return false;
}

bool PresentKeys::printed(const std::vector<Expr>& arguments, std::size_t at) const {
    // `arguments[at]` must be a map read. Every call in the later arguments must be a listed pure
    // built-in that no program function shadows, or a listed pure method whose name no program
    // function can serve. Any other call, or any other callee shape, makes the answer false.
    if (!map_read(arguments[at], type_of_)) return false;
    bool pure = true;
    for (std::size_t i = at + 1; i < arguments.size(); ++i)
        each_node(arguments[i], [&](const Expr& node) {
            const auto* call = node.as<CallExpr>();
            if (call == nullptr) return;
            if (const auto* id = call->callee->as<IdentifierExpr>()) {
                pure = pure && listed(kPureBuiltins, id->name) && !functions_.contains(id->name);
            } else if (const auto* member = call->callee->as<MemberExpr>()) {
                pure = pure && listed(kPureMethods, member->field) && !methods_.contains(member->field);
            } else {
                pure = false;
            }
        });
    return pure;
}

void PresentKeys::forget(Guards& guards, const Effects& effects) {
    std::erase_if(guards, [&](const Guard& g) { return effects.undoes(g); });
}

void PresentKeys::before(const Stmt& s) {
    // With no guards there is nothing to forget, so the statement's effects, nested blocks
    // included, are computed only when needed.
    if (guards_.empty()) return;
    Effects effects;
    effects_of(s, effects);
    forget(guards_, effects);
}

std::optional<PresentKeys::Guard> PresentKeys::guard_of(const std::string& map, const Expr& key) {
    std::optional<std::string> text = key_text(key);
    if (!text) return std::nullopt;
    return Guard{map, std::move(*text)};
}

void PresentKeys::after(const Stmt& s) {
    // The key stored, or written in the literal, is the variable's value when
    // it was read: what the rest of the statement does may change it.
    Guards stored;
    Effects since;
    // A store into a name typed Map guards the stored key; `since` gathers what its index and
    // value may do.
    if (const auto* store = s.as<IndexAssignStmt>()) {
        if (const auto* map = without_grouping(store->object)->as<IdentifierExpr>(); map && is_map(store->object, type_of_))
            if (std::optional<Guard> g = guard_of(map->name, store->index)) stored.push_back(std::move(*g));
        effects_of(store->index, since);
        effects_of(store->value, since);
    }
    const Expr* bound = s.is<LetStmt>() ? &s.as<LetStmt>()->value : s.is<AssignStmt>() ? &s.as<AssignStmt>()->value : nullptr;
    if (const auto* literal = bound != nullptr ? without_grouping(*bound)->as<MapExpr>() : nullptr) {
        const std::string& name = s.is<LetStmt>() ? s.as<LetStmt>()->name : s.as<AssignStmt>()->name;
        for (const MapEntry& entry : literal->entries)
            if (std::optional<Guard> g = guard_of(name, entry.key); g && g->key != name) stored.push_back(std::move(*g));
        effects_of(*bound, since);
    }
    // Statements that bind or store end here, whether or not they added guards; only a plain if
    // can still add guards below.
    if (!stored.empty() || bound != nullptr || s.is<IndexAssignStmt>()) {
        forget(stored, since);
        add(stored);
        return;
    }
    const auto* branch = s.as<IfStmt>();
    // Only an if with no elif or else, whose then block leaves, tells anything afterwards. The
    // next statement is reached only when the condition was false, so `if !m.has(k) { return }`
    // guards k in m.
    if (branch == nullptr || !branch->elif_branches.empty() || branch->else_block || !leaves(branch->then_block))
        return;
    add(when_false(branch->condition));
}

std::optional<PresentKeys::Guard> PresentKeys::guard_of(const Expr& test) const {
    // The test is `map_has(m, k)`, or `has` or `contains` on a map, with m a plain variable.
    const std::optional<MapRead> has = map_call(test, "map_has", "has", "contains", type_of_);
    if (!has) return std::nullopt;
    const auto* map = without_grouping(*has->map)->as<IdentifierExpr>();
    if (map == nullptr) return std::nullopt;
    return guard_of(map->name, *has->key);
}

PresentKeys::Guards PresentKeys::when_true(const Expr& condition) const {
    const Expr& c = *without_grouping(condition);
    // For `a && b`, both sides' guards hold when the whole is true. A guard from a is kept only if
    // b's effects do not undo it. Any condition other than these and a has-test gives no guards.
    if (const auto* both = c.as<BinaryExpr>(); both && both->op == BinaryOp::And) {
        // The right side runs after the left's test, and may undo it.
        Guards left = when_true(*both->left);
        Effects effects;
        effects_of(*both->right, effects);
        forget(left, effects);
        Guards right = when_true(*both->right);
        left.insert(left.end(), right.begin(), right.end());
        return left;
    }
    if (std::optional<Guard> g = guard_of(c)) return {std::move(*g)};
    return {};
}

PresentKeys::Guards PresentKeys::when_false(const Expr& condition) const {
    const auto* negated = without_grouping(condition)->as<UnaryExpr>();
    // Only `!has(...)` tells a key when false; `!(a && b)` or a bare has-test gives none.
    if (negated == nullptr || negated->op != UnaryOp::Not) return {};
    if (std::optional<Guard> g = guard_of(*negated->operand)) return {std::move(*g)};
    return {};
}

PresentKeys::Guards PresentKeys::loop_keys(const ForStmt& loop) const {
    const std::optional<MapRead> keys = [&]() -> std::optional<MapRead> {
        const auto* call = without_grouping(loop.iterable)->as<CallExpr>();
        if (call == nullptr) return std::nullopt;
        // The iterable must be `map_keys(m)` or `m.keys()` on a map variable; the loop variable
        // then holds a key of m in each round.
        if (const auto* id = call->callee->as<IdentifierExpr>(); id && id->name == "map_keys" && call->args.size() == 1)
            return MapRead{&call->args[0], nullptr};
        if (const auto* member = call->callee->as<MemberExpr>();
            member && member->field == "keys" && call->args.empty() && is_map(*member->object, type_of_))
            return MapRead{member->object.get(), nullptr};
        return std::nullopt;
    }();
    if (!keys) return {};
    const auto* map = without_grouping(*keys->map)->as<IdentifierExpr>();
    if (map == nullptr) return {};
    Guards guards{Guard{map->name, loop.variable}};
    // A later round sees what the earlier ones did.
    Effects effects;
    effects_of(loop.body, effects);
    forget(guards, effects);
    return guards;
}

void PresentKeys::effects_of(const Expr& e, Effects& out) const {
    const auto runs = [&](const std::string& function) {
        // A program function's effects, as known so far, count as the call's own.
        const Effects& callee = functions_.at(function);
        out.calls = true;
        out.removes = out.removes || callee.removes;
        out.bound.insert(callee.bound.begin(), callee.bound.end());
    };
    each_node(e, [&](const Expr& node) {
        const auto* call = node.as<CallExpr>();
        if (call == nullptr) return;
        if (const auto* id = call->callee->as<IdentifierExpr>()) {
            if (functions_.contains(id->name)) return runs(id->name);
            // By name, `map_remove` removes, and so may any name that is neither a by-name
            // built-in nor a struct or extern. Structs, externs and names that are not by-name
            // built-ins count as calls.
            if (id->name == "map_remove" || !(builtins::called_by_name(id->name) || others_.contains(id->name)))
                out.removes = true;
            if (others_.contains(id->name) || !builtins::called_by_name(id->name)) out.calls = true;
        } else if (const auto* member = call->callee->as<MemberExpr>()) {
            // Any `.remove` method counts as a removal, whatever the receiver. A method name that
            // some program function can serve counts as a call to every such function.
            if (member->field == "remove") out.removes = true;
            if (methods_.contains(member->field)) out.calls = true;
            if (auto it = methods_.find(member->field); it != methods_.end())
                for (const std::string& function : it->second) runs(function);
        } else {
            // A callee that is neither a name nor a member is not known, so it may both remove and
            // call.
            out.removes = true;
            out.calls = true;
        }
    });
}

void PresentKeys::effects_of(const Block& b, Effects& out) const {
    for (const Stmt& s : b.statements) effects_of(s, out);
}

void PresentKeys::effects_of(const Stmt& s, Effects& out) const {
    // The statement's own expressions come first, then the blocks it holds. The names bound are
    // those of Let and Assign, the for variable and the catch variable.
    for (const Expr* e : own_expressions(s)) effects_of(*e, out);
    switch (s.kind()) {
        case StmtKind::Let:
            out.bound.insert(s.as<LetStmt>()->name);
            return;
        case StmtKind::Assign:
            out.bound.insert(s.as<AssignStmt>()->name);
            return;
        case StmtKind::If: {
            const auto& i = *s.as<IfStmt>();
            effects_of(i.then_block, out);
            for (const ElifBranch& e : i.elif_branches) effects_of(e.body, out);
            if (i.else_block) effects_of(*i.else_block, out);
            return;
        }
        case StmtKind::While:
            effects_of(s.as<WhileStmt>()->body, out);
            return;
        case StmtKind::For:
            out.bound.insert(s.as<ForStmt>()->variable);
            effects_of(s.as<ForStmt>()->body, out);
            return;
        case StmtKind::Try: {
            const auto& t = *s.as<TryStmt>();
            effects_of(t.body, out);
            if (t.catch_variable) out.bound.insert(*t.catch_variable);
            effects_of(t.catch_body, out);
            return;
        }
        default:
            return;
    }
}

}  // namespace orlith::native
