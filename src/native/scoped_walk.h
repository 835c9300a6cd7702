// Walking a program's statements in order with the scopes and types in force
// at each, and every node of an expression.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.h"
#include "native/expression_walk.h"
#include "semantics/type_checker.h"

namespace orlith::native {

using IsGlobal = std::function<bool(std::string_view)>;

// Walks statements in order, knowing at each which names are globals (at the
// top level every name, in a function a name not bound (yet) in an enclosing
// block of the function) and, in a checker of its own that mirrors the
// scopes, the types of the names.
class ScopedWalk {
public:
    using Names = std::set<std::string, std::less<>>;
    using Visit = std::function<void(const Stmt&, const IsGlobal&, const TypeChecker&)>;

    // `globals` are the names the top-level `let`s bind; `checker` has
    // checked the program and is in its global scope.
    ScopedWalk(const Names& globals, const TypeChecker& checker, Visit visit);

    // Visits every statement of the function's body, nested ones included.
    void function(const FunctionDecl& fn);
    // Visits a top-level statement and those nested in it.
    void top_level(const Stmt& s) { stmt(s); }

private:
    void block(const Block& b, const std::string* bound = nullptr, Type bound_type = Type::String());
    void declare(const std::string& name);
    void stmt(const Stmt& s);

    const Names& globals_;
    TypeChecker types_;
    Visit visit_;
    IsGlobal is_global_;
    bool in_function_ = false;
    std::vector<Names> scopes_;
};

// The expressions a statement evaluates itself (not those of its blocks).
std::vector<const Expr*> own_expressions(const Stmt& s);

// Every node of `top`, with a stack of its own: chains may be far longer than
// the C++ stack is deep.
template <typename Visit>
void each_node(const Expr& top, Visit visit) {
    std::vector<const Expr*> todo{&top};
    std::vector<const Expr*> parts;
    while (!todo.empty()) {
        const Expr* e = todo.back();
        todo.pop_back();
        visit(*e);
        expression_children(*e, parts);
        todo.insert(todo.end(), parts.begin(), parts.end());
    }
}

}  // namespace orlith::native
