#include "runtime/unicode.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "platform/utf8.h"

namespace orlith::runtime::unicode {

namespace {

#include "runtime/unicode_data.inc"

template <std::size_t N>
bool in_ranges(const CodeRange (&ranges)[N], char32_t cp) {
    const auto* it = std::upper_bound(std::begin(ranges), std::end(ranges), cp,
                                      [](char32_t c, const CodeRange& r) { return c < r.first; });
    return it != std::begin(ranges) && cp <= std::prev(it)->last;
}

template <typename Entry, std::size_t N>
const Entry* find_entry(const Entry (&table)[N], char32_t cp) {
    const auto* it = std::lower_bound(std::begin(table), std::end(table), cp,
                                      [](const Entry& e, char32_t c) { return e.from < c; });
    return (it != std::end(table) && it->from == cp) ? it : nullptr;
}

// Appends the full mapping of `cp` from the two tables of one direction.
template <std::size_t NS, std::size_t NF>
void append_mapped(std::string& out, char32_t cp, const SimpleCase (&simple)[NS],
                   const FullCase (&full)[NF]) {
    if (const SimpleCase* s = find_entry(simple, cp)) {
        utf8::append(out, s->to);
        return;
    }
    if (const FullCase* f = find_entry(full, cp)) {
        for (char32_t c : f->to) {
            if (c != 0) utf8::append(out, c);
        }
        return;
    }
    utf8::append(out, cp);
}

// Decodes one character; `raw` is set when the bytes were not valid UTF-8
// (a genuine U+FFFD in the text takes three bytes and is not raw).
char32_t next_char(std::string_view text, std::size_t& pos, bool& raw) {
    const std::size_t start = pos;
    const char32_t cp = utf8::decode(text, pos);
    raw = cp == utf8::kReplacement && pos - start != 3;
    return cp;
}

char32_t char_before(std::string_view text, std::size_t& end) {
    // Step back to the start of the character that ends at `end`.
    std::size_t start = end - 1;
    for (int i = 0; i < 3 && start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80; ++i) {
        --start;
    }
    std::size_t pos = start;
    char32_t cp = utf8::decode(text, pos);
    if (pos != end) {  // not one well-formed character: treat the last byte alone
        start = end - 1;
        cp = utf8::kReplacement;
    }
    end = start;
    return cp;
}

// Final_Sigma: a cased letter (skipping case-ignorables) comes before the
// sigma at [pos, after), and no cased letter (skipping case-ignorables) follows.
bool is_final_sigma(std::string_view text, std::size_t pos, std::size_t after) {
    bool cased_before = false;
    for (std::size_t end = pos; end > 0;) {
        const char32_t c = char_before(text, end);
        if (is_case_ignorable(c)) continue;
        cased_before = is_cased(c);
        break;
    }
    if (!cased_before) return false;
    for (std::size_t p = after; p < text.size();) {
        const char32_t c = utf8::decode(text, p);
        if (is_case_ignorable(c)) continue;
        return !is_cased(c);
    }
    return true;
}

// Walks the text: ASCII letters from `first` to `last` flip case directly,
// invalid bytes are copied, every other character goes to `map` with its
// byte range.
template <typename Map>
std::string map_case(std::string_view text, char first, char last, Map map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char b = text[pos];
        if (static_cast<unsigned char>(b) < 0x80) {
            out.push_back(b >= first && b <= last ? static_cast<char>(b ^ 0x20) : b);
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        bool raw = false;
        const char32_t cp = next_char(text, pos, raw);
        if (raw) {
            out.append(text.substr(start, pos - start));
        } else {
            map(out, cp, start, pos);
        }
    }
    return out;
}

}  // namespace

CaseTables case_tables() {
    return {kUpperSimple, kUpperFull, kLowerSimple, kLowerFull, kCased, kCaseIgnorable};
}

bool is_white_space(char32_t cp) { return in_ranges(kWhiteSpace, cp); }
bool is_cased(char32_t cp) { return in_ranges(kCased, cp); }
bool is_alphanumeric(char32_t cp) { return in_ranges(kAlphanumeric, cp); }
bool is_case_ignorable(char32_t cp) { return in_ranges(kCaseIgnorable, cp); }

std::string to_upper(std::string_view text) {
    return map_case(text, 'a', 'z', [](std::string& out, char32_t cp, std::size_t, std::size_t) {
        append_mapped(out, cp, kUpperSimple, kUpperFull);
    });
}

std::string to_lower(std::string_view text) {
    constexpr char32_t kCapitalSigma = 0x03A3;
    constexpr char32_t kFinalSigma = 0x03C2;
    return map_case(text, 'A', 'Z', [text](std::string& out, char32_t cp, std::size_t start, std::size_t end) {
        if (cp == kCapitalSigma && is_final_sigma(text, start, end)) {
            utf8::append(out, kFinalSigma);
        } else {
            append_mapped(out, cp, kLowerSimple, kLowerFull);
        }
    });
}

}  // namespace orlith::runtime::unicode
