// The JSON built-ins of both engines, on the value a path found in a document
// (json/parsed_document.h keeps documents read between calls). None of them
// fails: a document that does not parse, a path that finds nothing or a value
// of another kind gives the operation's default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "json/json_value.h"

namespace orlith::json {

// "null", "bool", "number", "string", "array" or "object".
std::string_view kind_name(JsonValue::Kind kind);

// What the JSON built-ins give for the value a path found (nullptr when the
// document did not parse or the path found nothing).
// A String's own text, any other value's compact JSON text; "" by default.
std::string found_str(const JsonValue* found);
// A Number as an Int: an integer literal that fits exactly, any other
// truncated toward zero and saturated (NaN as 0); 0 by default.
std::int64_t found_int(const JsonValue* found);
// A Number; 0.0 by default.
double found_float(const JsonValue* found);
// A Bool; false by default.
bool found_bool(const JsonValue* found);
// The kind name of the value found, or "undefined".
std::string_view found_type(const JsonValue* found);

// One value written as compact JSON text (a non-finite number as null).
std::string stringify_str(std::string_view text);
std::string stringify_number(double n);
std::string stringify_int(std::int64_t n);
std::string stringify_bool(bool b);

}  // namespace orlith::json
