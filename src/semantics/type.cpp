/*
 * Implements the Type value: the composite factories gather component types into one parts vector
 * and record the nesting depth. The accessors read parts by position, and each one asserts the
 * kind first. Equality compares kind, name and parts. Display text is built recursively into a
 * single string buffer.
 */
#include "semantics/type.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace orlith {

// Depth is one more than the deepest part. For List[Map[Int, String]], Int and String are depth 1,
// the Map is 2 and the List is 3. A Tuple with no elements gets depth 1.
Type::Type(Kind kind, std::vector<Type> parts) : kind_(kind), parts_(std::move(parts)) {
    std::uint32_t deepest = 0;
    for (const Type& part : parts_) deepest = std::max(deepest, part.depth_);
    depth_ = deepest + 1;
}

Type Type::List(Type element) {
    std::vector<Type> parts;
    parts.push_back(std::move(element));
    return Type(Kind::List, std::move(parts));
}

Type Type::Map(Type key, Type value) {
    std::vector<Type> parts;
    parts.reserve(2);
    parts.push_back(std::move(key));
    parts.push_back(std::move(value));
    return Type(Kind::Map, std::move(parts));
}

Type Type::Tuple(std::vector<Type> elements) { return Type(Kind::Tuple, std::move(elements)); }

// The result is stored after the parameters, as the last part. fn(Int, Bool) -> String keeps the
// parts Int, Bool, String, which is why params() drops the last part and result() reads back().
Type Type::Function(std::vector<Type> params, Type result) {
    params.push_back(std::move(result));
    return Type(Kind::Function, std::move(params));
}

// A Struct has no parts, so its depth stays 1 and only the name tells two structs apart.
Type Type::Struct(std::string name) {
    Type t(Kind::Struct);
    t.name_ = std::move(name);
    return t;
}

const Type& Type::element() const {
    assert(kind_ == Kind::List);
    return parts_[0];
}

const Type& Type::key() const {
    assert(kind_ == Kind::Map);
    return parts_[0];
}

const Type& Type::value() const {
    assert(kind_ == Kind::Map);
    return parts_[1];
}

const std::vector<Type>& Type::elements() const {
    assert(kind_ == Kind::Tuple);
    return parts_;
}

// A Function built by Function() always holds its result, so size() - 1 is at least 0.
std::span<const Type> Type::params() const {
    assert(kind_ == Kind::Function);
    return std::span<const Type>(parts_.data(), parts_.size() - 1);
}

const Type& Type::result() const {
    assert(kind_ == Kind::Function);
    return parts_.back();
}

const std::string& Type::struct_name() const {
    assert(kind_ == Kind::Struct);
    return name_;
}

// The shown factories never set name_ for any kind but Struct.
bool operator==(const Type& a, const Type& b) {
    // Kinds and struct names settle it; for composites the parts' order and
    // positions carry the meaning (a function's result is its last part).
    return a.kind_ == b.kind_ && a.name_ == b.name_ && a.parts_ == b.parts_;
}

// A separator goes only between entries, so "(Int, Bool)" has no trailing comma.
void Type::append_joined(std::string& out, std::span<const Type> types) {
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i > 0) out += ", ";
        types[i].append_to(out);
    }
}

std::string Type::to_string() const {
    std::string out;
    append_to(out);
    return out;
}

// Every component is appended into the same `out` buffer, so nested types never build a string of
// their own.
void Type::append_to(std::string& out) const {
    switch (kind_) {
        case Kind::Int:
            out += "Int";
            return;
        case Kind::Float:
            out += "Float";
            return;
        case Kind::Bool:
            out += "Bool";
            return;
        case Kind::String:
            out += "String";
            return;
        case Kind::Unit:
            out += "Unit";
            return;
        case Kind::Null:
            out += "null";
            return;
        case Kind::Any:
            out += "Any";
            return;
        case Kind::Struct:
            out += name_;
            return;
        case Kind::List:
            out += "List[";
            parts_[0].append_to(out);
            out += "]";
            return;
        case Kind::Map:
            out += "Map[";
            parts_[0].append_to(out);
            out += ", ";
            parts_[1].append_to(out);
            out += "]";
            return;
        case Kind::Tuple:
            out += "(";
            append_joined(out, parts_);
            out += ")";
            return;
        case Kind::Function:
            out += "fn(";
            append_joined(out, params());
            out += ") -> ";
            parts_.back().append_to(out);
            return;
    }
}

}  // namespace orlith
