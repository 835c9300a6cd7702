#include "json/reader.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "json/json_value.h"
#include "platform/utf8.h"

namespace orlith::json {
namespace {

// A document is kept between queries (json/parsed_document.h), so a small
// container or text gives back the room it grew into: most of a document's
// values are small, and their room is memory of the heap. A block of more
// than kFitBytes comes from the system's pages, whose room the program never
// touched takes no memory, and fitting it would hold two copies at once.
constexpr std::size_t kFitBytes = 64 * 1024;

template <typename Container>
void fit(Container& c) {
    if (c.capacity() > c.size() && c.capacity() * sizeof(typename Container::value_type) <= kFitBytes)
        c.shrink_to_fit();
}

// Messages with a placeholder show the offending character between apostrophes.
std::string with_char(std::string_view prefix, char32_t c, std::string_view suffix = "'") {
    std::string m(prefix);
    m += '\'';
    utf8::append(m, c);
    m += suffix;
    return m;
}

std::string too_deep() {
    return "JSON nesting exceeds the maximum depth of " + std::to_string(JsonValue::kMaxDepth);
}

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

bool is_number_char(char32_t c) {
    return is_digit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

int hex_value(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// The decimal float syntax the number reader accepts: [sign] (digits [. [digits]] | . digits)
// [(e|E) [sign] digits]. Leading zeros and a bare trailing point are fine.
bool valid_float_syntax(std::string_view t) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < t.size() && is_digit(static_cast<unsigned char>(t[i]))) ++i;
        return i - start;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < t.size() && t[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == t.size();
}

// For a syntactically valid text the conversion reported out of range:
// decides whether the magnitude overflowed (true) or underflowed (false)
// from the decimal exponent of its first significant digit.
bool magnitude_overflows(std::string_view t) {
    // Decimal exponent of the first significant digit of the mantissa.
    std::int64_t lead = 0;
    std::int64_t fraction_pos = 0;
    bool found = false;
    bool in_fraction = false;
    std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
        if (t[i] == '.') {
            in_fraction = true;
            continue;
        }
        if (in_fraction) ++fraction_pos;
        if (!found && t[i] != '0') {
            found = true;
            lead = in_fraction ? -fraction_pos : 0;
        } else if (found && !in_fraction) {
            ++lead;
        }
    }
    std::int64_t exponent = 0;
    if (i < t.size()) {
        ++i;
        const bool negative = i < t.size() && t[i] == '-';
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        for (; i < t.size(); ++i) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (t[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    return lead + exponent > 0;
}

Result<JsonValue> parse_number(CharStream& in) {
    std::string text;
    while (is_number_char(in.peek())) text.push_back(static_cast<char>(in.next()));
    const auto failed = [&] { return err("Failed to parse number '" + text + "': invalid float literal"); };
    if (!valid_float_syntax(text)) return failed();
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') ++first;  // from_chars takes only a minus sign
    // An integer literal that fits an Int is kept exactly, one beyond Int's
    // range keeps its digits beside the float; minus zero is left to the
    // float, which keeps its sign.
    bool beyond_int = false;
    if (text.find_first_of(".eE") == std::string::npos) {
        std::int64_t integer = 0;
        const auto [end, error] = std::from_chars(first, last, integer);
        if (error == std::errc() && end == last && !(integer == 0 && text[0] == '-')) {
            return JsonValue::integer(integer);
        }
        beyond_int = error == std::errc::result_out_of_range;
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        const bool negative = text[0] == '-';
        if (magnitude_overflows(text)) {
            value =
                negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        } else {
            value = negative ? -0.0 : 0.0;
        }
    } else if (ec != std::errc() || ptr != last) {
        return failed();
    }
    if (beyond_int) {
        // As JSON writes it: without leading zeros.
        std::string digits = text[0] == '-' ? "-" : "";
        const std::size_t lead = text.find_first_not_of("-0");
        digits.append(text, lead, std::string::npos);
        return JsonValue::big_integer(value, std::move(digits));
    }
    return JsonValue::number(value);
}

// Consumes the rest of a literal whose first letter was already taken.
bool expect_word(CharStream& in, std::u32string_view rest) {
    for (char32_t want : rest) {
        if (in.next() != want) return false;
    }
    return true;
}

Result<JsonValue> parse_array(CharStream& in) {
    in.next();  // [
    skip_ws(in);
    JsonValue::Array items;
    if (in.peek() == ']') {
        in.next();
        return JsonValue::array(std::move(items));
    }
    for (;;) {
        auto item = parse_value(in);
        if (!item) return err(std::move(item).error());
        items.push_back(std::move(item).value());
        skip_ws(in);
        const char32_t c = in.next();
        if (c == ',') {
            skip_ws(in);
        } else if (c == ']') {
            fit(items);
            return JsonValue::array(std::move(items));
        } else if (c == CharStream::kEnd) {
            return err("Unterminated array");
        } else {
            return err(with_char("Expected ',' or ']' in array, found ", c));
        }
    }
}

Result<JsonValue> parse_object(CharStream& in) {
    in.next();  // {
    skip_ws(in);
    JsonValue::Object members;
    if (in.peek() == '}') {
        in.next();
        return JsonValue::object(std::move(members));
    }
    for (;;) {
        skip_ws(in);
        const char32_t c = in.peek();
        if (c == CharStream::kEnd) return err("Unterminated object");
        if (c != '"') return err(with_char("Expected string key in object, found ", c));
        auto key = parse_string(in);
        if (!key) return err(std::move(key).error());
        skip_ws(in);
        if (in.next() != ':') return err("Expected ':' after object key");
        auto value = parse_value(in);
        if (!value) return err(std::move(value).error());
        members.emplace_back(std::move(key).value(), std::move(value).value());
        skip_ws(in);
        const char32_t after = in.next();
        if (after == ',') {
            skip_ws(in);
        } else if (after == '}') {
            fit(members);
            return JsonValue::object(std::move(members));
        } else if (after == CharStream::kEnd) {
            return err("Unterminated object");
        } else {
            return err(with_char("Expected ',' or '}' in object, found ", after));
        }
    }
}

// Arrays and objects recurse through parse_value; the depth guard keeps
// hostile input from exhausting the stack.
template <typename ParseFn>
Result<JsonValue> nested(CharStream& in, ParseFn parse) {
    if (in.depth >= JsonValue::kMaxDepth) return err(too_deep());
    ++in.depth;
    auto result = parse(in);
    --in.depth;
    return result;
}

Result<bool> parse_escape(CharStream& in, std::string& out) {
    const char32_t c = in.next();
    switch (c) {
        case CharStream::kEnd:
            return err("Unterminated string escape");
        case 'b':
            out.push_back('\b');
            return true;
        case 'f':
            out.push_back('\f');
            return true;
        case 'n':
            out.push_back('\n');
            return true;
        case 'r':
            out.push_back('\r');
            return true;
        case 't':
            out.push_back('\t');
            return true;
        case 'u':
            break;
        default:
            utf8::append(out, c);
            return true;  // also " \ and /
    }
    char32_t cp = 0;
    for (int i = 0; i < 4; ++i) {
        const char32_t h = in.next();
        if (h == CharStream::kEnd) return err("Incomplete unicode escape");
        const int v = hex_value(h);
        if (v < 0) return err("Invalid hex in unicode escape");
        cp = cp * 16 + static_cast<char32_t>(v);
    }
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        // A high half directly followed by the escape of a low half is one
        // character; otherwise the half alone is U+FFFD and what follows is
        // read on its own.
        const std::string_view rest = in.rest();
        int low = 0;
        bool paired = rest.size() >= 6 && rest[0] == '\\' && rest[1] == 'u';
        for (std::size_t i = 2; paired && i < 6; ++i) {
            const int v = hex_value(static_cast<unsigned char>(rest[i]));
            paired = v >= 0;
            low = low * 16 + v;
        }
        if (paired && low >= 0xDC00 && low <= 0xDFFF) {
            in.advance(6);
            cp = 0x10000 + ((cp - 0xD800) << 10) + static_cast<char32_t>(low - 0xDC00);
        } else {
            cp = utf8::kReplacement;
        }
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
        cp = utf8::kReplacement;
    }
    utf8::append(out, cp);
    return true;
}

}  // namespace

void skip_ws(CharStream& in) {
    while (utf8::is_white_space(in.peek())) in.next();
}

Result<std::string> parse_string(CharStream& in) {
    in.next();  // opening quote
    std::string out;
    for (;;) {
        // Plain ASCII runs are copied in one go.
        const std::string_view rest = in.rest();
        std::size_t run = 0;
        while (run < rest.size()) {
            const auto b = static_cast<unsigned char>(rest[run]);
            if (b >= 0x80 || b == '"' || b == '\\') break;
            ++run;
        }
        out.append(rest.data(), run);
        in.advance(run);

        const char32_t c = in.next();
        if (c == CharStream::kEnd) return err("Unterminated string literal");
        if (c == '"') {
            fit(out);
            return out;
        }
        if (c == '\\') {
            auto escaped = parse_escape(in, out);
            if (!escaped) return err(std::move(escaped).error());
        } else {
            utf8::append(out, c);
        }
    }
}

Result<JsonValue> parse_value(CharStream& in) {
    skip_ws(in);
    const char32_t c = in.peek();
    switch (c) {
        case CharStream::kEnd:
            return err("Unexpected end of JSON input");
        case '"': {
            auto s = parse_string(in);
            if (!s) return err(std::move(s).error());
            return JsonValue::string(std::move(s).value());
        }
        case '[':
            return nested(in, parse_array);
        case '{':
            return nested(in, parse_object);
        case 't':
            in.next();
            if (!expect_word(in, U"rue")) return err("Invalid boolean literal (expected 'true')");
            return JsonValue::boolean(true);
        case 'f':
            in.next();
            if (!expect_word(in, U"alse")) return err("Invalid boolean literal (expected 'false')");
            return JsonValue::boolean(false);
        case 'n':
            in.next();
            if (!expect_word(in, U"ull")) return err("Invalid null literal");
            return JsonValue::null();
        default:
            if (c == '-' || is_digit(c)) return parse_number(in);
            return err(with_char("Unexpected character in JSON: ", c));
    }
}

}  // namespace orlith::json

namespace orlith {

Result<JsonValue> JsonValue::parse(std::string_view text) {
    json::CharStream in(text);
    auto value = json::parse_value(in);
    if (!value) return value;
    json::skip_ws(in);
    if (!in.at_end()) return err("Trailing characters after JSON value");
    return value;
}

}  // namespace orlith
