/*
 * Finds the first malformed UTF-8 sequence in a text and describes it, or returns nullopt when all
 * of it is well-formed. The scan reads one lead byte at a time and gets the sequence width from
 * it. It checks the second byte against the narrower range that some leads require, then checks
 * the remaining bytes as plain continuation bytes.
 */
#include "platform/utf8.h"

#include <cstdint>

namespace orlith::utf8 {
namespace {

bool is_continuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// Width of the sequence that `lead` starts, 0 for a byte that starts none.
int sequence_width(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms, and leads
    // from 0xF5 up would encode past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The allowed range of the second byte, which excludes overlong forms,
// surrogates and code points past U+10FFFF.
bool second_byte_ok(std::uint8_t lead, std::uint8_t second) {
    switch (lead) {
        // For example, E0 80 would start an overlong three-byte form, and ED A0 would start the
        // surrogate U+D800.
        case 0xE0: return second >= 0xA0 && second <= 0xBF;
        case 0xED: return second >= 0x80 && second <= 0x9F;
        case 0xF0: return second >= 0x90 && second <= 0xBF;
        case 0xF4: return second >= 0x80 && second <= 0x8F;
        default: return is_continuation(second);
    }
}

std::string invalid(std::size_t len, std::size_t index) {
    return "invalid utf-8 sequence of " + std::to_string(len) + " bytes from index " + std::to_string(index);
}

std::string incomplete(std::size_t index) {
    return "incomplete utf-8 byte sequence from index " + std::to_string(index);
}

}  // namespace

std::optional<std::string> fault(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        const int width = sequence_width(lead);
        if (width == 1) {
            ++i;
            continue;
        }
        // A stray continuation byte, or a lead such as 0xC0, is reported as an invalid sequence
        // one byte long.
        if (width == 0) return invalid(1, i);
        if (i + 1 >= n) return incomplete(i);
        // A bad second byte reports length 1, so only the lead byte is blamed.
        if (!second_byte_ok(lead, static_cast<std::uint8_t>(text[i + 1]))) return invalid(1, i);
        for (int k = 2; k < width; ++k) {
            if (i + k >= n) return incomplete(i);
            // k is the count of good bytes before the bad one: E2 82 41 fails at k = 2 and reads
            // "sequence of 2 bytes".
            if (!is_continuation(static_cast<std::uint8_t>(text[i + k]))) return invalid(k, i);
        }
        i += width;
    }
    return std::nullopt;
}

}  // namespace orlith::utf8
