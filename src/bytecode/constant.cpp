/*
 * Equality of pool constants: same tag, then floats by their 64-bit pattern and every other kind
 * by variant value.
 */
#include <bit>

#include "bytecode/program.h"

namespace orlith {

bool Constant::operator==(const Constant& other) const {
    if (tag() != other.tag()) return false;
    if (tag() == Tag::Float) {
        return std::bit_cast<std::uint64_t>(*as_float()) == std::bit_cast<std::uint64_t>(*other.as_float());
    }
    return value == other.value;
}

}  // namespace orlith
