// The checker's one error: a message and the source range it points at.
#pragma once

#include <string>

#include "common/result.h"
#include "lexer/span.h"

namespace orlith {

struct TypeError {
    std::string message;
    Span span;
    // The Item::origin of the file or module the span lies in; empty for the
    // file that was given.
    std::string origin = {};

    // "Type error at {line}:{column}: {message}"; the end of the span is not
    // shown. About another file than the one given it begins with that
    // file's name: "In '{path}': Type error at ...".
    std::string to_string() const;
};

template <typename T>
using TypeResult = Result<T, TypeError>;

}  // namespace orlith
