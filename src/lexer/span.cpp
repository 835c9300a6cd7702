/*
 * Renders a Span as its start and end positions, e.g. "3:5-4:1".
 */
#include "lexer/span.h"

namespace orlith {

std::string Span::to_string() const {
    return std::to_string(line) + ":" + std::to_string(column) + "-" + std::to_string(end_line) + ":" +
           std::to_string(end_column);
}

}  // namespace orlith
