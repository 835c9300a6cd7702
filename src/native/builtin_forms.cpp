/*
 * Chooses the runtime function for a built-in call from its arguments' static types, and maps such
 * a function back to its built-in. The assertion forms get a kind suffix from shared_kind, plus a
 * flag for a left-out message; array_new switches form on a String second argument.
 */
#include "native/builtin_forms.h"

namespace orlith::native {

namespace {

// The kind two compared values share; an unknown or Any side takes the
// other's (both unknown: Int, the runtime's slot). Nothing when they differ.
std::optional<Type::Kind> shared_kind(const std::optional<Type>& a, const std::optional<Type>& b) {
    const auto known = [](const std::optional<Type>& t) -> std::optional<Type::Kind> {
        if (!t || t->is(Type::Kind::Any)) return std::nullopt;
        return t->kind();
    };
    const std::optional<Type::Kind> ka = known(a);
    const std::optional<Type::Kind> kb = known(b);
    if (ka && kb && *ka != *kb) return std::nullopt;
    // Int with unknown gives Int, Float with String gives nothing, and two unknowns give Int.
    return ka ? ka : kb ? kb : Type::Kind::Int;
}

}  // namespace

bool has_typed_forms(std::string_view name) {
    return name == "assert" || name == "assert_eq" || name == "assert_ne" || name == "array_new";
}

BuiltinForm builtin_form(std::string_view name, const std::vector<std::optional<Type>>& args) {
    // Exactly one argument means the condition came without its message.
    if (name == "assert") return {"assert", args.size() == 1};
    if (name == "assert_eq" || name == "assert_ne") {
        BuiltinForm form{std::string(name), args.size() == 2};
        const std::optional<Type::Kind> kind =
            args.size() >= 2 ? shared_kind(args[0], args[1]) : std::optional<Type::Kind>();
        switch (kind.value_or(Type::Kind::Unit)) {
            case Type::Kind::Int: break;
            case Type::Kind::Bool: form.function += "_bool"; break;
            case Type::Kind::Float: form.function += "_float"; break;
            case Type::Kind::String: form.function += "_str"; break;
            // Any other shared kind, or mismatched kinds, leaves function empty, meaning no
            // runtime form fits; assert_eq(1.5, x) with x unknown gives "assert_eq_float".
            default: form.function.clear(); break;
        }
        return form;
    }
    if (name == "array_new" && args.size() == 2 && args[1] && args[1]->is(Type::Kind::String))
        return {"array_new_str", false};
    return {std::string(name), false};
}

std::string_view builtin_of_form(std::string_view function) {
    if (function == "array_new_str") return "array_new";
    for (std::string_view pair : {"assert_eq", "assert_ne"})
        for (std::string_view kind : {"_bool", "_float", "_str"})
            if (function.size() == pair.size() + kind.size() && function.starts_with(pair) && function.ends_with(kind))
                return pair;
    return function;
}

}  // namespace orlith::native
