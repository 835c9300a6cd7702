/*
 * Decodes and encodes UTF-8 one code point at a time and builds the text helpers on that decoder.
 * decode either consumes a whole well-formed sequence or returns U+FFFD and consumes one byte, so
 * the loops that call it until pos reaches the end always advance and never read past the text.
 * Counting, validating, sanitizing, escaping and trimming all walk the text that way, and escaping
 * with kept lines splits on line feeds before escaping each line.
 */
#include "platform/utf8.h"

namespace orlith::utf8 {

char32_t decode(std::string_view text, std::size_t& pos) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const unsigned char b0 = s[pos];
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t len;
    char32_t cp;
    char32_t min;
    // Leads 0xC0 and 0xC1 could only start overlong forms, and leads from 0xF5 up would exceed
    // U+10FFFF, so those fall into the else branch together with stray continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2; cp = b0 & 0x1F; min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3; cp = b0 & 0x0F; min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4; cp = b0 & 0x07; min = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // A truncated sequence consumes one byte, so the bytes after it are decoded on their own.
    if (pos + len > n) {
        ++pos;
        return kReplacement;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const unsigned char b = s[pos + i];
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // This rejects overlong forms (E0 80 80 gives 0, below 0x800), values past the range (F4 90 80
    // 80 gives 0x110000) and surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += len;
    return cp;
}

std::size_t sequence_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

void append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // For U+00E9 this gives 0xC3, then 0xA9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encode(char32_t cp) {
    std::string s;
    append(s, cp);
    return s;
}

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) decode(text, pos);
    return count;
}

bool is_valid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t before = pos;
        if (decode(text, pos) == kReplacement) {
            // A literal U+FFFD in the text is valid; an invalid byte advanced by one.
            if (pos - before != 3) return false;
        }
    }
    return true;
}

std::string sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Every invalid byte becomes its own U+FFFD: a trailing E2 82 becomes two replacements.
    for (std::size_t pos = 0; pos < text.size();) append(out, decode(text, pos));
    return out;
}

std::string escape_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t cp = decode(text, pos);
        // Invalid bytes decode to U+FFFD, not a control, so they take the else branch and are
        // copied as they were.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[cp >> 4];
            out += kHex[cp & 0xF];
        } else {
            // The original bytes are copied rather than re-encoded.
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

std::string escape_controls_keep_lines(std::string_view text, std::string_view indent) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    // Using <= lets empty text, or text ending in a line feed, still produce a final empty line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Only the carriage return of a CR LF pair is dropped; one on the last line has no line
        // feed after it and is escaped.
        if (!last && line.ends_with('\r')) line.remove_suffix(1);
        if (start > 0) {
            out += '\n';
            // Blank lines get no indent, so no trailing spaces appear.
            if (!line.empty()) out.append(indent);
        }
        out += escape_controls(line);
        if (last) break;
        start = end + 1;
    }
    return out;
}

bool is_white_space(char32_t cp) {
    // Below 0x21 only space and tab through carriage return (0x09 to 0x0D) count.
    if (cp <= 0x20) return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D);
    switch (cp) {
        case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
        case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

std::string_view trim(std::string_view text) {
    // begin starts at text.size() to mean that nothing but white space has been seen yet; end is
    // kept just past the last code point that is not white space.
    std::size_t begin = text.size();
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        if (!is_white_space(decode(text, pos))) {
            if (begin == text.size()) begin = start;
            end = pos;
        }
    }
    // Empty or all-white text gives an empty view; for "  ab " begin is 2 and end is 4, giving
    // "ab".
    if (begin == text.size()) return text.substr(0, 0);
    return text.substr(begin, end - begin);
}

}  // namespace orlith::utf8
