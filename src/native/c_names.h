// Names a program chose that C would not read as the program means them.
//
// Struct fields are written into C as they stand, and function and struct
// names after "ol_fn_" and "ol_struct_". A field named like a C keyword, a
// macro the compiler predefines ("linux", "unix") or one the runtime's headers
// define, a name of the runtime ("ol_..." and the generator's own "_inst"), or
// a function or struct whose "ol_fn_" name is a runtime function, would not
// compile; such a name gets the fixed prefix below, and so does every name
// that starts with "ol_" (so that no name meets another's prefixed form);
// every other name stays as written. The headers' macros are all capitals ("M_PI", "INFINITY",
// "EXIT_SUCCESS", "AF_INET") but for a few listed ones ("errno", "stdin"), so
// every all-capitals field name gets the prefix.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orlith::native {

inline constexpr std::string_view kClashPrefix = "ol_user_";

// Whether a field name, written as it stands, clashes in C.
bool field_name_clashes(std::string_view name);

// The C spelling of a field name.
std::string c_field_name(std::string_view name);

// Whether the runtime defines a function "ol_fn_{name}" (hosted, GUI or bare-metal).
bool runtime_defines_function(std::string_view name);

// The C name of a function of the program.
std::string c_function_name(std::string_view name);

// C library and Windows names an extern may declare that the runtime header
// already declares: writing them again would clash.
bool header_declares(std::string_view name);

// The C library functions among those: what an extern may call on every
// target (the Windows ones link only in a Windows build).
bool c_library_function(std::string_view name);

// How the runtime header declares one of those functions, and the Orlith
// types of an extern that calls it as declared: a parameter list of type
// names (further arguments of Int, Float, String or Bool after them when the
// C function takes "..."), and the result ("" for void; an extern may also
// leave the result out or name Unit, dropping it).
struct CPrototype {
    std::string_view c_text;  // e.g. "int abs(int)"
    std::vector<std::string_view> params;
    std::string_view result;
    bool variadic = false;
};

// Nothing for a name that is not header-declared.
const CPrototype* c_prototype(std::string_view name);

}  // namespace orlith::native
