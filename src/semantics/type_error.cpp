/*
 * Formats a type error as its origin prefix, then position and message.
 */
#include "semantics/type_error.h"

#include "ast/ast.h"

namespace orlith {

std::string TypeError::to_string() const {
    return origin_prefix(origin) + "Type error at " + std::to_string(span.line) + ":" + std::to_string(span.column) +
           ": " + message;
}

}  // namespace orlith
