// Unsigned decimal numbers written in names and paths (a tuple member "0",
// a JSON path index "[12]").
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace orlith {

// An optional "+" and one or more decimal digits fitting 64 bits unsigned;
// nothing for any other text.
inline std::optional<std::uint64_t> parse_unsigned_decimal(std::string_view text) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace orlith
