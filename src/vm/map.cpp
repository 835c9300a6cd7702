// Look-ups in a map: first-match search over the pair list, through a hash
// index of scalar keys once the map is large enough for scanning to cost
// more than hashing.
#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <new>

#include "common/key_hash.h"
#include "vm/scalar_equality.h"
#include "vm/value.h"

namespace orlith {
namespace {

using key_hash::kIndexFrom;
using key_hash::mix;

// Keys whose equality is fixed for their lifetime and can be hashed: not
// aggregates, whose content can change, and not NaN, which equals nothing.
bool hashable(const VmValue& key) noexcept {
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
// value, not by bit pattern. Keys of different tags may collide; the
// equality check tells them apart.
[[gnu::always_inline]] inline std::uint64_t hash_key(const VmValue& key) noexcept {
    const auto tag = static_cast<std::uint64_t>(key.tag());
    switch (key.tag()) {
        case VmTag::Int: return mix(static_cast<std::uint64_t>(key.as_int()));
        case VmTag::Float: {
            const double d = key.as_float() == 0.0 ? 0.0 : key.as_float();
            return mix(std::bit_cast<std::uint64_t>(d) ^ (tag << 56));
        }
        case VmTag::String: return std::hash<std::string_view>{}(key.as_string());
        case VmTag::Bool: return mix(static_cast<std::uint64_t>(key.as_bool()) ^ (tag << 56));
        case VmTag::Function: return mix(std::uint64_t{key.as_function()} ^ (tag << 56));
        default: return mix(tag << 56);  // Unit, Null
    }
}

// The language's equality for two hashable keys, without the aggregate
// machinery.
bool same_key(const VmValue& a, const VmValue& b) noexcept {
    return a.tag() == b.tag() && vm::detail::scalar_equal(a, b);
}

}  // namespace

void VmMap::reindex() noexcept {
    index_slots_.release();
    indexed_ = 0;
}

namespace {

// The hash bits a slot keeps beside its position: the top bits of the hash,
// where the table's own position bits (the low ones) carry no information.
[[gnu::always_inline]] inline std::uint32_t hash_tag(std::uint64_t hash, std::uint32_t tag_mask) noexcept {
    return static_cast<std::uint32_t>(hash >> 32) & tag_mask;
}

// n % d for a 32-bit n and a divisor d below 2^32 with `reciprocal` =
// 2^64 / d rounded up: two multiplications instead of a division.
[[gnu::always_inline]] inline std::uint32_t mod_by_reciprocal(std::uint32_t n, std::uint64_t reciprocal,
                                                              std::uint64_t d) noexcept {
    const std::uint64_t low = reciprocal * n;
    // The high 64 bits of the 128-bit product low * d.
    return static_cast<std::uint32_t>(((low >> 32) * d + (((low & 0xFFFFFFFFu) * d) >> 32)) >> 32);
}

// The largest prime below `size` (a power of two from 32 on): Int keys start
// probing at their value modulo it. A prime shares no factor with the
// strides programs step their keys by, where 2^k - 1 is a multiple of 7
// whenever k is a multiple of 3 (and of 3 whenever k is even).
std::uint64_t prime_below(std::uint64_t size) noexcept {
    const auto is_prime = [](std::uint64_t n) {
        for (std::uint64_t d = 3; d * d <= n; d += 2) {
            if (n % d == 0) return false;
        }
        return true;
    };
    std::uint64_t n = size - 1;
    while (!is_prime(n)) n -= 2;
    return n;
}

// Where a key's probe starts. Int keys start at their value (folded to 32
// bits) modulo the prime just below the table size, so keys that are
// close together (counters, strides) sit close together and a run over them
// stays in cache; any other key, and every key of a map whose Int keys crowd
// together that way, starts at its hash.
[[gnu::always_inline]] inline std::size_t home_slot(const VmValue& key, std::uint64_t hash, std::size_t mask,
                                                    bool spread, std::uint64_t modulus,
                                                    std::uint64_t reciprocal) noexcept {
    if (!key.is_int() || spread) return hash & mask;
    const auto value = static_cast<std::uint64_t>(key.as_int());
    if (modulus > 0xFFFFFFFFu) return static_cast<std::size_t>(value % modulus);
    const auto folded = static_cast<std::uint32_t>(value ^ (value >> 32));
    return mod_by_reciprocal(folded, reciprocal, modulus);
}

// Probes longer than this while indexing an Int key mean its keys crowd
// around a few home slots: the map starts its Int keys at their hash instead.
constexpr std::size_t kCrowdedProbe = 64;

}  // namespace

// The usual look-up: an Int key in a map whose index is current and whose
// Int keys start probing at their value. Returns the pair's position, or
// entries.size() with `empty` set to the free slot that ends the probe and
// `probes` to the number of slots passed on the way.
[[gnu::always_inline]] inline std::size_t VmMap::int_position(std::int64_t key, std::size_t& empty,
                                                              std::size_t& probes) const noexcept {
    const std::size_t n = entries.size();
    const std::size_t mask = index_slots_.size() - 1;
    const std::uint32_t tag = hash_tag(mix(static_cast<std::uint64_t>(key)), tag_mask_);
    const auto value = static_cast<std::uint64_t>(key);
    std::size_t s = modulus_ > 0xFFFFFFFFu
                        ? static_cast<std::size_t>(value % modulus_)
                        : mod_by_reciprocal(static_cast<std::uint32_t>(value ^ (value >> 32)), reciprocal_, modulus_);
    for (std::size_t passed = 0;; s = (s + 1) & mask, ++passed) {
        const std::uint32_t slot = index_slots_[s];
        if (slot == 0) {
            empty = s;
            probes = passed;
            return n;
        }
        if ((slot & tag_mask_) != tag) continue;
        const std::size_t position = (slot & ~tag_mask_) - 1;
        const VmValue& found = entries[position].key;
        if (found.is_int() && found.as_int() == key) return position;
    }
}

bool VmMap::index_entry(std::size_t position) const {
    const VmValue& key = entries[position].key;
    if (key.is_int() && !spread_ints_) {
        // An earlier pair with an equal key keeps its slot: look-ups find
        // the first match.
        std::size_t empty = 0, probes = 0;
        if (int_position(key.as_int(), empty, probes) < entries.size()) return true;
        index_slots_[empty] =
            static_cast<std::uint32_t>(position + 1) | hash_tag(mix(static_cast<std::uint64_t>(key.as_int())), tag_mask_);
        return probes <= kCrowdedProbe;
    }
    if (!hashable(key)) return true;
    const std::size_t mask = index_slots_.size() - 1;
    const std::uint64_t hash = hash_key(key);
    const std::uint32_t tag = hash_tag(hash, tag_mask_);
    std::size_t probes = 0;
    for (std::size_t s = home_slot(key, hash, mask, spread_ints_, modulus_, reciprocal_);; s = (s + 1) & mask) {
        const std::uint32_t slot = index_slots_[s];
        if (slot == 0) {
            index_slots_[s] = static_cast<std::uint32_t>(position + 1) | tag;
            return spread_ints_ || !key.is_int() || probes <= kCrowdedProbe;
        }
        // An earlier pair with an equal key keeps the slot: look-ups find
        // the first match.
        if ((slot & tag_mask_) == tag && same_key(entries[(slot & ~tag_mask_) - 1].key, key)) return true;
        ++probes;
    }
}

// Brings the index up to date with `entries`: appended pairs are added; a
// shorter list (pairs were removed) or a full table means a rebuild. The
// table is kept at most half full.
void VmMap::sync_index() const {
    const std::size_t n = entries.size();
    if (n < indexed_) indexed_ = 0;
    if (indexed_ == 0 || n * 2 > index_slots_.size()) {
        const std::size_t want = std::bit_ceil(std::max<std::size_t>(n * 2, 32));
        index_slots_.reset(want);
        indexed_ = 0;
        // Positions + 1 stay below the table size; the bits above it hold
        // hash bits (none once the table needs all 32).
        const int position_bits = std::bit_width(want);
        tag_mask_ = position_bits >= 32 ? 0 : ~((std::uint32_t{1} << position_bits) - 1);
        modulus_ = prime_below(want);
        reciprocal_ = std::numeric_limits<std::uint64_t>::max() / modulus_ + 1;
    }
    for (; indexed_ < n; ++indexed_) {
        if (!index_entry(indexed_)) {
            spread_ints_ = true;
            index_slots_.reset(index_slots_.size());
            indexed_ = std::numeric_limits<std::size_t>::max();  // the loop's step makes it 0
        }
    }
}

bool VmMap::index_ready() const noexcept {
    try {
        sync_index();
        return true;
    } catch (const std::bad_alloc&) {
        // No room for the index: forget it and scan.
        index_slots_.release();
        indexed_ = 0;
        return false;
    }
}

[[gnu::always_inline]] inline bool VmMap::int_path(const VmValue& key) const noexcept {
    return key.is_int() && indexed_ == entries.size() && indexed_ >= kIndexFrom && !spread_ints_;
}

std::size_t VmMap::position_of(const VmValue& key) const noexcept {
    if (int_path(key)) {
        std::size_t empty = 0, probes = 0;
        return int_position(key.as_int(), empty, probes);
    }
    return general_position(key);
}

std::size_t VmMap::general_position(const VmValue& key) const noexcept {
    const std::size_t n = entries.size();
    if (n >= kIndexFrom && n < std::numeric_limits<std::uint32_t>::max() && hashable(key) &&
        (indexed_ == n || index_ready())) {
        const std::size_t mask = index_slots_.size() - 1;
        const std::uint64_t hash = hash_key(key);
        const std::uint32_t tag = hash_tag(hash, tag_mask_);
        for (std::size_t s = home_slot(key, hash, mask, spread_ints_, modulus_, reciprocal_);; s = (s + 1) & mask) {
            const std::uint32_t slot = index_slots_[s];
            if (slot == 0) return n;
            if ((slot & tag_mask_) != tag) continue;
            const std::size_t position = (slot & ~tag_mask_) - 1;
            if (same_key(entries[position].key, key)) return position;
        }
    }
    // A map that shrank below the threshold drops its index: what it saw
    // may have moved by the time the map grows again.
    if (n < kIndexFrom && indexed_ != 0) {
        index_slots_.release();
        indexed_ = 0;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (entries[i].key.equals(key)) return i;
    }
    return n;
}

VmValue* VmMap::find(const VmValue& key) noexcept {
    const std::size_t i = position_of(key);
    return i < entries.size() ? &entries[i].value : nullptr;
}

const VmValue* VmMap::find(const VmValue& key) const noexcept {
    const std::size_t i = position_of(key);
    return i < entries.size() ? &entries[i].value : nullptr;
}

void VmMap::set(VmValue key, VmValue value) {
    // Pairs appended since the last look-up are indexed first, so a run of
    // insertions stays on the Int path.
    if (key.is_int() && indexed_ != entries.size() && entries.size() >= kIndexFrom &&
        entries.size() < std::numeric_limits<std::uint32_t>::max()) {
        index_ready();
    }
    if (int_path(key)) {
        // A new Int key takes the free slot its probe ended at, when the
        // table stays at most half full and the probe was not a crowded one.
        const std::size_t n = entries.size();
        std::size_t empty = 0, probes = 0;
        const std::size_t i = int_position(key.as_int(), empty, probes);
        if (i < n) {
            entries[i].value = std::move(value);
            return;
        }
        const std::uint32_t tag = hash_tag(mix(static_cast<std::uint64_t>(key.as_int())), tag_mask_);
        entries.push_back(VmMapEntry{std::move(key), std::move(value)});
        if ((n + 1) * 2 <= index_slots_.size() && probes <= kCrowdedProbe) {
            index_slots_[empty] = static_cast<std::uint32_t>(n + 1) | tag;
            indexed_ = n + 1;
        }
        return;
    }
    if (VmValue* slot = find(key)) {
        *slot = std::move(value);
        return;
    }
    entries.push_back(VmMapEntry{std::move(key), std::move(value)});
}

}  // namespace orlith
