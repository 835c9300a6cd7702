// Strict UTF-8 validation that explains the first fault the way the image
// reader reports it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlith::bytecode {

// Nothing for well-formed UTF-8; otherwise "invalid utf-8 sequence of {}
// bytes from index {}" (a bad sequence of that many bytes) or "incomplete
// utf-8 byte sequence from index {}" (the text ends inside a sequence).
std::optional<std::string> utf8_fault(std::string_view text);

}  // namespace orlith::bytecode
