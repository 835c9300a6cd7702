// Unicode character properties and full case mapping, from generated tables,
// so results never depend on the C library's locale.
#pragma once

#include <span>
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

struct SimpleCase {
    char32_t from;
    char32_t to;
};
struct FullCase {
    char32_t from;
    char32_t to[3];  // unused slots are 0
};
struct CodeRange {
    char32_t first;
    char32_t last;
};

// The tables behind the case mapping, each sorted by its first code point:
// the native back end writes copies of them into the C runtime.
struct CaseTables {
    std::span<const SimpleCase> upper_simple;
    std::span<const FullCase> upper_full;
    std::span<const SimpleCase> lower_simple;
    std::span<const FullCase> lower_full;
    std::span<const CodeRange> cased;
    std::span<const CodeRange> case_ignorable;
};
CaseTables case_tables();

}  // namespace orlith::runtime::unicode
