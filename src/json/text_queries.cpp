/*
 * Maps a value found by a path, or nullptr, to the plain result each JSON built-in returns, and
 * writes single values as JSON text. Each found_* function turns nullptr into its default before
 * asking the value's own typed accessor, whose empty optional also falls back to that default. The
 * stringify_* functions wrap their argument in a JsonValue and serialize it through
 * to_json_string.
 */
#include "json/text_queries.h"

namespace orlith::json {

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
    // Reached only if kind holds a value outside the listed enumerators, since every case above
    // returns.
    return "undefined";
}

std::string found_str(const JsonValue* found) {
    if (found == nullptr) return {};
    if (const std::string* s = found->as_string()) return *s;
    return found->to_json_string();
}

std::int64_t found_int(const JsonValue* found) { return found ? found->as_i64().value_or(0) : 0; }

double found_float(const JsonValue* found) { return found ? found->as_number().value_or(0.0) : 0.0; }

bool found_bool(const JsonValue* found) { return found ? found->as_bool().value_or(false) : false; }

std::string_view found_type(const JsonValue* found) { return found ? kind_name(found->kind()) : "undefined"; }

std::string stringify_str(std::string_view text) { return str_val(text).to_json_string(); }

std::string stringify_number(double n) { return num_val(n).to_json_string(); }

std::string stringify_int(std::int64_t n) { return int_val(n).to_json_string(); }

std::string stringify_bool(bool b) { return JsonValue::boolean(b).to_json_string(); }

}  // namespace orlith::json
