// The C names of a program's own names.
//
// Function and struct names are written after "ol_fn_" and "ol_struct_",
// and every field after "ol_field_": C reads no keyword there, and no macro
// of the runtime's headers ("errno", "si_pid", "sa_handler", "EOF") can take
// it, since every name that starts with "ol_" is the runtime's or the
// generator's. A function or struct whose "ol_fn_" name is a runtime
// function, or whose own name starts with "ol_" (so that no name meets
// another's prefixed form), gets the fixed prefix below after "ol_fn_" or
// "ol_struct_" as well.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orlith::native {

inline constexpr std::string_view kClashPrefix = "ol_user_";
inline constexpr std::string_view kFieldPrefix = "ol_field_";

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
