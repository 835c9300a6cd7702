/*
 * Records, for each program function, the global changes its body makes: reassigned names or
 * fields, and map entries inserted or removed. Each function's list is then widened with the
 * changes of every function it calls, at any depth. `collect` joins an expression's own changes
 * with those of its callees. `unplaced` walks the whole program for reads and stores of globals
 * whose value a later operand in the same node both reaches and replaces. Paths are
 * name-then-fields lists from `path_of`; any other expression gives an empty path and is passed
 * over everywhere.
 */
#include "native/global_changes.h"

#include <utility>

#include "native/chain_types.h"
#include "native/function_reach.h"
#include "native/scoped_walk.h"

namespace orlith::native {

namespace {

using Names = std::set<std::string, std::less<>>;

// An empty `part` is a prefix of every path.
bool is_prefix(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    if (part.size() > whole.size()) return false;
    for (std::size_t i = 0; i < part.size(); ++i)
        if (part[i] != whole[i]) return false;
    return true;
}

std::string path_text(const std::vector<std::string>& path) {
    std::string out;
    // Joins with dots for messages: g, a, b becomes "g.a.b".
    for (const std::string& part : path) out += (out.empty() ? "" : ".") + part;
    return out;
}

void add(std::vector<GlobalChange>& out, const GlobalChange& change) {
    // A linear scan keeps each (path, entries) pair once, in first-seen order.
    for (const GlobalChange& c : out)
        if (c.entries == change.entries && c.path == change.path) return;
    out.push_back(change);
}

}  // namespace

std::vector<std::string> GlobalChanges::path_of(const Expr& e) {
    std::vector<std::string> reversed;
    // Fields are met from the outside in, so they are pushed reversed and turned round at the root
    // name: `(g.a).b` gives b, a, g and returns g, a, b. An index, a call or any other node on the
    // way gives an empty path.
    for (const Expr* x = without_grouping(e);;) {
        if (const auto* id = x->as<IdentifierExpr>()) {
            reversed.push_back(id->name);
            return {reversed.rbegin(), reversed.rend()};
        }
        const auto* m = x->as<MemberExpr>();
        if (m == nullptr) return {};
        reversed.push_back(m->field);
        x = without_grouping(*m->object);
    }
}

bool GlobalChanges::replaces(const std::vector<std::string>& path, const std::vector<GlobalChange>& changes) {
    for (const GlobalChange& c : changes)
        if (!c.entries && is_prefix(c.path, path)) return true;
    return false;
}

bool GlobalChanges::changes_inside(const std::vector<std::string>& path, const std::vector<GlobalChange>& changes) {
    for (const GlobalChange& c : changes)
        if (is_prefix(path, c.path) && (c.entries || c.path.size() > path.size())) return true;
    return false;
}

GlobalChanges::GlobalChanges(const Program& program, const TypeChecker& checker) : checker_(checker) {
    std::vector<const FunctionDecl*> functions;
    for (const Item& item : program.items) {
        if (const auto* fn = item.as<FunctionDecl>()) {
            functions_.insert(fn->name);
            functions.push_back(fn);
        }
        if (const auto* stmt = item.as<Stmt>())
            if (const auto* let = stmt->as<LetStmt>()) globals_.insert(let->name);
    }
    // What each function changes itself, and whom it calls.
    std::map<std::string, std::vector<GlobalChange>, std::less<>> own;
    std::map<std::string, Names, std::less<>> calls;
    // The walk callback writes through these pointers, which the loop below aims at each
    // function's entries before walking its body. Only function bodies are walked here, so
    // top-level statements get no entry.
    std::vector<GlobalChange>* changes_at = nullptr;
    Names* callees_at = nullptr;
    ScopedWalk walk(globals_, checker, [&](const Stmt& s, const IsGlobal& is_global, const TypeChecker& types) {
        std::vector<GlobalChange>& changes = *changes_at;
        if (const auto* a = s.as<AssignStmt>(); a && is_global(a->name)) add(changes, {{a->name}, false});
        if (const auto* a = s.as<MemberAssignStmt>()) {
            std::vector<std::string> path = path_of(a->object);
            // A field store on a global's path changes exactly that field: `g.a.b = v` records
            // g.a.b as reassigned.
            if (!path.empty() && is_global(path[0])) {
                path.push_back(a->field);
                add(changes, {std::move(path), false});
            }
        }
        // An index store records an entries change when the object's path starts at a global and
        // its type is a Map or cannot be told.
        if (const auto* a = s.as<IndexAssignStmt>()) {
            std::vector<std::string> path = path_of(a->object);
            // A list element store changes no holder's copy (they share the elements).
            if (const std::optional<Type> t =
                    path.empty() || !is_global(path[0]) ? std::nullopt : path_type(path, types);
                !path.empty() && is_global(path[0]) && (!t || t->is(Type::Kind::Map)))
                add(changes, {std::move(path), true});
        }
        for (const Expr* e : own_expressions(s)) direct(*e, is_global, types, changes, callees_at);
    });
    for (const FunctionDecl* fn : functions) {
        changes_at = &own[fn->name];
        callees_at = &calls[fn->name];
        walk.function(*fn);
    }
    // A function's full list is its own changes plus those of every function reachable through
    // `calls`. `seen` stops cycles, and `add` drops changes that two callees share.
    for (const FunctionDecl* fn : functions) {
        std::vector<GlobalChange>& all = changes_[fn->name];
        std::vector<std::string> todo{fn->name};
        Names seen{fn->name};
        while (!todo.empty()) {
            const std::string f = std::move(todo.back());
            todo.pop_back();
            for (const GlobalChange& c : own[f]) add(all, c);
            for (const std::string& callee : calls[f])
                if (seen.insert(callee).second) todo.push_back(callee);
        }
    }
}

std::optional<Type> GlobalChanges::path_type(const std::vector<std::string>& path, const TypeChecker& types) {
    // Starts from the root variable's type in the current scopes and follows each field through
    // the struct signatures. A non-struct step, an unknown struct or an unknown field gives no
    // type; a one-name path gives the variable's own type.
    std::optional<Type> t = types.lookup_variable(path[0]);
    for (std::size_t i = 1; t && i < path.size(); ++i) {
        if (!t->is(Type::Kind::Struct)) return std::nullopt;
        const StructSignature* st = types.struct_signature(t->struct_name());
        const StructFieldInfo* field = st == nullptr ? nullptr : st->field(path[i]);
        if (field == nullptr) return std::nullopt;
        t = field->type;
    }
    return t;
}

void GlobalChanges::direct(const Expr& top, const IsGlobal& is_global, const TypeChecker& types,
                           std::vector<GlobalChange>& out, Names* callees) const {
    // The types of the method calls' receivers, learnt once per chain.
    ChainTypes chain;
    each_node(top, [&](const Expr& e) {
        const auto* call = e.as<CallExpr>();
        if (call == nullptr) return;
        if (callees != nullptr) call_targets(e, types, functions_, chain, *callees);
        const Expr* removed_from = nullptr;
        // A by-name `map_remove` counts only when no program function has that name. A `.remove`
        // method counts whatever the receiver's type. Both record an entries change on the global
        // path removed from.
        if (const auto* id = call->callee->as<IdentifierExpr>();
            id && id->name == "map_remove" && !functions_.contains(id->name) && !call->args.empty())
            removed_from = &call->args[0];
        if (const auto* m = call->callee->as<MemberExpr>(); m && m->field == "remove") removed_from = m->object.get();
        if (removed_from == nullptr) return;
        std::vector<std::string> path = path_of(*removed_from);
        if (!path.empty() && is_global(path[0])) add(out, {std::move(path), true});
    });
}

void GlobalChanges::collect(const Expr& top, const IsGlobal& is_global, const TypeChecker& types,
                            std::vector<GlobalChange>& out) const {
    Names callees;
    direct(top, is_global, types, out, &callees);
    // Callees found in `e` add their transitive changes from `changes_`; names with no entry add
    // nothing.
    for (const std::string& f : callees)
        if (auto it = changes_.find(f); it != changes_.end())
            for (const GlobalChange& c : it->second) add(out, c);
}

std::vector<UnplacedRead> GlobalChanges::unplaced(const Program& program, bool hosted) const {
    std::vector<UnplacedRead> found;
    const std::string* origin = nullptr;
    std::string function;
    // Reports at the current item's origin and function, which the loop at the end sets before
    // walking each item.
    const auto report = [&](const Span& span, const std::vector<std::string>& path, const char* what) {
        found.push_back({origin, function, span,
                         "'" + path_text(path) + "' " + what + ", so this program cannot be compiled natively"});
    };
    // Operands in order; a place is written where the node uses it.
    struct Operand {
        const Expr* expr;
        // True when the node changes this operand in place: the receiver of `.remove` on a map,
        // the first argument of a by-name `map_remove`, or, when not hosted, an indexed object.
        bool place;
    };
    const auto judge = [&](const std::vector<Operand>& operands, const IsGlobal& is_global, const TypeChecker& types) {
        // The last operand has nothing after it, so it is never judged. A read that is neither a
        // place nor a map or struct value is skipped. For the rest, if no later operand replaces
        // the path, a late read is right and nothing is reported.
        for (std::size_t i = 0; i + 1 < operands.size(); ++i) {
            const std::vector<std::string> path = path_of(*operands[i].expr);
            if (path.empty() || !is_global(path[0])) continue;
            const std::optional<Type> t = path_type(path, types);
            const bool value = t && (t->is(Type::Kind::Map) || t->is(Type::Kind::Struct));
            if (!operands[i].place && !value) continue;
            std::vector<GlobalChange> later;
            for (std::size_t j = i + 1; j < operands.size(); ++j) collect(*operands[j].expr, is_global, types, later);
            if (!replaces(path, later)) continue;
            // A replaced place cannot be written where the node uses it. A replaced value read can
            // still be made early, unless a later operand also changes inside it; then neither an
            // early nor a late copy gives the machine's value.
            if (operands[i].place) {
                report(operands[i].expr->span, path, "is reassigned by a later argument");
            } else if (changes_inside(path, later)) {
                report(operands[i].expr->span, path, "is both changed in place and reassigned by a later argument");
            }
        }
    };
    const auto is_map = [&](const std::vector<std::string>& path, const TypeChecker& types) {
        const std::optional<Type> t = path.empty() ? std::nullopt : path_type(path, types);
        return t && t->is(Type::Kind::Map);
    };
    ScopedWalk walk(globals_, checker_, [&](const Stmt& s, const IsGlobal& is_global, const TypeChecker& types) {
        // A store goes into the value its object held before the value was computed.
        const Expr* object = nullptr;
        std::vector<const Expr*> computed;
        // Member stores check their value; index stores check index and value, but when hosted
        // only for a map object.
        if (const auto* a = s.as<MemberAssignStmt>()) {
            object = &a->object;
            computed = {&a->value};
        } else if (const auto* a = s.as<IndexAssignStmt>()) {
            const std::vector<std::string> path = path_of(a->object);
            if (!hosted || is_map(path, types)) {
                object = &a->object;
                computed = {&a->index, &a->value};
            }
        }
        if (object != nullptr) {
            const std::vector<std::string> path = path_of(*object);
            if (!path.empty() && is_global(path[0])) {
                std::vector<GlobalChange> later;
                for (const Expr* e : computed) collect(*e, is_global, types, later);
                // For `g.a[k] = f()` where f reassigns g, the computed value has no old object
                // left to go into, so the store is reported.
                if (replaces(path, later)) report(object->span, path, "is reassigned while a value is stored into it");
            }
        }
        for (const Expr* top : own_expressions(s)) {
            each_node(*top, [&](const Expr& e) {
                std::vector<Operand> operands;
                if (const auto* call = e.as<CallExpr>()) {
                    const auto* member = call->callee->as<MemberExpr>();
                    // The receiver comes first and then the arguments in order, the order `judge`
                    // takes as evaluation order.
                    if (member != nullptr)
                        operands.push_back({member->object.get(),
                                            member->field == "remove" &&
                                                is_map(path_of(*member->object), types)});
                    const auto* id = call->callee->as<IdentifierExpr>();
                    const bool map_remove = id != nullptr && id->name == "map_remove" && !functions_.contains(id->name);
                    for (std::size_t i = 0; i < call->args.size(); ++i)
                        operands.push_back({&call->args[i], map_remove && i == 0});
                } else if (const auto* index = e.as<IndexExpr>()) {
                    operands = {{index->object.get(), !hosted}, {index->index.get(), false}};
                }
                // A single operand has no later operand to change it.
                if (operands.size() > 1) judge(operands, is_global, types);
            });
        }
    });
    for (const Item& item : program.items) {
        // A top-level statement reports with an empty function name.
        origin = &item.origin;
        if (const auto* fn = item.as<FunctionDecl>()) {
            function = fn->name;
            walk.function(*fn);
        }
        if (const auto* stmt = item.as<Stmt>()) {
            function.clear();
            walk.top_level(*stmt);
        }
    }
    return found;
}

}  // namespace orlith::native
