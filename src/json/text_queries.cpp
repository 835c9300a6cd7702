#include "json/text_queries.h"

#include <optional>
#include <utility>

namespace orlith::json {
namespace {

// Parses the document and applies `convert` to the value at the path; none
// when the document does not parse or the path finds nothing.
template <typename Convert>
auto query_text(std::string_view document, std::string_view path, Convert convert)
    -> decltype(convert(std::declval<const JsonValue&>())) {
    const auto parsed = JsonValue::parse(document);
    if (!parsed) return std::nullopt;
    const JsonValue* found = parsed.value().query(path);
    if (!found) return std::nullopt;
    return convert(*found);
}

}  // namespace

std::string_view kind_name(JsonValue::Kind kind) {
    switch (kind) {
        case JsonValue::Kind::Null:
            return "null";
        case JsonValue::Kind::Bool:
            return "bool";
        case JsonValue::Kind::Number:
            return "number";
        case JsonValue::Kind::String:
            return "string";
        case JsonValue::Kind::Array:
            return "array";
        case JsonValue::Kind::Object:
            return "object";
    }
    return "undefined";
}

bool text_is_valid(std::string_view document) { return JsonValue::parse(document).ok(); }

std::string text_get_str(std::string_view document, std::string_view path) {
    return query_text(document, path,
                      [](const JsonValue& v) -> std::optional<std::string> {
                          if (const std::string* s = v.as_string()) return *s;
                          return v.to_json_string();
                      })
        .value_or(std::string());
}

std::int64_t text_get_int(std::string_view document, std::string_view path) {
    return query_text(document, path,
                      [](const JsonValue& v) { return v.as_i64(); })
        .value_or(0);
}

double text_get_float(std::string_view document, std::string_view path) {
    return query_text(document, path, [](const JsonValue& v) { return v.as_number(); }).value_or(0.0);
}

bool text_get_bool(std::string_view document, std::string_view path) {
    return query_text(document, path, [](const JsonValue& v) { return v.as_bool(); }).value_or(false);
}

std::string_view text_get_type(std::string_view document, std::string_view path) {
    return query_text(
               document, path,
               [](const JsonValue& v) -> std::optional<std::string_view> { return kind_name(v.kind()); })
        .value_or("undefined");
}

std::string stringify_str(std::string_view text) { return str_val(text).to_json_string(); }

std::string stringify_number(double n) { return num_val(n).to_json_string(); }

std::string stringify_int(std::int64_t n) { return int_val(n).to_json_string(); }

std::string stringify_bool(bool b) { return JsonValue::boolean(b).to_json_string(); }

}  // namespace orlith::json
