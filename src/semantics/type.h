// The checker's static types. A Type is a plain value: composite types own
// their component types, so copying one copies the whole tree and no two
// Types ever share parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orlith {

class Type {
public:
    // The variants, in their fixed order.
    enum class Kind : std::uint8_t {
        Int,
        Float,
        Bool,
        String,
        Unit,
        List,
        Map,
        Tuple,
        Function,
        Struct,
        Null,
        Any
    };

    // Unit, like a default-constructed Type.
    Type() = default;

    static Type Int() { return Type(Kind::Int); }
    static Type Float() { return Type(Kind::Float); }
    static Type Bool() { return Type(Kind::Bool); }
    static Type String() { return Type(Kind::String); }
    static Type Unit() { return Type(Kind::Unit); }
    static Type Null() { return Type(Kind::Null); }
    static Type Any() { return Type(Kind::Any); }
    static Type List(Type element);
    static Type Map(Type key, Type value);
    static Type Tuple(std::vector<Type> elements);
    static Type Function(std::vector<Type> params, Type result);
    static Type Struct(std::string name);

    Kind kind() const { return kind_; }
    bool is(Kind k) const { return kind_ == k; }

    // Component access; each is valid only for the variants it names.
    const Type& element() const;                // List
    const Type& key() const;                    // Map
    const Type& value() const;                  // Map
    const std::vector<Type>& elements() const;  // Tuple
    std::span<const Type> params() const;       // Function
    const Type& result() const;                 // Function
    const std::string& struct_name() const;     // Struct

    // How many levels of types nest here: 1 for a type without components.
    std::size_t depth() const { return depth_; }

    // The display used in every type-error message, e.g. "Map[String, List[Int]]".
    std::string to_string() const;

    // Exact structural equality.
    friend bool operator==(const Type& a, const Type& b);

private:
    explicit Type(Kind kind) : kind_(kind) {}
    Type(Kind kind, std::vector<Type> parts);
    void append_to(std::string& out) const;
    static void append_joined(std::string& out, std::span<const Type> types);

    Kind kind_ = Kind::Unit;
    std::uint32_t depth_ = 1;
    std::string name_;         // Struct
    std::vector<Type> parts_;  // List: element; Map: key, value; Tuple: elements; Function: params, result
};

}  // namespace orlith
