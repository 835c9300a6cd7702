// The display of a Float wherever Orlith shows one (values, token texts):
// the shortest digit string that reads back to the same double, written
// positionally with no exponent. A whole number has no point (2.0 shows as
// "2", 1e23 as "100000000000000000000000"), negative zero shows as "-0",
// not-a-number as "NaN" and the infinities as "inf" and "-inf".
#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace orlith {

inline void append_float_text(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    // Shortest round-trip digits in scientific form, e.g. "-1.25e-07".
    char buf[32];
    const char* end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    const char* p = buf;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    std::string digits;
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    // The exponent after 'e': a sign, then digits up to `end` (not terminated).
    long exponent = 0;
    if (p != end) {
        ++p;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        std::from_chars(p, end, exponent);
        if (negative) exponent = -exponent;
    }
    // Digits before the point: the value is 0.d1d2... times 10^(exponent + 1).
    const long whole = exponent + 1;
    const long count = static_cast<long>(digits.size());
    if (whole <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-whole), '0');
        out += digits;
    } else if (whole >= count) {
        out += digits;
        out.append(static_cast<std::size_t>(whole - count), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(whole));
        out += '.';
        out.append(digits, static_cast<std::size_t>(whole), std::string::npos);
    }
}

inline std::string float_text(double value) {
    std::string out;
    append_float_text(out, value);
    return out;
}

}  // namespace orlith
