// The methods that String, List and Map values carry, as function types.
#include "semantics/expr_checker.h"

namespace orlith::semantics {

namespace {

using K = Type::Kind;

// Builds the method types the tables below return; the receiver is never among the parameters.
Type fn(std::vector<Type> params, Type result) {
    return Type::Function(std::move(params), std::move(result));
}

std::optional<Type> string_method(std::string_view m) {
    if (m == "len" || m == "length") return fn({}, Type::Int());
    if (m == "trim" || m == "to_upper" || m == "to_lower") return fn({}, Type::String());
    if (m == "split") return fn({Type::String()}, Type::List(Type::String()));
    if (m == "replace") return fn({Type::String(), Type::String()}, Type::String());
    if (m == "substring") return fn({Type::Int(), Type::Int()}, Type::String());
    if (m == "index_of") return fn({Type::String()}, Type::Int());
    if (m == "contains" || m == "starts_with" || m == "ends_with") return fn({Type::String()}, Type::Bool());
    return std::nullopt;
}

// The parameter and result types come from the map's own key and value types, so on a Map<String,
// Int> get takes a String and gives Int, and keys gives List<String>.
std::optional<Type> map_method(const Type& map, std::string_view m) {
    const Type& key = map.key();
    const Type& value = map.value();
    if (m == "get" || m == "remove") return fn({key}, value);
    if (m == "has" || m == "contains") return fn({key}, Type::Bool());
    if (m == "keys") return fn({}, Type::List(key));
    if (m == "values") return fn({}, Type::List(value));
    if (m == "len" || m == "size") return fn({}, Type::Int());
    return std::nullopt;
}

}  // namespace

// Any kind other than String, List and Map, and any unknown method name, gives nullopt; List
// offers only len and length.
std::optional<Type> builtin_method_type(const Type& object, std::string_view method) {
    switch (object.kind()) {
        case K::String:
            return string_method(method);
        case K::List:
            if (method == "len" || method == "length") return fn({}, Type::Int());
            return std::nullopt;
        case K::Map:
            return map_method(object, method);
        default:
            return std::nullopt;
    }
}

}  // namespace orlith::semantics
