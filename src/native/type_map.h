// The C type that stands for an Orlith type in generated code.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "semantics/type.h"

namespace orlith::native {

// Struct names written with the clash prefix (see c_names.h).
using RenamedStructs = std::set<std::string, std::less<>>;

// For the name of a written type annotation (its type arguments are not looked at).
std::string map_type(std::string_view annotation_name, const RenamedStructs* renamed = nullptr);

// For a type name written in an `extern` declaration: strings cross as C text.
std::string map_extern_type(std::string_view type_name, const RenamedStructs* renamed = nullptr);

// For a type the checker computed.
std::string map_semantic_type(const Type& type, const RenamedStructs* renamed = nullptr);

// The C name of a struct after "ol_struct_" or "ol_fn_".
std::string c_struct_name(std::string_view name, const RenamedStructs* renamed);

}  // namespace orlith::native
