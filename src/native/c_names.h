// Names a program chose that C would not read as the program means them.
//
// Struct fields are written into C as they stand, and struct names after
// "ol_struct_" and "ol_fn_". A field named like a C keyword, a macro the
// compiler predefines ("linux", "unix") or one the runtime's headers define,
// a name of the runtime ("ol_..." and the generator's own "_inst"), or a
// struct whose "ol_fn_" name is a runtime function, would not compile; such a
// name gets the fixed prefix below, every other name stays as written.
#pragma once

#include <string>
#include <string_view>

namespace orlith::native {

inline constexpr std::string_view kClashPrefix = "ol_user_";

// Whether a field name, written as it stands, clashes in C.
bool field_name_clashes(std::string_view name);

// The C spelling of a field name.
std::string c_field_name(std::string_view name);

}  // namespace orlith::native
