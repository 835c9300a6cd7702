// The C type that stands for an Orlith type in generated code.
#pragma once

#include <string>
#include <string_view>

#include "semantics/type.h"

namespace orlith::native {

// For the name of a written type annotation (its type arguments are not looked at).
std::string map_type(std::string_view annotation_name);

// For a type name written in an `extern` declaration: strings cross as C text.
std::string map_extern_type(std::string_view type_name);

// For a type the checker computed.
std::string map_semantic_type(const Type& type);

}  // namespace orlith::native
