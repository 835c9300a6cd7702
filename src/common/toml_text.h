// How "orlith.toml" and "orlith.lock" write a text value. Their readers know
// no escape sequences: a value is whatever stands between its quotes. TOML
// reads a backslash between double quotes as the start of an escape, so a
// value holding one (or a double quote) is written as a TOML literal string,
// between single quotes, which TOML also takes as written. A value holding a
// single quote as well has no form both read alike: it keeps double quotes,
// which orlith reads.
#pragma once

#include <string>
#include <string_view>

namespace orlith {

inline std::string toml_quoted(std::string_view value) {
    const bool literal = value.find_first_of("\\\"") != std::string_view::npos &&
                         value.find('\'') == std::string_view::npos;
    const char quote = literal ? '\'' : '"';
    std::string out;
    out.reserve(value.size() + 2);
    out += quote;
    out += value;
    out += quote;
    return out;
}

}  // namespace orlith
