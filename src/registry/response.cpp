/*
 * Splits a raw HTTP response into head and body and reads the status code from the status line. It
 * returns the body, or for a status of 400 or more an error text built from the status line and
 * the body.
 */
#include <cstdint>

#include "common/decimal.h"
#include "platform/utf8.h"
#include "registry/transport.h"

namespace orlith::registry {

namespace {

// The second white-space-separated word of `line`, or empty.
std::string_view second_word(std::string_view line) {
    std::size_t pos = 0;
    int word = 0;
    while (pos < line.size()) {
        while (pos < line.size()) {
            std::size_t next = pos;
            // decode moves next past one code point, and pos advances only while that code point
            // is white space.
            if (!utf8::is_white_space(utf8::decode(line, next))) break;
            pos = next;
        }
        const std::size_t start = pos;
        while (pos < line.size()) {
            std::size_t next = pos;
            if (utf8::is_white_space(utf8::decode(line, next))) break;
            pos = next;
        }
        // An empty word means the line ran out before the second word appeared.
        if (start == pos) break;
        if (++word == 2) return line.substr(start, pos - start);
    }
    return {};
}

}  // namespace

Result<std::string> check_http_response(std::string_view raw) {
    // A CRLF blank line is looked for first, and a bare LF one only when there is none.
    std::size_t head_end = raw.find("\r\n\r\n");
    if (head_end != std::string_view::npos) {
        head_end += 4;
    } else if ((head_end = raw.find("\n\n")) != std::string_view::npos) {
        head_end += 2;
    } else {
        return std::string(raw);
    }
    const std::string_view head = raw.substr(0, head_end);
    const std::string_view body = raw.substr(head_end);
    std::string_view first = head.substr(0, head.find('\n'));
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    const std::string status_line = utf8::sanitize(first);

    const auto status = parse_unsigned_decimal(second_word(status_line));
    // For "HTTP/1.1 404 Not Found" the second word is "404", which counts as a failure. A missing
    // or unreadable status is treated as success and the body is returned.
    if (status && *status <= UINT16_MAX && *status >= 400) {
        const std::string text = utf8::sanitize(body);
        const std::string_view stripped = utf8::trim(text);
        std::string detail = status_line;
        if (!stripped.empty()) detail.append(": ").append(stripped);
        return err("Registry request failed: " + utf8::escape_controls(detail));
    }
    return std::string(body);
}

}  // namespace orlith::registry
