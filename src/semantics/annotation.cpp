/*
 * Turns a parsed type annotation into a checker Type by its name: the scalar names take no
 * arguments, List takes one, Map two and Tuple any number. Every other name becomes a struct type
 * that also takes none. Arguments are resolved recursively with a depth count, and the first
 * failing argument's error is returned unchanged. is_builtin_type_name answers from the same list
 * of names.
 */
#include <string_view>

#include "ast/ast.h"
#include "semantics/message.h"
#include "semantics/type_checker.h"

namespace orlith::semantics {

namespace {

// The names resolve() turns into built-in types; every other name is a struct.
constexpr std::string_view kBuiltinTypeNames[] = {"Int", "Float", "Bool", "String", "Unit", "List", "Map", "Tuple"};

// depth counts the enclosing annotations; resolve_type_annotation starts it at 0, so in
// List<Map<Int, String>> both Int and String are resolved at depth 2.
TypeResult<Type> resolve(const TypeAnnotation& annotation, std::size_t depth) {
    // A parsed annotation never nests this deeply; a built tree might.
    if (depth >= TypeChecker::kMaxTypeDepth) return type_error(annotation.span, "Type nested too deeply");

    const std::string& name = annotation.name;
    const std::size_t count = annotation.args.size();
    auto no_arguments = [&](Type plain) -> TypeResult<Type> {
        if (count != 0) {
            return type_error(annotation.span,
                              message("Type '", name, "' does not take generic type arguments"));
        }
        return plain;
    };
    // Each argument is resolved one level deeper, so the depth limit holds over the whole tree,
    // not just one level.
    auto argument = [&](std::size_t i) { return resolve(annotation.args[i], depth + 1); };

    if (name == "Int") return no_arguments(Type::Int());
    if (name == "Float") return no_arguments(Type::Float());
    if (name == "Bool") return no_arguments(Type::Bool());
    if (name == "String") return no_arguments(Type::String());
    if (name == "Unit") return no_arguments(Type::Unit());
    if (name == "List") {
        if (count != 1) {
            return type_error(annotation.span,
                              message("Type 'List' expects 1 generic type argument, found ", count));
        }
        auto element = argument(0);
        if (!element) return element;
        return Type::List(std::move(element).value());
    }
    if (name == "Map") {
        if (count != 2) {
            return type_error(annotation.span,
                              message("Type 'Map' expects 2 generic type arguments, found ", count));
        }
        auto key = argument(0);
        if (!key) return key;
        auto value = argument(1);
        if (!value) return value;
        return Type::Map(std::move(key).value(), std::move(value).value());
    }
    // Tuple has no arity check, so zero arguments give an empty tuple type.
    if (name == "Tuple") {
        std::vector<Type> elements;
        elements.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            auto element = argument(i);
            if (!element) return element;
            elements.push_back(std::move(element).value());
        }
        return Type::Tuple(std::move(elements));
    }
    // The struct name is not looked up here, so an undeclared name still resolves to a struct
    // type.
    return no_arguments(Type::Struct(name));
}

}  // namespace

TypeResult<Type> resolve_type_annotation(const TypeAnnotation& annotation) { return resolve(annotation, 0); }

bool is_builtin_type_name(std::string_view name) {
    for (std::string_view builtin : kBuiltinTypeNames) {
        if (name == builtin) return true;
    }
    return false;
}

}  // namespace orlith::semantics
