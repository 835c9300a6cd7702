#include "semantics/type_error.h"

namespace orlith {

std::string TypeError::to_string() const {
    return "Type error at " + std::to_string(span.line) + ":" + std::to_string(span.column) + ": " + message;
}

}  // namespace orlith
