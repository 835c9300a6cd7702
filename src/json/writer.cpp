/*
 * Serializes a JsonValue tree to compact JSON text with no whitespace. write_json walks the tree
 * with an explicit stack of frames, each holding a container and the index of its next child. Its
 * begin step writes scalars in place and opens arrays and objects by pushing a frame, and the loop
 * closes a container once that index reaches its size. Numbers go through write_number, and
 * strings and member keys through write_string, all appending to one output string.
 */
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "json/json_value.h"

namespace orlith {
namespace {

// Tried in order: an exact value is printed with to_chars, stored digit text is copied verbatim,
// and only then is the double itself formatted.
void write_number(const JsonValue::Number& number, std::string& out) {
    char buf[512];
    std::to_chars_result r;
    if (number.exact) {
        r = std::to_chars(buf, buf + sizeof buf, *number.exact);
        out.append(buf, r.ptr);
        return;
    }
    if (number.digits) {
        out += *number.digits;
        return;
    }
    const double n = number.value;
    // JSON has no text for NaN or an infinity: null, which any reader takes.
    if (!std::isfinite(n)) {
        out += "null";
        return;
    }
    // Integral values print every digit with no point or exponent; others
    // print the shortest text that reads back to the same double, positionally.
    // The longest such text (a subnormal) is about 345 characters.
    if (n == std::trunc(n)) {
        // Below 1e15 an integral double fits int64 and prints through the integer path, so 42.0
        // gives "42"; negative zero goes to the fixed form instead so its sign survives as "-0".
        if (std::fabs(n) < 1e15 && !(n == 0 && std::signbit(n))) {
            r = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(n));
        } else {
            // Fixed with zero precision writes every digit of a large integral value, so 1e20
            // gives 100000000000000000000 and never an exponent.
            r = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::fixed, 0);
        }
    } else {
        r = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::fixed);
    }
    out.append(buf, r.ptr);
}

void write_string(std::string_view s, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t plain_start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.data() + plain_start, i - plain_start);
        plain_start = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += "\\u00";
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 0xF]);
        }
    }
    out.append(s.data() + plain_start, s.size() - plain_start);
    out.push_back('"');
}

}  // namespace

// Iterative, so that no nesting depth can exhaust the stack.
void JsonValue::write_json(std::string& out) const {
    // next is the index of the element or member to write next; a nonzero index also means a comma
    // must come first.
    struct Frame {
        const JsonValue* container;
        std::size_t next;
    };
    std::vector<Frame> stack;
    auto begin = [&](const JsonValue& v) {
        switch (v.kind()) {
            case Kind::Null:
                out += "null";
                break;
            case Kind::Bool:
                out += *v.as_bool() ? "true" : "false";
                break;
            case Kind::Number:
                write_number(*std::get_if<2>(&v.payload_), out);
                break;
            case Kind::String:
                write_string(*v.as_string(), out);
                break;
            case Kind::Array:
                out.push_back('[');
                stack.push_back({&v, 0});
                break;
            case Kind::Object:
                out.push_back('{');
                stack.push_back({&v, 0});
                break;
        }
    };
    begin(*this);
    while (!stack.empty()) {
        Frame& top = stack.back();
        // Frames are pushed only for arrays and objects, so when the container is not an array,
        // as_object can be dereferenced.
        if (const Array* items = top.container->as_array()) {
            if (top.next == items->size()) {
                out.push_back(']');
                stack.pop_back();
                continue;
            }
            if (top.next > 0) out.push_back(',');
            begin((*items)[top.next++]);  // may grow the stack: `top` is not used after
        } else {
            const Object& members = *top.container->as_object();
            if (top.next == members.size()) {
                out.push_back('}');
                stack.pop_back();
                continue;
            }
            if (top.next > 0) out.push_back(',');
            const Member& m = members[top.next++];
            write_string(m.first, out);
            out.push_back(':');
            begin(m.second);
        }
    }
}

std::string JsonValue::to_json_string() const {
    std::string out;
    write_json(out);
    return out;
}

std::ostream& operator<<(std::ostream& os, const JsonValue& value) { return os << value.to_json_string(); }

}  // namespace orlith
