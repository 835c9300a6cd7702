// What the checker knows about callable names and declared structs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lexer/span.h"
#include "semantics/string_map.h"
#include "semantics/type.h"

namespace orlith {

// A built-in, a user function, an `extern` function or a struct constructor.
struct FunctionSignature {
    std::vector<Type> params;
    Type return_type;  // Unit when the declaration names none
    Span span;         // of the declaration; built-ins show 1:1-1:1
    std::string origin;  // the Item::origin of the declaration
    // Set only when the checker loads its built-in table. An `extern`
    // declaration may replace exactly these entries; a declaration that merely
    // happens to sit at 1:1-1:1 (a tool's synthetic item) may not.
    bool builtin = false;
    // Set for an `extern` declaration: every engine but the interpreter
    // calls the extern by this name, whatever variable has it.
    bool external = false;

    // fn(params) -> return_type
    Type function_type() const { return Type::Function(params, return_type); }
};

struct StructFieldInfo {
    Type type;
    std::size_t position;  // in declaration order, from 0
};

struct StructSignature {
    std::string name;
    std::vector<std::pair<std::string, Type>> fields;  // declaration order
    StringMap<StructFieldInfo> field_map;
    Span span;
    std::string origin;  // the Item::origin of the declaration

    const StructFieldInfo* field(std::string_view field_name) const {
        auto it = field_map.find(field_name);
        return it == field_map.end() ? nullptr : &it->second;
    }
};

}  // namespace orlith
