// JsonValue: the one JSON document model shared by the engines' JSON
// built-ins, the package manager's registry client and the language server.
// Objects are ordered lists of members: duplicate keys are kept and every
// lookup by key takes the first member with that key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/result.h"

namespace orlith {

class JsonValue {
public:
    // The tag order is part of the model: Null is 0 ... Object is 5.
    enum class Kind : std::uint8_t { Null = 0, Bool = 1, Number = 2, String = 3, Array = 4, Object = 5 };

    // The digits of an integer literal beyond Int's range: rare, so one
    // pointer wide (a value is 40 bytes, a kept document holds millions) and
    // copied with the value.
    class Digits {
    public:
        Digits() = default;
        explicit Digits(std::string digits) : text_(std::make_unique<const std::string>(std::move(digits))) {}
        Digits(const Digits& other) : text_(other.text_ ? std::make_unique<const std::string>(*other.text_) : nullptr) {}
        Digits& operator=(const Digits& other) {
            if (this != &other) *this = Digits(other);
            return *this;
        }
        Digits(Digits&&) noexcept = default;
        Digits& operator=(Digits&&) noexcept = default;

        const std::string* get() const { return text_.get(); }
        const std::string& operator*() const { return *text_; }
        explicit operator bool() const { return text_ != nullptr; }

    private:
        std::unique_ptr<const std::string> text_;
    };

    // A Number is a double; an integer literal that fits an Int, and an Int
    // put in by code, also keep their exact value, which the writer and the
    // integer lookups use, so a 64-bit integer survives a read and a write.
    // An integer literal beyond Int's range keeps its digits (without
    // leading zeros), which the writer gives back.
    struct Number {
        double value = 0.0;
        std::optional<std::int64_t> exact;
        Digits digits;
        friend bool operator==(const Number& a, const Number& b);
    };
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;

    // Nesting deeper than this is refused by the reader with a message
    // instead of exhausting the stack.
    static constexpr std::size_t kMaxDepth = 512;

    JsonValue() = default;  // Null
    static JsonValue null() { return JsonValue(); }
    static JsonValue boolean(bool b) { return JsonValue(std::in_place_index<1>, b); }
    static JsonValue number(double n) {
        return JsonValue(std::in_place_index<2>, Number{n, std::nullopt, {}});
    }
    static JsonValue integer(std::int64_t n) {
        return JsonValue(std::in_place_index<2>, Number{static_cast<double>(n), n, {}});
    }
    // An integer literal beyond Int's range: `value` is the double it reads
    // as, `digits` its own text as the Number keeps it.
    static JsonValue big_integer(double value, std::string digits) {
        return JsonValue(std::in_place_index<2>,
                         Number{value, std::nullopt, Digits(std::move(digits))});
    }
    static JsonValue string(std::string s) { return JsonValue(std::in_place_index<3>, std::move(s)); }
    static JsonValue array(Array items) { return JsonValue(std::in_place_index<4>, std::move(items)); }
    static JsonValue object(Object members) { return JsonValue(std::in_place_index<5>, std::move(members)); }

    // Reads one whole document; the error is one of the reader's messages.
    static Result<JsonValue> parse(std::string_view text);

    Kind kind() const { return static_cast<Kind>(payload_.index()); }
    bool is_null() const { return kind() == Kind::Null; }
    bool is_bool() const { return kind() == Kind::Bool; }
    bool is_number() const { return kind() == Kind::Number; }
    bool is_string() const { return kind() == Kind::String; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_object() const { return kind() == Kind::Object; }

    // Typed access: none (or nullptr) when the value is of another kind.
    std::optional<bool> as_bool() const;
    std::optional<double> as_number() const;
    // A Number as an Int: its exact integer when it has one, else the double
    // by `json::number_to_i64`.
    std::optional<std::int64_t> as_i64() const;
    // Whether the value is a Number that holds its exact integer.
    bool is_exact_integer() const;
    // The digits of an integer literal beyond Int's range; nullptr for any
    // other value.
    const std::string* big_integer_digits() const;
    const std::string* as_string() const { return std::get_if<3>(&payload_); }
    std::string* as_string() { return std::get_if<3>(&payload_); }
    const Array* as_array() const { return std::get_if<4>(&payload_); }
    Array* as_array() { return std::get_if<4>(&payload_); }
    const Object* as_object() const { return std::get_if<5>(&payload_); }
    Object* as_object() { return std::get_if<5>(&payload_); }

    // Member lookup on an Object (first member with the key); none otherwise.
    const JsonValue* get(std::string_view key) const;
    std::optional<std::string_view> get_str(std::string_view key) const;
    std::optional<std::int64_t> get_i64(std::string_view key) const;

    // Dotted path query: "a.b[0][2].c"; an empty path addresses the value itself.
    const JsonValue* query(std::string_view path) const;
    std::optional<bool> query_bool(std::string_view path) const;
    std::optional<double> query_f64(std::string_view path) const;
    std::optional<std::int64_t> query_i64(std::string_view path) const;
    // A String's own text; any other addressed value as its compact JSON text.
    std::optional<std::string> query_str(std::string_view path) const;

    // Appends the compact JSON text; never fails, at any depth.
    void write_json(std::string& out) const;
    std::string to_json_string() const;

    friend bool operator==(const JsonValue& a, const JsonValue& b) { return a.payload_ == b.payload_; }

private:
    using Payload = std::variant<std::monostate, bool, Number, std::string, Array, Object>;
    // Builds the payload in place (no temporary variant to move from).
    template <std::size_t I, typename Arg>
    JsonValue(std::in_place_index_t<I> index, Arg&& arg) : payload_(index, std::forward<Arg>(arg)) {}

    Payload payload_;
};

// The display form is the compact JSON text.
std::ostream& operator<<(std::ostream& os, const JsonValue& value);

namespace json {

// Builders: an Object holding the pairs in the given order, a String, a Number.
JsonValue obj(std::vector<std::pair<std::string, JsonValue>> members);
JsonValue str_val(std::string_view text);
JsonValue num_val(double n);
JsonValue int_val(std::int64_t n);

// The walk of JsonValue::query from `root`, each object's member found by
// `member(context, object, key)` (the first member with the key, or nullptr).
using MemberLookup = const JsonValue* (*)(const void* context, const JsonValue& object, std::string_view key);
const JsonValue* query_path(const JsonValue& root, std::string_view path, MemberLookup member, const void* context);

// Truncates toward zero and saturates to the signed 64-bit range; NaN gives 0.
std::int64_t number_to_i64(double n);

}  // namespace json
}  // namespace orlith
