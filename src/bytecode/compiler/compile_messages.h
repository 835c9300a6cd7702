// Every error text of the bytecode compiler.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lexer/span.h"

namespace orlith::compiler::messages {

inline std::string break_outside_loop() { return "'break' outside loop"; }
inline std::string continue_outside_loop() { return "'continue' outside loop"; }

std::string too_many_constants(const Span& span);
// `unit` names the code: "function 'f'" or "the top-level code".
std::string too_many_locals(std::string_view unit);
// `what` is "elements in list literal", "entries in map literal", ...
std::string too_many_elements(std::string_view what, std::size_t count, std::size_t limit, const Span& span);
std::string too_many_arguments(std::size_t count, const Span& span);
std::string too_many_parameters(std::string_view function, std::size_t count);
std::string too_many_fields(std::string_view structure, std::size_t count);
std::string code_too_large(std::string_view unit);

}  // namespace orlith::compiler::messages
