// Unicode character properties and full case mapping, from generated tables,
// so results never depend on the C library's locale.
#pragma once

#include <string>
#include <string_view>

namespace orlith::runtime::unicode {

// The White_Space property from the generated tables. Trimming uses
// utf8::is_white_space, a hand-written switch over the same set that the
// unit tests check against this table.
bool is_white_space(char32_t cp);

bool is_cased(char32_t cp);           // the Cased property
bool is_case_ignorable(char32_t cp);  // the Case_Ignorable property
// Alphabetic or numeric: the Alphabetic property or the general category
// Nd, Nl or No.
bool is_alphanumeric(char32_t cp);

// Full case mapping of a whole text: one character may become several
// ("ß" upper-cases to "SS"). Lower-casing applies the final-sigma rule: a
// capital sigma that ends a word becomes "ς", elsewhere "σ". Bytes that are
// not valid UTF-8 are copied through unchanged.
std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

}  // namespace orlith::runtime::unicode
