// Statement rules of the checker.
#include <utility>

#include "semantics/message.h"
#include "semantics/type_checker.h"

namespace orlith {

using semantics::message;
using semantics::type_error;
using K = Type::Kind;

// Entry point for a single statement, starting the shared nesting counter at zero.
Result<void, TypeError> TypeChecker::check_statement(const Stmt& statement) {
    return check_stmt(statement, 0);
}

// Checks statements in order, in the caller's current scope. The first failing statement ends the
// block, and later statements are not checked.
Result<void, TypeError> TypeChecker::check_block(const Block& block, unsigned depth) {
    for (const Stmt& stmt : block.statements) {
        if (auto r = check_stmt(stmt, depth); !r) return r;
    }
    return Ok{};
}

Result<void, TypeError> TypeChecker::check_block_in_scope(const Block& block, unsigned depth) {
    // Opens a scope so that lets inside the block are not visible after it, and closes it once
    // every statement has passed.
    enter_scope();
    if (auto r = check_block(block, depth); !r) return r;
    exit_scope();
    return Ok{};
}

Result<void, TypeError> TypeChecker::check_stmt(const Stmt& statement, unsigned depth) {
    // This is the same counter that expressions use, because each expression below receives inner
    // as its starting depth. Deep statement nesting plus deep expressions therefore share one
    // kMaxNesting budget.
    if (depth >= kMaxNesting) return type_error(statement.span, "Expression nested too deeply");
    const unsigned inner = depth + 1;
    switch (statement.kind()) {
        case StmtKind::Let:
            return check_let(statement, *statement.as<LetStmt>(), inner);
        case StmtKind::Assign:
            return check_assign(statement, *statement.as<AssignStmt>(), inner);
        case StmtKind::MemberAssign:
            return check_member_assign(statement, *statement.as<MemberAssignStmt>(), inner);
        case StmtKind::IndexAssign:
            return check_index_assign(statement, *statement.as<IndexAssignStmt>(), inner);
        case StmtKind::If:
            return check_if(*statement.as<IfStmt>(), inner);
        case StmtKind::While:
            return check_while(*statement.as<WhileStmt>(), inner);
        case StmtKind::For:
            return check_for(statement, *statement.as<ForStmt>(), inner);
        case StmtKind::Return:
            return check_return(statement, *statement.as<ReturnStmt>(), inner);
        case StmtKind::Expr: {
            // The type of an expression statement is discarded; only its errors matter.
            auto type = expr_type(statement.as<ExprStmt>()->expr, inner);
            if (!type) return err(std::move(type).error());
            return Ok{};
        }
        case StmtKind::Break:
            // loop_depth_ counts enclosing loops being checked. At zero, no while or for surrounds
            // this statement.
            if (loop_depth_ == 0) return type_error(statement.span, "'break' outside of loop");
            return Ok{};
        case StmtKind::Continue:
            if (loop_depth_ == 0) return type_error(statement.span, "'continue' outside of loop");
            return Ok{};
        case StmtKind::Try:
            return check_try(*statement.as<TryStmt>(), inner);
        case StmtKind::Throw: {
            // Any value may be thrown.
            auto type = expr_type(statement.as<ThrowStmt>()->value, inner);
            if (!type) return err(std::move(type).error());
            return Ok{};
        }
    }
    // Only reached for a statement kind outside the enumerated ones.
    return Ok{};
}

Result<void, TypeError> TypeChecker::check_let(const Stmt& statement, const LetStmt& let, unsigned depth) {
    // The initializer is checked before the annotation is resolved. A bad initializer is therefore
    // reported even when the annotation is also invalid.
    auto value = expr_type(let.value, depth);
    if (!value) return err(std::move(value).error());
    Type type = std::move(value).value();
    if (let.type_annotation) {
        auto declared = semantics::resolve_type_annotation(*let.type_annotation);
        if (!declared) return err(std::move(declared).error());
        if (!types_compatible(declared.value(), type)) {
            return type_error(statement.span, message("Type mismatch: variable '", let.name, "' declared as ",
                                                      declared.value(), ", but initialized with ", type));
        }
        // The declared type replaces the inferred one, so with let x: T = e, x has type T even
        // when e's type was only compatible with T.
        type = std::move(declared).value();
    }
    return declare_variable("variable", let.name, std::move(type), statement.span);
}

Result<void, TypeError> TypeChecker::check_assign(const Stmt& statement, const AssignStmt& assign,
                                                  unsigned depth) {
    // The name is looked up before the value is checked, so an undeclared target is reported
    // first. A successful assignment never changes the variable's recorded type.
    const Type* variable = find_variable(assign.name);
    if (variable == nullptr) {
        return type_error(statement.span, message("Cannot assign to undeclared variable '", assign.name,
                                                  "'; use 'let ", assign.name, " = ...' to declare it"));
    }
    auto value = expr_type(assign.value, depth);
    if (!value) return err(std::move(value).error());
    if (!types_compatible(*variable, value.value())) {
        return type_error(statement.span, message("Type mismatch in assignment to '", assign.name,
                                                  "': expected ", *variable, ", found ", value.value()));
    }
    return Ok{};
}

Result<void, TypeError> TypeChecker::check_member_assign(const Stmt& statement,
                                                         const MemberAssignStmt& assign, unsigned depth) {
    // Checks run in this order: object, struct kind, signature, field, value. The assigned value
    // is checked only once the field is known to exist.
    auto object = expr_type(assign.object, depth);
    if (!object) return err(std::move(object).error());
    const Type& object_type = object.value();
    if (!object_type.is(K::Struct)) {
        return type_error(statement.span, message("Cannot assign field '", assign.field,
                                                  "' on non-struct type ", object_type));
    }
    const StructSignature* sig = struct_signature(object_type.struct_name());
    if (sig == nullptr) {
        return type_error(statement.span, message("Unknown struct '", object_type.struct_name(), "'"));
    }
    const StructFieldInfo* field = sig->field(assign.field);
    if (field == nullptr) {
        return type_error(statement.span, message("Struct '", object_type.struct_name(), "' has no field '",
                                                  assign.field, "'"));
    }
    auto value = expr_type(assign.value, depth);
    if (!value) return err(std::move(value).error());
    if (!types_compatible(field->type, value.value())) {
        return type_error(statement.span,
                          message("Type mismatch in field assignment: cannot assign ", value.value(),
                                  " to field '", assign.field, "' of type ", field->type));
    }
    return Ok{};
}

Result<void, TypeError> TypeChecker::check_index_assign(const Stmt& statement, const IndexAssignStmt& assign,
                                                        unsigned depth) {
    // All three operands are checked before the target's kind is inspected. An error in the value
    // is therefore reported ahead of a non-collection target.
    auto object = expr_type(assign.object, depth);
    if (!object) return err(std::move(object).error());
    auto index = expr_type(assign.index, depth);
    if (!index) return err(std::move(index).error());
    auto value = expr_type(assign.value, depth);
    if (!value) return err(std::move(value).error());
    const Type& target = object.value();

    // Lists need an exact Int position, while map keys need only be compatible with the key type.
    if (target.is(K::List)) {
        // Exactly Int: an Any index is refused here.
        if (index.value() != Type::Int()) {
            return type_error(assign.index.span, message("Array index must be Int, found ", index.value()));
        }
        if (!types_compatible(target.element(), value.value())) {
            return type_error(statement.span, message("Type mismatch in index assignment: cannot assign ",
                                                      value.value(), " to array of ", target.element()));
        }
        return Ok{};
    }
    if (target.is(K::Map)) {
        if (!types_compatible(target.key(), index.value())) {
            return type_error(assign.index.span, message("Type mismatch in map key: expected ", target.key(),
                                                         ", found ", index.value()));
        }
        if (!types_compatible(target.value(), value.value())) {
            return type_error(statement.span,
                              message("Type mismatch in map value assignment: cannot assign ", value.value(),
                                      " to map of value type ", target.value()));
        }
        return Ok{};
    }
    // String falls through to here, so a String can be indexed in an expression but not assigned
    // through an index.
    return type_error(statement.span, message("Cannot index-assign into non-collection type ", target));
}

namespace {

// Conditions must be exactly Bool: an Any condition is refused.
Result<void, TypeError> require_condition(const TypeResult<Type>& type, const Expr& condition,
                                          std::string_view keyword) {
    // Errors from checking the condition pass through unchanged, before the Bool test.
    if (!type) return err(type.error());
    if (type.value() != Type::Bool()) {
        return type_error(condition.span,
                          message("Condition for '", keyword, "' must be Bool, found ", type.value()));
    }
    return Ok{};
}

}  // namespace

Result<void, TypeError> TypeChecker::check_if(const IfStmt& stmt, unsigned depth) {
    // Conditions and blocks are checked in source order: if, then each elif condition followed by
    // its body, then else. Every block gets its own scope.
    if (auto r = require_condition(expr_type(stmt.condition, depth), stmt.condition, "if"); !r) return r;
    if (auto r = check_block_in_scope(stmt.then_block, depth); !r) return r;
    for (const ElifBranch& branch : stmt.elif_branches) {
        if (auto r = require_condition(expr_type(branch.condition, depth), branch.condition, "elif"); !r)
            return r;
        if (auto r = check_block_in_scope(branch.body, depth); !r) return r;
    }
    if (stmt.else_block) return check_block_in_scope(*stmt.else_block, depth);
    return Ok{};
}

Result<void, TypeError> TypeChecker::check_while(const WhileStmt& stmt, unsigned depth) {
    if (auto r = require_condition(expr_type(stmt.condition, depth), stmt.condition, "while"); !r) return r;
    // The counter is raised only around the body, so break and continue inside the body are
    // accepted.
    ++loop_depth_;
    if (auto r = check_block_in_scope(stmt.body, depth); !r) return r;
    --loop_depth_;
    return Ok{};
}

Result<void, TypeError> TypeChecker::check_for(const Stmt& statement, const ForStmt& stmt, unsigned depth) {
    auto iterable = expr_type(stmt.iterable, depth);
    if (!iterable) return err(std::move(iterable).error());
    const Type& type = iterable.value();
    Type variable;
    // A String yields String items and a List yields its element type. Any is let through with Any
    // items. Maps and every other type are refused.
    if (type.is(K::String)) {
        variable = Type::String();
    } else if (type.is(K::List)) {
        variable = type.element();
    } else if (type.is(K::Any)) {
        variable = Type::Any();
    } else {
        return type_error(stmt.iterable.span,
                          message("'for' loop iterable must be List or String, found ", type));
    }
    ++loop_depth_;
    // The loop variable lives in its own scope, and the body is checked with check_block rather
    // than check_block_in_scope. The body's lets therefore share that scope with the loop
    // variable.
    enter_scope();
    if (auto r = declare_variable("variable", stmt.variable, std::move(variable), statement.span); !r) return r;
    if (auto r = check_block(stmt.body, depth); !r) return r;
    exit_scope();
    --loop_depth_;
    return Ok{};
}

Result<void, TypeError> TypeChecker::check_return(const Stmt& statement, const ReturnStmt& ret,
                                                  unsigned depth) {
    // A bare return counts as returning Unit.
    Type type = Type::Unit();
    if (ret.value) {
        auto value = expr_type(*ret.value, depth);
        if (!value) return err(std::move(value).error());
        type = std::move(value).value();
    }
    // An empty current_return_type_ means the return sits outside any function, where only Int or
    // Unit may be returned.
    if (!current_return_type_) {
        if (type != Type::Int() && type != Type::Unit()) {
            return type_error(statement.span, message("Top-level return must be Int or Unit, found ", type));
        }
        return Ok{};
    }
    // Exact equality: neither null into a struct result nor an Any value passes.
    if (type != *current_return_type_) {
        return type_error(statement.span, message("Return type mismatch: function expects ",
                                                  *current_return_type_, ", found ", type));
    }
    return Ok{};
}

Result<void, TypeError> TypeChecker::check_try(const TryStmt& stmt, unsigned depth) {
    // The try body gets its own scope. Its variables are gone before the catch body is checked.
    if (auto r = check_block_in_scope(stmt.body, depth); !r) return r;
    enter_scope();
    // The caught value is typed String whatever was thrown. It is added with define_variable in a
    // fresh scope that the catch body shares.
    if (stmt.catch_variable) define_variable(*stmt.catch_variable, Type::String());
    if (auto r = check_block(stmt.catch_body, depth); !r) return r;
    exit_scope();
    return Ok{};
}

}  // namespace orlith
