// Texts a built-in hands to the operating system as names: a path, a command
// line, an environment variable's name or value, a host name.
#pragma once

#include <string_view>

namespace orlith::runtime {

// Whether `text` can name anything outside the program. A text holding a NUL
// character names nothing: the system reads a name only up to its first NUL,
// so "victim\0.bak" would name "victim". A built-in given such a text fails
// as it fails for a missing file (false, -1, the empty text) and touches
// nothing; the native C runtime's `ol_str_path` gives the same answer.
constexpr bool names_something(std::string_view text) { return text.find('\0') == std::string_view::npos; }

}  // namespace orlith::runtime
