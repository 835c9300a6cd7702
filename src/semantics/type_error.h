// The checker's one error: a message and the source range it points at.
#pragma once

#include <string>

#include "common/result.h"
#include "lexer/span.h"

namespace orlith {

struct TypeError {
    std::string message;
    Span span;

    // "Type error at {line}:{column}: {message}"; the end of the span is not shown.
    std::string to_string() const;
};

template <typename T>
using TypeResult = Result<T, TypeError>;

}  // namespace orlith
