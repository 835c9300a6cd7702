// The machine's map: the shared ordered table (common/ordered_table.h) over
// VmValue keys.
#include <bit>

#include "common/key_hash.h"
#include "runtime/text_hash.h"
#include "vm/scalar_equality.h"
#include "vm/value.h"

namespace orlith {

using key_hash::mix;

// Keys whose equality is fixed for their lifetime and can be hashed: not
// aggregates, whose content can change, and not NaN, which equals nothing.
bool VmMapKeys::hashable(const VmValue& key) noexcept {
    switch (key.tag()) {
        case VmTag::Struct:
        case VmTag::Array:
        case VmTag::Tuple:
        case VmTag::Map: return false;
        case VmTag::Float: return key.as_float() == key.as_float();
        default: return true;
    }
}

// Equal keys hash alike: 0.0 and -0.0 are equal, so a Float hashes by
// value, not by bit pattern; texts hash under the process's secret key
// (runtime/text_hash.h). Keys of different tags may collide; the equality
// check tells them apart.
std::uint64_t VmMapKeys::hash(const VmValue& key) noexcept {
    const auto tag = static_cast<std::uint64_t>(key.tag());
    switch (key.tag()) {
        case VmTag::Int: return mix(static_cast<std::uint64_t>(key.as_int()));
        case VmTag::Float: {
            const double d = key.as_float() == 0.0 ? 0.0 : key.as_float();
            return mix(std::bit_cast<std::uint64_t>(d) ^ (tag << 56));
        }
        case VmTag::String: return runtime::hash_text(key.as_string());
        case VmTag::Bool: return mix(static_cast<std::uint64_t>(key.as_bool()) ^ (tag << 56));
        case VmTag::Function: return mix(std::uint64_t{key.as_function()} ^ (tag << 56));
        default: return mix(tag << 56);  // Unit, Null
    }
}

// The language's equality for two hashable keys, without the aggregate
// machinery.
bool VmMapKeys::same(const VmValue& a, const VmValue& b) noexcept {
    return a.tag() == b.tag() && vm::detail::scalar_equal(a, b);
}

VmValue* VmMap::find(const VmValue& key) noexcept { return table_.find(key); }

const VmValue* VmMap::find(const VmValue& key) const noexcept { return table_.find(key); }

void VmMap::set(VmValue key, VmValue value) { table_.set(std::move(key), std::move(value)); }

std::optional<VmValue> VmMap::remove(const VmValue& key) { return table_.remove(key); }

}  // namespace orlith
