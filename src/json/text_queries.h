// The JSON built-ins of both engines, on plain texts: every query parses the
// whole document again, looks the path up and converts the one value found;
// nothing is cached between calls. None of them fails: a document that does
// not parse, a path that finds nothing or a value of another kind gives the
// operation's default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "json/json_value.h"

namespace orlith::json {

// "null", "bool", "number", "string", "array" or "object".
std::string_view kind_name(JsonValue::Kind kind);

// Whether the text is one whole JSON document.
bool text_is_valid(std::string_view document);

// A String's own text, any other value's compact JSON text; "" by default.
std::string text_get_str(std::string_view document, std::string_view path);
// A Number as an Int: an integer literal that fits exactly, any other
// truncated toward zero and saturated (NaN as 0); 0 by default.
std::int64_t text_get_int(std::string_view document, std::string_view path);
// A Number; 0.0 by default.
double text_get_float(std::string_view document, std::string_view path);
// A Bool; false by default.
bool text_get_bool(std::string_view document, std::string_view path);
// The kind name of the value found, or "undefined".
std::string_view text_get_type(std::string_view document, std::string_view path);

// One value written as compact JSON text (a non-finite number as null).
std::string stringify_str(std::string_view text);
std::string stringify_number(double n);
std::string stringify_int(std::int64_t n);
std::string stringify_bool(bool b);

}  // namespace orlith::json
