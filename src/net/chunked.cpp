/*
 * Reads hexadecimal chunk-size lines and walks a chunked body one size line at a time, appending
 * each chunk's bytes to the output until a stop condition is met.
 */
#include "net/chunked.h"

#include <limits>

#include "platform/utf8.h"

namespace orlith::net {

std::optional<std::uint64_t> parse_chunk_size(std::string_view line) {
    // Extensions are cut before trimming, so "1a ; name=x" becomes "1a" and reads as 0x1a = 26.
    line = utf8::trim(line.substr(0, line.find(';')));
    if (!line.empty() && line.front() == '+') line.remove_prefix(1);
    if (line.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : line) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        // A left shift by four would drop high bits once the value exceeds max >> 4, so a
        // seventeenth significant hex digit fails here.
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) return std::nullopt;
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return value;
}

std::string decode_chunked(std::string_view body) {
    std::string out;
    std::string_view rest = body;
    while (!rest.empty()) {
        const std::size_t eol = rest.find("\r\n");
        if (eol == std::string_view::npos) break;
        const auto size = parse_chunk_size(rest.substr(0, eol));
        if (!size || *size == 0) break;
        rest.remove_prefix(eol + 2);
        // Sizes are compared against what is left, never added to, so a size
        // near 2^64 cannot wrap around.
        if (rest.size() < *size) {
            out.append(rest);
            break;
        }
        const auto n = static_cast<std::size_t>(*size);
        out.append(rest.substr(0, n));
        // Fewer than two bytes after the data leaves no room for the chunk's line end, so decoding
        // stops with the data already kept.
        if (rest.size() - n < 2) break;
        rest.remove_prefix(n + 2);
    }
    return out;
}

}  // namespace orlith::net
