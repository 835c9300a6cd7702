// The image of the program "fn main() returns 1 + 2", and a reader of
// hexadecimal byte listings, shared by the image and machine tests.
#pragma once

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace orlith::test {

// Bytes from hexadecimal digits; anything else (blanks, bars) separates.
inline std::vector<std::uint8_t> hex(const char* text) {
    std::vector<std::uint8_t> out;
    std::string digits;
    for (const char* p = text; *p; ++p) {
        if (std::isxdigit(static_cast<unsigned char>(*p))) digits += *p;
    }
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// Header | String main | Function main | Int 1 | Int 2 | top-level code.
inline constexpr const char* kSampleImage =
    "4F 4C 42 43 00 01 00 00 00 00 00 01 00 00 00 04 | 02 00 00 00 04 6D 61 69 6E | 05 00 00 00 04 6D 61 69 6E "
    "00 00 00 00 00 0A 01 00 02 01 00 03 20 52 02 52 | 00 00 00 00 00 00 00 00 01 | 00 00 00 00 00 00 00 00 02 | "
    "00 00 00 0C 01 00 01 14 00 00 01 00 01 50 00 00";

}  // namespace orlith::test
