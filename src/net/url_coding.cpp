#include "net/url_coding.h"

#include <optional>

#include "platform/utf8.h"

namespace orlith::net {

namespace {

bool is_unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte of the two characters after a "%": two hexadecimal digits, or a
// "+" sign and one digit (a signed form that number parsers accept).
std::optional<unsigned char> escaped_byte(char first, char second) {
    const int low = hex_value(second);
    if (low < 0) return std::nullopt;
    if (first == '+') return static_cast<unsigned char>(low);
    const int high = hex_value(first);
    if (high < 0) return std::nullopt;
    return static_cast<unsigned char>(high * 16 + low);
}

}  // namespace

std::string url_encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (is_unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

namespace {

// The shared decoding loop. A query-string decode turns "+" into a space and
// reads "%+X" as the byte X; a path decode does neither and leaves "%00" as
// written, so no NUL reaches a path.
std::string decode(std::string_view text, bool query_form) {
    std::string bytes;
    bytes.reserve(text.size());
    std::size_t p = 0;
    while (p < text.size()) {
        const char c = text[p];
        if (c == '+' && query_form) {
            bytes.push_back(' ');
            ++p;
            continue;
        }
        if (c == '%' && p + 2 < text.size() && (query_form || text[p + 1] != '+')) {
            const auto b = escaped_byte(text[p + 1], text[p + 2]);
            if (b && (query_form || *b != 0)) {
                bytes.push_back(static_cast<char>(*b));
                p += 3;
                continue;
            }
        }
        bytes.push_back(c);
        ++p;
    }
    return utf8::sanitize(bytes);
}

}  // namespace

std::string url_decode(std::string_view text) { return decode(text, true); }

std::string percent_decode_path(std::string_view text) { return decode(text, false); }

}  // namespace orlith::net
