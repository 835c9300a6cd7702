/*
 * Turns the language's type names and checked types into the C type spellings the native output
 * uses. Annotation names go through map_type, extern signatures through map_extern_type and
 * checked types through map_semantic_type. All three share scalar_type for Int, Float, Bool and
 * Unit, and send struct names to struct_type, which prefixes the name with kClashPrefix when it is
 * in the renamed set.
 */
#include "native/type_map.h"

#include <cstddef>

#include "native/c_names.h"

namespace orlith::native {

namespace {

// The scalar names both annotation tables share; nullptr for any other name.
const char* scalar_type(std::string_view name) {
    if (name == "Int") return "int64_t";
    if (name == "Float") return "double";
    if (name == "Bool") return "bool";
    if (name == "Unit") return "void";
    return nullptr;
}

// For Point this gives "ol_struct_Point", or, when Point is renamed, the clash prefix between
// "ol_struct_" and "Point".
std::string struct_type(std::string_view name, const RenamedStructs* renamed) {
    return "ol_struct_" + c_struct_name(name, renamed);
}

}  // namespace

std::string c_struct_name(std::string_view name, const RenamedStructs* renamed) {
    // A null renamed set leaves every name as it is.
    if (renamed != nullptr && renamed->contains(name)) return std::string(kClashPrefix) + std::string(name);
    return std::string(name);
}

std::string map_type(std::string_view annotation_name, const RenamedStructs* renamed) {
    if (const char* c = scalar_type(annotation_name)) return c;
    if (annotation_name == "String") return "ol_string_t";
    if (annotation_name == "List" || annotation_name == "Tuple") return "ol_array_t";
    if (annotation_name == "Map") return "ol_map_t";
    // Any name not matched above, however spelled, is taken as a struct name.
    return struct_type(annotation_name, renamed);
}

std::string map_extern_type(std::string_view type_name, const RenamedStructs* renamed) {
    if (const char* c = scalar_type(type_name)) return c;
    // Extern signatures pass strings as C char pointers rather than ol_string_t; List, Map and
    // Tuple names fall through to struct_type here.
    if (type_name == "String") return "const char*";
    return struct_type(type_name, renamed);
}

std::string map_semantic_type(const Type& type, const RenamedStructs* renamed) {
    switch (type.kind()) {
        case Type::Kind::Int:
            return "int64_t";
        case Type::Kind::Float:
            return "double";
        case Type::Kind::Bool:
            return "bool";
        case Type::Kind::String:
            return "ol_string_t";
        case Type::Kind::Unit:
            return "void";
        case Type::Kind::List:
            return "ol_array_t";
        case Type::Kind::Map:
            return "ol_map_t";
        case Type::Kind::Tuple: {
            const auto& elements = type.elements();
            // Only the exact (String, String, Int) tuple gets the runtime's named type; any other
            // tuple becomes an anonymous struct, so (Int, Bool) gives "struct { int64_t _f0; bool
            // _f1; }", with nested tuples mapped recursively.
            if (elements.size() == 3 && elements[0].is(Type::Kind::String) &&
                elements[1].is(Type::Kind::String) && elements[2].is(Type::Kind::Int)) {
                return "ol_tuple_str_str_int_t";
            }
            std::string out = "struct { ";
            for (std::size_t i = 0; i < elements.size(); ++i) {
                out += map_semantic_type(elements[i], renamed) + " _f" + std::to_string(i) + "; ";
            }
            return out + "}";
        }
        case Type::Kind::Struct:
            return struct_type(type.struct_name(), renamed);
        case Type::Kind::Any:
            // What map_get, map_keys and map_values give: native code holds
            // it as a map slot does, an Int (or a Bool the slot holds).
            return "int64_t";
        case Type::Kind::Function:
        case Type::Kind::Null:
            return "void*";
    }
    // Reached for any kind the switch does not name.
    return "void*";
}

}  // namespace orlith::native
