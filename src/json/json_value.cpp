#include "json/json_value.h"

#include <cmath>
#include <limits>

namespace orlith {

std::optional<bool> JsonValue::as_bool() const {
    if (const bool* b = std::get_if<1>(&payload_)) return *b;
    return std::nullopt;
}

std::optional<double> JsonValue::as_number() const {
    if (const Number* n = std::get_if<2>(&payload_)) return n->value;
    return std::nullopt;
}

bool JsonValue::is_exact_integer() const {
    const Number* n = std::get_if<2>(&payload_);
    return n && n->exact;
}

const std::string* JsonValue::big_integer_digits() const {
    const Number* n = std::get_if<2>(&payload_);
    return n ? n->digits.get() : nullptr;
}

std::optional<std::int64_t> JsonValue::as_i64() const {
    const Number* n = std::get_if<2>(&payload_);
    if (!n) return std::nullopt;
    if (n->exact) return *n->exact;
    return json::number_to_i64(n->value);
}

// Equal when they stand for the same number: an exact integer equals a
// double only when the double is that very integer, and the digits of a
// literal beyond Int equal a double only when they are its every digit.
bool operator==(const JsonValue::Number& a, const JsonValue::Number& b) {
    if (a.digits || b.digits) {
        const std::string& digits = a.digits ? *a.digits : *b.digits;
        const JsonValue::Number& other = a.digits ? b : a;
        if (other.digits) return *other.digits == digits;
        // Digits beyond Int are no Int; an integral double is written with all its digits.
        return !other.exact && JsonValue::number(other.value).to_json_string() == digits;
    }
    if (a.exact && b.exact) return *a.exact == *b.exact;
    if (!a.exact && !b.exact) return a.value == b.value;
    const std::int64_t exact = a.exact ? *a.exact : *b.exact;
    const double other = a.exact ? b.value : a.value;
    constexpr double kTwo63 = 9223372036854775808.0;
    return other == std::trunc(other) && other >= -kTwo63 && other < kTwo63 &&
           static_cast<std::int64_t>(other) == exact;
}

const JsonValue* JsonValue::get(std::string_view key) const {
    const Object* members = as_object();
    if (!members) return nullptr;
    for (const auto& [k, v] : *members) {
        if (k == key) return &v;
    }
    return nullptr;
}

std::optional<std::string_view> JsonValue::get_str(std::string_view key) const {
    const JsonValue* v = get(key);
    if (!v) return std::nullopt;
    if (const std::string* s = v->as_string()) return std::string_view(*s);
    return std::nullopt;
}

std::optional<std::int64_t> JsonValue::get_i64(std::string_view key) const {
    const JsonValue* v = get(key);
    if (!v) return std::nullopt;
    return v->as_i64();
}

namespace json {

JsonValue obj(std::vector<std::pair<std::string, JsonValue>> members) {
    return JsonValue::object(std::move(members));
}

JsonValue str_val(std::string_view text) { return JsonValue::string(std::string(text)); }

JsonValue num_val(double n) { return JsonValue::number(n); }

JsonValue int_val(std::int64_t n) { return JsonValue::integer(n); }

std::int64_t number_to_i64(double n) {
    if (std::isnan(n)) return 0;
    // 2^63 is exactly representable; anything at or above it saturates.
    constexpr double kTwo63 = 9223372036854775808.0;
    if (n >= kTwo63) return std::numeric_limits<std::int64_t>::max();
    if (n < -kTwo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(n);  // truncates toward zero
}

}  // namespace json
}  // namespace orlith
