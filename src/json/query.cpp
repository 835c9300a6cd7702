/*
 * Resolves dotted paths such as "a.b[0][2].c" against a JsonValue. query_path trims surrounding
 * white space, splits the path at dots and passes each non-empty segment to step_segment. That
 * function looks up the segment's key through the caller's member callback and then applies its
 * bracketed indexes. JsonValue::query uses the first-member lookup, and the typed query functions
 * convert whatever it finds.
 */
#include <cstdint>

#include "common/decimal.h"
#include "json/json_value.h"
#include "platform/utf8.h"

namespace orlith {
namespace {

// Each step decodes one UTF-8 character and moves pos past it. first marks the start of the first
// non-white character and last the end of the last one, so a text that is empty or all white space
// gives an empty view.
std::string_view trim_whitespace(std::string_view s) {
    std::size_t first = std::string_view::npos;
    std::size_t last = 0;
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t before = pos;
        if (utf8::is_white_space(utf8::decode(s, pos))) continue;
        if (first == std::string_view::npos) first = before;
        last = pos;
    }
    if (first == std::string_view::npos) return {};
    return s.substr(first, last - first);
}

// For "b[0][2]", the key "b" is looked up first, then index 0 and then index 2 of the arrays
// reached. "[1]", with no key, indexes the current value itself.
const JsonValue* step_segment(const JsonValue* current, std::string_view segment, json::MemberLookup member,
                              const void* context) {
    const std::size_t bracket = segment.find('[');
    const std::string_view key = segment.substr(0, bracket);
    if (!key.empty()) {
        current = member(context, *current, key);
        if (!current) return nullptr;
    }
    if (bracket == std::string_view::npos) return current;
    std::string_view rest = segment.substr(bracket);
    for (;;) {
        const std::size_t open = rest.find('[');
        if (open == std::string_view::npos) return current;
        const std::size_t close = rest.find(']');
        // A ']' before the next '[', as in "]x[", or an unclosed '[' ends the walk with nullptr.
        if (close == std::string_view::npos || close < open) return nullptr;
        const auto index = parse_unsigned_decimal(rest.substr(open + 1, close - open - 1));
        if (!index) return nullptr;
        const JsonValue::Array* items = current->as_array();
        // Indexing a value that is not an Array, or an index at or past its size, finds nothing.
        if (!items || *index >= items->size()) return nullptr;
        current = &(*items)[static_cast<std::size_t>(*index)];
        rest.remove_prefix(close + 1);
    }
}

// The context is unused here; the lookup takes the first member with the key.
const JsonValue* first_member(const void*, const JsonValue& object, std::string_view key) { return object.get(key); }

}  // namespace

const JsonValue* JsonValue::query(std::string_view path) const { return json::query_path(*this, path, first_member, nullptr); }

const JsonValue* json::query_path(const JsonValue& root, std::string_view path, MemberLookup member,
                                  const void* context) {
    path = trim_whitespace(path);
    const JsonValue* current = &root;
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        const std::string_view segment = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        // Empty segments, as in "a..b" or a leading dot, are skipped, so an empty or white-space
        // path returns root.
        if (segment.empty()) continue;
        current = step_segment(current, segment, member, context);
        if (!current) return nullptr;
    }
    return current;
}

std::optional<bool> JsonValue::query_bool(std::string_view path) const {
    const JsonValue* v = query(path);
    return v ? v->as_bool() : std::nullopt;
}

std::optional<double> JsonValue::query_f64(std::string_view path) const {
    const JsonValue* v = query(path);
    return v ? v->as_number() : std::nullopt;
}

std::optional<std::int64_t> JsonValue::query_i64(std::string_view path) const {
    const JsonValue* v = query(path);
    return v ? v->as_i64() : std::nullopt;
}

// A String gives its text without quotes; an Array, Object, Number, Bool or Null gives its compact
// JSON text.
std::optional<std::string> JsonValue::query_str(std::string_view path) const {
    const JsonValue* v = query(path);
    if (!v) return std::nullopt;
    if (const std::string* s = v->as_string()) return *s;
    return v->to_json_string();
}

}  // namespace orlith
