// Calls: built-in calls by name, method calls resolved by the receiver's
// static type, and calls of any other callee value.
#include <string>
#include <string_view>

#include "bytecode/compiler/code_gen.h"

namespace orlith::compiler {

namespace {

using K = Type::Kind;

// The built-in a method of a String, List or Map receiver calls.
std::optional<std::string> builtin_method(const Type& receiver, std::string_view method) {
    switch (receiver.kind()) {
        case K::String:
            if (method == "len" || method == "length") return "len";
            for (std::string_view name : {"trim", "split", "replace", "to_upper", "to_lower", "contains", "index_of",
                                          "ends_with", "substring", "starts_with"}) {
                if (method == name) return "str_" + std::string(method);
            }
            return std::nullopt;
        case K::List:
            if (method == "len" || method == "length") return "len";
            return std::nullopt;
        case K::Map:
            for (std::string_view name : {"get", "has", "keys", "values", "remove"}) {
                if (method == name) return "map_" + std::string(method);
            }
            if (method == "contains") return "map_has";
            if (method == "size" || method == "len") return "len";
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// What a method call receiver.m(...) that is no built-in method calls.
bool ends_with_method(std::string_view name, std::string_view method) {
    return name.size() > method.size() && name.ends_with(method) && name[name.size() - method.size() - 1] == '_';
}

// For a struct receiver the checker takes the first of S_m and m whose first
// parameter accepts the receiver, and otherwise reads the member (a field)
// as the callee; the code calls the same thing. Beyond that: S_m when it
// exists, then the first function or struct in source order named m or ending
// in "_m" (so a function can be called in method form on its first argument),
// and finally the member read as a callee value.
MethodTarget resolve_method(const ProgramState& state, const Type* receiver, const std::string& method) {
    using Kind = MethodTarget::Kind;
    if (receiver != nullptr) {
        if (auto builtin = builtin_method(*receiver, method)) return {Kind::Builtin, std::move(*builtin)};
    }
    if (receiver != nullptr && receiver->is(K::Struct)) {
        const std::string exact = receiver->struct_name() + "_" + method;
        for (const std::string* candidate : {&exact, &method}) {
            const FunctionSignature* sig = state.checker.function(*candidate);
            if (sig == nullptr || sig->params.empty() || !TypeChecker::types_compatible(sig->params[0], *receiver))
                continue;
            if (state.is_builtin_call(*candidate)) return {Kind::Builtin, *candidate};
            if (state.functions.find(*candidate) != state.functions.end()) return {Kind::UserFunction, *candidate};
        }
        const StructSignature* def = state.checker.struct_signature(receiver->struct_name());
        if (def != nullptr && def->field(method) != nullptr) return {Kind::CalleeValue, {}};
        if (state.functions.find(exact) != state.functions.end()) return {Kind::UserFunction, exact};
    }
    for (const std::string& name : state.declarations) {
        if (name == method || ends_with_method(name, method)) return {Kind::UserFunction, name};
    }
    return {Kind::CalleeValue, {}};
}

}  // namespace

// A call of a name: a built-in even when a variable or user function has the
// same name, else the value the name holds.
void CodeGen::compile_named_call(const Expr& expression, const CallExpr& call) {
    const std::size_t count = call.args.size();
    const auto& callee = *call.callee->as<IdentifierExpr>();
    compile_elements(call.args);
    if (state_.is_builtin_call(callee.name)) {
        emit_call_builtin(callee.name, count, expression.span);
        return;
    }
    compile_identifier(callee);
    emit_call(count, expression.span);
}

// A chain (a + b + c, x.f().g(), f(a)(b)) goes on through one operand of
// each link to any length, so it is compiled with two loops instead of one
// frame per link: down the chain, what a link evaluates before that operand
// (the arguments of a call whose callee is evaluated last); then the first
// operand; then up the chain, the rest of each link. A method call's target
// depends on its receiver's static type: the types of the whole chain are
// found in one pass.
void CodeGen::compile_chain(const Expr& top) {
    std::vector<const Expr*> links;
    std::vector<Type> types;
    bool has_method = false;
    for (const Expr* e = &top; e != nullptr; e = TypeChecker::checked_link(*e)) {
        links.push_back(e);
        if (const auto* call = e->as<CallExpr>(); call && call->callee->is<MemberExpr>()) has_method = true;
    }
    if (has_method) state_.checker.chain_types(top, links, types);
    const std::size_t n = links.size();
    std::vector<MethodTarget> targets(has_method ? n : 0);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto* call = links[i]->as<CallExpr>();
        if (call == nullptr) continue;
        if (const auto* member = call->callee->as<MemberExpr>()) {
            // The receiver is the next link; types run from the innermost.
            const std::size_t known = n - 2 - i;
            const Type* receiver = known < types.size() ? &types[known] : nullptr;
            targets[i] = resolve_method(state_, receiver, member->field);
            if (targets[i].kind != MethodTarget::Kind::CalleeValue) continue;
        }
        compile_elements(call->args);
    }
    compile_operand(*links.back());
    for (std::size_t i = n - 1; i-- > 0;) {
        const Expr& e = *links[i];
        switch (e.kind()) {
            case ExprKind::Binary:
                compile_binary_rest(*e.as<BinaryExpr>());
                break;
            case ExprKind::Member:
                emit_constant_op(Opcode::GetField, state_.name(e.as<MemberExpr>()->field));
                break;
            case ExprKind::Index:
                compile_expr(*e.as<IndexExpr>()->index);
                emit(Opcode::Index);
                break;
            default: {
                const auto& call = *e.as<CallExpr>();
                const std::size_t count = call.args.size();
                const auto* member = call.callee->as<MemberExpr>();
                if (member == nullptr) {
                    emit_call(count, e.span);
                    break;
                }
                switch (targets[i].kind) {
                    case MethodTarget::Kind::Builtin:
                        compile_elements(call.args);
                        emit_call_builtin(targets[i].name, count + 1, e.span);
                        break;
                    case MethodTarget::Kind::UserFunction:
                        compile_elements(call.args);
                        emit_constant_op(Opcode::LoadGlobal, state_.name(targets[i].name));
                        emit_call(count + 1, e.span);
                        break;
                    case MethodTarget::Kind::CalleeValue:
                        emit_constant_op(Opcode::GetField, state_.name(member->field));
                        emit_call(count, e.span);
                        break;
                }
                break;
            }
        }
        if (state_.failed()) return;
    }
}

}  // namespace orlith::compiler
