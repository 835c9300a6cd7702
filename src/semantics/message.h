// Builds checker messages from pieces: texts, numbers and types (shown with
// their display form).
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/utf8.h"
#include "semantics/type.h"
#include "semantics/type_error.h"

namespace orlith::semantics {

// Names come from the source: no control character in them reaches a
// terminal as it is.
inline void append_piece(std::string& out, std::string_view text) { out += utf8::escape_controls(text); }
inline void append_piece(std::string& out, const Type& type) { out += type.to_string(); }
inline void append_piece(std::string& out, const Span& span) { out += span.to_string(); }
template <std::integral N>
void append_piece(std::string& out, N number) {
    out += std::to_string(number);
}

template <typename... Pieces>
std::string message(const Pieces&... pieces) {
    std::string out;
    (append_piece(out, pieces), ...);
    return out;
}

// An error result at `span`.
inline Err<TypeError> type_error(const Span& span, std::string text) {
    return Err<TypeError>{TypeError{std::move(text), span}};
}

}  // namespace orlith::semantics
