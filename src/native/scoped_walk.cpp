/*
 * Walks statements in order and calls the visitor on each one before it enters that statement's
 * nested blocks. Two scope stacks move in step: sets of names bound inside the current function,
 * which is_global_ consults, and the walk's own copy of the checker, which holds variable types.
 * function() seeds the parameter scope and clears it on exit. Top-level statements never push name
 * sets, so there any name in globals counts as global.
 */
#include "native/scoped_walk.h"

#include <utility>

#include "native/native_compiler.h"

namespace orlith::native {

ScopedWalk::ScopedWalk(const Names& globals, const TypeChecker& checker, Visit visit)
    : globals_(globals), types_(checker), visit_(std::move(visit)) {
    // A name bound in any open block of the function hides the global of that name; at the top
    // level scopes_ is empty, so globals_ alone decides.
    is_global_ = [this](std::string_view name) {
        for (const Names& scope : scopes_)
            if (scope.contains(name)) return false;
        return globals_.contains(name);
    };
}

void ScopedWalk::function(const FunctionDecl& fn) {
    in_function_ = true;
    // assign drops any leftover scopes and leaves one that holds the parameters, so block() always
    // has a back() to push beside.
    scopes_.assign(1, Names{});
    types_.enter_scope();
    for (const Param& p : fn.params) {
        scopes_.back().insert(p.name);
        if (auto resolved = semantics::resolve_type_annotation(p.type_annotation))
            types_.define_variable(p.name, std::move(resolved).value());
    }
    for (const Stmt& s : fn.body.statements) stmt(s);
    types_.exit_scope();
    scopes_.clear();
    in_function_ = false;
}

// bound_type defaults to String, which is the type a catch variable gets.
void ScopedWalk::block(const Block& b, const std::string* bound, Type bound_type) {
    if (in_function_) scopes_.emplace_back();
    types_.enter_scope();
    if (bound != nullptr) {
        declare(*bound);
        types_.define_variable(*bound, std::move(bound_type));
    }
    for (const Stmt& s : b.statements) stmt(s);
    types_.exit_scope();
    if (in_function_) scopes_.pop_back();
}

void ScopedWalk::declare(const std::string& name) {
    if (in_function_) scopes_.back().insert(name);
}

void ScopedWalk::stmt(const Stmt& s) {
    // The visitor runs before a let's name is declared, so in `let x = x` the value's x still
    // resolves to the outer binding.
    visit_(s, is_global_, types_);
    switch (s.kind()) {
        case StmtKind::Let: {
            const auto& let = *s.as<LetStmt>();
            types_.define_variable(let.name, let_type(let, types_));
            declare(let.name);
            return;
        }
        case StmtKind::If: {
            const auto& i = *s.as<IfStmt>();
            block(i.then_block);
            for (const ElifBranch& e : i.elif_branches) block(e.body);
            if (i.else_block) block(*i.else_block);
            return;
        }
        case StmtKind::While:
            block(s.as<WhileStmt>()->body);
            return;
        case StmtKind::For: {
            const auto& loop = *s.as<ForStmt>();
            block(loop.body, &loop.variable, loop_variable_type(types_, loop.iterable));
            return;
        }
        case StmtKind::Try: {
            const auto& t = *s.as<TryStmt>();
            block(t.body);
            // A try without a catch variable opens the catch block with nothing bound.
            block(t.catch_body, t.catch_variable ? &*t.catch_variable : nullptr);
            return;
        }
        default:
            return;
    }
}

std::vector<const Expr*> own_expressions(const Stmt& s) {
    switch (s.kind()) {
        case StmtKind::Let: return {&s.as<LetStmt>()->value};
        case StmtKind::Assign: return {&s.as<AssignStmt>()->value};
        case StmtKind::MemberAssign: return {&s.as<MemberAssignStmt>()->object, &s.as<MemberAssignStmt>()->value};
        case StmtKind::IndexAssign: {
            const auto& a = *s.as<IndexAssignStmt>();
            return {&a.object, &a.index, &a.value};
        }
        case StmtKind::If: {
            const auto& i = *s.as<IfStmt>();
            // Conditions come first for if, then each elif in order; the blocks' statements are
            // visited on their own.
            std::vector<const Expr*> out{&i.condition};
            for (const ElifBranch& e : i.elif_branches) out.push_back(&e.condition);
            return out;
        }
        case StmtKind::While: return {&s.as<WhileStmt>()->condition};
        case StmtKind::For: return {&s.as<ForStmt>()->iterable};
        case StmtKind::Return: {
            const auto& r = *s.as<ReturnStmt>();
            if (r.value) return {&*r.value};
            return {};
        }
        case StmtKind::Expr: return {&s.as<ExprStmt>()->expr};
        case StmtKind::Throw: return {&s.as<ThrowStmt>()->value};
        default: return {};
    }
}

}  // namespace orlith::native
