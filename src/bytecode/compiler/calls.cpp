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
struct MethodTarget {
    enum class Kind { UserFunction, Builtin, CalleeValue } kind = Kind::CalleeValue;
    std::string name;  // of the function or built-in
};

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

void CodeGen::compile_call(const Expr& expression, const CallExpr& call) {
    const std::size_t count = call.args.size();
    if (const auto* member = call.callee->as<MemberExpr>()) {
        compile_method_call(expression, call, *member);
        return;
    }
    if (const auto* callee = call.callee->as<IdentifierExpr>(); callee && state_.is_builtin_call(callee->name)) {
        // Even when a variable or user function has the same name.
        compile_elements(call.args);
        emit_call_builtin(callee->name, count, expression.span);
        return;
    }
    compile_elements(call.args);
    compile_expr(*call.callee);
    emit_call(count, expression.span);
}

void CodeGen::compile_method_call(const Expr& expression, const CallExpr& call, const MemberExpr& member) {
    const std::size_t count = call.args.size();
    auto receiver = state_.checker.check_expr(*member.object);
    const Type* type = receiver ? &receiver.value() : nullptr;

    if (type != nullptr) {
        if (auto builtin = builtin_method(*type, member.field)) {
            compile_expr(*member.object);
            compile_elements(call.args);
            emit_call_builtin(*builtin, count + 1, expression.span);
            return;
        }
    }
    const MethodTarget target = resolve_method(state_, type, member.field);
    switch (target.kind) {
        case MethodTarget::Kind::Builtin:
            compile_expr(*member.object);
            compile_elements(call.args);
            emit_call_builtin(target.name, count + 1, expression.span);
            return;
        case MethodTarget::Kind::UserFunction:
            compile_expr(*member.object);
            compile_elements(call.args);
            emit_constant_op(Opcode::LoadGlobal, state_.name(target.name));
            emit_call(count + 1, expression.span);
            return;
        case MethodTarget::Kind::CalleeValue:
            compile_elements(call.args);
            compile_expr(*call.callee);  // the receiver, then GetField
            emit_call(count, expression.span);
            return;
    }
}

}  // namespace orlith::compiler
