// The map of both engines: pairs in insertion order with a hash index over
// them, where removing a pair costs O(1) on average and keeps the order of
// the others.
//
// The pairs sit in one array in the order they were added. Removing a pair
// leaves a hole in its place (its key and value are dropped at once, the
// hole is marked in a bit set) instead of moving the later pairs down; once
// holes make up more than half of the array, the live pairs are moved
// together in one pass and the index is rebuilt, so removals cost O(1)
// amortised. Every walk over the pairs skips the holes.
//
// The index is open addressing with linear probing: each slot holds a pair's
// position + 1 in its low bits, or 0 when empty, or the tombstone of a
// removed pair (probes pass over it); the bits above the widest position
// hold the top bits of the key's hash, so most probes that miss never touch
// the pairs. Small maps keep no index: scanning a few pairs is as quick as
// hashing. Keys whose equality can change (aggregates) or that equal nothing
// (NaN) are not indexed and are found by scanning, first match first.
//
// The engine gives the value type and its key rules through `Keys`:
//   using Value;
//   static bool is_int(const Value&); static std::int64_t as_int(const Value&);
//   static bool hashable(const Value&);          fixed equality, not NaN
//   static std::uint64_t hash(const Value&);     equal keys hash alike
//   static bool same(const Value&, const Value&);  equality of hashable keys
//   static bool equal(const Value&, const Value&); the language's equality
// `Entry` has the members `key` and `value`; `List` is a vector of entries.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "common/key_hash.h"
#include "common/slot_table.h"

namespace orlith::ordered_table {

namespace detail {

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
inline std::uint64_t prime_below(std::uint64_t size) noexcept {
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

// Where an Int key's probe starts when Int keys start at their value.
[[gnu::always_inline]] inline std::size_t int_home(std::int64_t key, std::uint64_t modulus,
                                                   std::uint64_t reciprocal) noexcept {
    const auto value = static_cast<std::uint64_t>(key);
    if (modulus > 0xFFFFFFFFu) return static_cast<std::size_t>(value % modulus);
    return mod_by_reciprocal(static_cast<std::uint32_t>(value ^ (value >> 32)), reciprocal, modulus);
}

// Probes longer than this while indexing an Int key mean its keys crowd
// around a few home slots: the map starts its Int keys at their hash instead.
inline constexpr std::size_t kCrowdedProbe = 64;

// Holes make up more than half of the pairs from this many pairs on: below
// it a map simply moves its pairs together at every such point.
inline constexpr std::size_t kCompactFrom = 8;

}  // namespace detail

template <class Keys, class Entry, class List>
class Table {
public:
    using Value = typename Keys::Value;

    Table() noexcept = default;
    // `entries` hold distinct keys (an equal later key would be found only
    // by scanning).
    explicit Table(List entries) noexcept : entries_(std::move(entries)) {}
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Live pairs.
    std::size_t size() const noexcept { return entries_.size() - holes_; }
    bool empty() const noexcept { return size() == 0; }
    void reserve(std::size_t n) { entries_.reserve(n); }

    // Walks the live pairs in order.
    class Iterator {
    public:
        Iterator(const Table* table, std::size_t at) noexcept : table_(table), at_(at) { skip(); }
        const Entry& operator*() const noexcept { return table_->entries_[at_]; }
        const Entry* operator->() const noexcept { return &table_->entries_[at_]; }
        Iterator& operator++() noexcept {
            ++at_;
            skip();
            return *this;
        }
        bool operator==(const Iterator& other) const noexcept { return at_ == other.at_; }
        bool operator!=(const Iterator& other) const noexcept { return at_ != other.at_; }

    private:
        void skip() noexcept {
            if (table_->holes_ == 0) return;
            while (at_ < table_->entries_.size() && table_->hole(at_)) ++at_;
        }
        const Table* table_;
        std::size_t at_;
    };
    Iterator begin() const noexcept { return Iterator(this, 0); }
    Iterator end() const noexcept { return Iterator(this, entries_.size()); }

    // The value of the pair whose key equals `key`, or null.
    Value* find(const Value& key) noexcept {
        const std::size_t i = position_of(key);
        return i < entries_.size() ? &entries_[i].value : nullptr;
    }
    const Value* find(const Value& key) const noexcept {
        const std::size_t i = position_of(key);
        return i < entries_.size() ? &entries_[i].value : nullptr;
    }

    // Replaces the value of the pair whose key equals `key`, or appends the pair.
    void set(Value key, Value value) {
        // Pairs appended since the last look-up are indexed first, so a run
        // of insertions stays on the Int path.
        const std::size_t n = entries_.size();
        if (Keys::is_int(key) && indexed_ != n && n >= key_hash::kIndexFrom && n < kMaxIndexed) index_ready();
        if (int_path(key)) {
            // A new Int key takes the free slot its probe ended at, when the
            // table stays at most half full and the probe was not a crowded one.
            std::size_t empty = 0, probes = 0;
            const std::size_t i = int_position(Keys::as_int(key), empty, probes);
            if (i < n) {
                entries_[i].value = std::move(value);
                return;
            }
            const std::uint32_t tag = detail::hash_tag(key_hash::mix(static_cast<std::uint64_t>(Keys::as_int(key))), tag_mask_);
            entries_.push_back(Entry{std::move(key), std::move(value)});
            if ((n + 1) * 2 <= slots_.size() && probes <= detail::kCrowdedProbe) {
                slots_[empty] = static_cast<std::uint32_t>(n + 1) | tag;
                indexed_ = n + 1;
            }
            return;
        }
        if (Value* slot = find(key)) {
            *slot = std::move(value);
            return;
        }
        entries_.push_back(Entry{std::move(key), std::move(value)});
    }

    // Removes the pair whose key equals `key` and gives its value; none (and
    // no change) when there is no such pair.
    std::optional<Value> remove(const Value& key) {
        const std::size_t i = position_of(key);
        if (i >= entries_.size()) return std::nullopt;
        const bool last = i + 1 == entries_.size();
        if (!last) mark_hole(i);  // first: it alone can fail
        Value removed = std::move(entries_[i].value);
        if (i < indexed_) unindex(i);
        if (last) {
            // The last pair simply goes.
            entries_.pop_back();
            indexed_ = std::min(indexed_, entries_.size());
        } else {
            entries_[i].value = Value();
            entries_[i].key = Value();
        }
        if (holes_ != 0 && (holes_ * 2 > entries_.size() || entries_.size() < detail::kCompactFrom)) compact();
        return removed;
    }

    void clear() noexcept {
        List old;
        old.swap(entries_);
        dead_.clear();
        holes_ = 0;
        slots_.release();
        indexed_ = 0;
    }

    // Forgets the index; the next look-up rebuilds it from the pairs.
    void reindex() noexcept {
        slots_.release();
        indexed_ = 0;
    }

private:
    // Positions + 1 and the tombstone fit a slot below this many pairs;
    // larger maps scan.
    static constexpr std::size_t kMaxIndexed = std::numeric_limits<std::uint32_t>::max() - 1;

    // Pairs appended after the last hole was made may lie beyond the bits.
    bool hole(std::size_t i) const noexcept {
        return (i >> 6) < dead_.size() && ((dead_[i >> 6] >> (i & 63)) & 1u) != 0;
    }
    void mark_hole(std::size_t i) {
        if (dead_.size() <= (i >> 6)) dead_.resize((entries_.size() + 63) >> 6, 0);
        dead_[i >> 6] |= std::uint64_t{1} << (i & 63);
        ++holes_;
    }
    // The slot value of a removed pair: all position bits set, no hash bits.
    std::uint32_t tombstone() const noexcept { return ~tag_mask_; }

    // Moves the live pairs together, keeping their order, and drops the index.
    void compact() noexcept {
        std::size_t to = 0;
        for (std::size_t from = 0; from < entries_.size(); ++from) {
            if (hole(from)) continue;
            if (to != from) entries_[to] = std::move(entries_[from]);
            ++to;
        }
        while (entries_.size() > to) entries_.pop_back();
        dead_.clear();
        holes_ = 0;
        if (to < key_hash::kIndexFrom) {
            slots_.release();
        }
        indexed_ = 0;
    }

    // Turns the index slot of the pair at `position` into a tombstone.
    void unindex(std::size_t position) noexcept {
        const Value& key = entries_[position].key;
        if (slots_.size() == 0 || !Keys::hashable(key)) return;
        const std::size_t mask = slots_.size() - 1;
        const std::uint32_t wanted = static_cast<std::uint32_t>(position + 1);
        for (std::size_t s = home_slot(key, mask);; s = (s + 1) & mask) {
            const std::uint32_t slot = slots_[s];
            if (slot == 0) return;  // an equal earlier pair holds the key's slot
            if (slot != tombstone() && (slot & ~tag_mask_) == wanted) {
                slots_[s] = tombstone();
                return;
            }
        }
    }

    // Where a key's probe starts. Int keys start at their value (folded to
    // 32 bits) modulo the prime just below the table size, so keys that are
    // close together (counters, strides) sit close together and a run over
    // them stays in cache; any other key, and every key of a map whose Int
    // keys crowd together that way, starts at its hash.
    [[gnu::always_inline]] std::size_t home_slot(const Value& key, std::size_t mask) const noexcept {
        if (!Keys::is_int(key) || spread_ints_) return Keys::hash(key) & mask;
        return detail::int_home(Keys::as_int(key), modulus_, reciprocal_);
    }

    [[gnu::always_inline]] bool int_path(const Value& key) const noexcept {
        return Keys::is_int(key) && indexed_ == entries_.size() && indexed_ >= key_hash::kIndexFrom && !spread_ints_;
    }

    // The usual look-up: an Int key in a map whose index is current and
    // whose Int keys start probing at their value. Returns the pair's
    // position, or entries_.size() with `empty` set to the free slot that
    // ends the probe and `probes` to the number of slots passed on the way.
    [[gnu::always_inline]] std::size_t int_position(std::int64_t key, std::size_t& empty,
                                                    std::size_t& probes) const noexcept {
        const std::size_t n = entries_.size();
        const std::size_t mask = slots_.size() - 1;
        const std::uint32_t tag = detail::hash_tag(key_hash::mix(static_cast<std::uint64_t>(key)), tag_mask_);
        std::size_t s = detail::int_home(key, modulus_, reciprocal_);
        for (std::size_t passed = 0;; s = (s + 1) & mask, ++passed) {
            const std::uint32_t slot = slots_[s];
            if (slot == 0) {
                empty = s;
                probes = passed;
                return n;
            }
            if ((slot & tag_mask_) != tag || slot == tombstone()) continue;
            const std::size_t position = (slot & ~tag_mask_) - 1;
            const Value& found = entries_[position].key;
            if (Keys::is_int(found) && Keys::as_int(found) == key) return position;
        }
    }

    // Indexes one pair; false when its Int key probed too far from home.
    bool index_entry(std::size_t position) const {
        if (holes_ != 0 && hole(position)) return true;
        const Value& key = entries_[position].key;
        if (Keys::is_int(key) && !spread_ints_) {
            // An earlier pair with an equal key keeps its slot: look-ups find
            // the first match.
            std::size_t empty = 0, probes = 0;
            if (int_position(Keys::as_int(key), empty, probes) < entries_.size()) return true;
            slots_[empty] = static_cast<std::uint32_t>(position + 1) |
                            detail::hash_tag(key_hash::mix(static_cast<std::uint64_t>(Keys::as_int(key))), tag_mask_);
            return probes <= detail::kCrowdedProbe;
        }
        if (!Keys::hashable(key)) return true;
        const std::size_t mask = slots_.size() - 1;
        const std::uint32_t tag = detail::hash_tag(Keys::hash(key), tag_mask_);
        std::size_t probes = 0;
        for (std::size_t s = home_slot(key, mask);; s = (s + 1) & mask) {
            const std::uint32_t slot = slots_[s];
            if (slot == 0) {
                slots_[s] = static_cast<std::uint32_t>(position + 1) | tag;
                return spread_ints_ || !Keys::is_int(key) || probes <= detail::kCrowdedProbe;
            }
            if ((slot & tag_mask_) == tag && slot != tombstone() &&
                Keys::same(entries_[(slot & ~tag_mask_) - 1].key, key)) {
                return true;
            }
            ++probes;
        }
    }

    // Brings the index up to date with the pairs: appended pairs are added;
    // a table that would be more than half full is rebuilt larger (holes
    // count, so tombstones never fill it).
    void sync_index() const {
        const std::size_t n = entries_.size();
        if (n < indexed_) indexed_ = 0;
        if (indexed_ == 0 || n * 2 > slots_.size()) {
            const std::size_t want = std::bit_ceil(std::max<std::size_t>(n * 2, 32));
            slots_.reset(want);
            indexed_ = 0;
            // Positions + 1 stay below the table size; the bits above it hold
            // hash bits (none once the table needs all 32).
            const int position_bits = std::bit_width(want);
            tag_mask_ = position_bits >= 32 ? 0 : ~((std::uint32_t{1} << position_bits) - 1);
            modulus_ = detail::prime_below(want);
            reciprocal_ = std::numeric_limits<std::uint64_t>::max() / modulus_ + 1;
        }
        for (; indexed_ < n; ++indexed_) {
            if (!index_entry(indexed_)) {
                spread_ints_ = true;
                slots_.reset(slots_.size());
                indexed_ = std::numeric_limits<std::size_t>::max();  // the loop's step makes it 0
            }
        }
    }

    // Syncs the index; false when there is no memory for it.
    bool index_ready() const noexcept {
        try {
            sync_index();
            return true;
        } catch (const std::bad_alloc&) {
            // No room for the index: forget it and scan.
            slots_.release();
            indexed_ = 0;
            return false;
        }
    }

    // Position of the first live pair whose key equals `key`, or entries_.size().
    std::size_t position_of(const Value& key) const noexcept {
        if (int_path(key)) {
            std::size_t empty = 0, probes = 0;
            return int_position(Keys::as_int(key), empty, probes);
        }
        return general_position(key);
    }

    std::size_t general_position(const Value& key) const noexcept {
        const std::size_t n = entries_.size();
        if (n >= key_hash::kIndexFrom && n < kMaxIndexed && Keys::hashable(key) && (indexed_ == n || index_ready())) {
            const std::size_t mask = slots_.size() - 1;
            const std::uint32_t tag = detail::hash_tag(Keys::hash(key), tag_mask_);
            for (std::size_t s = home_slot(key, mask);; s = (s + 1) & mask) {
                const std::uint32_t slot = slots_[s];
                if (slot == 0) return n;
                if ((slot & tag_mask_) != tag || slot == tombstone()) continue;
                const std::size_t position = (slot & ~tag_mask_) - 1;
                if (Keys::same(entries_[position].key, key)) return position;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (holes_ != 0 && hole(i)) continue;
            if (Keys::equal(entries_[i].key, key)) return i;
        }
        return n;
    }

    List entries_;
    // One bit per pair, set for a hole; empty while there are none.
    std::vector<std::uint64_t> dead_;
    std::size_t holes_ = 0;

    mutable SlotTable slots_;
    mutable std::uint32_t tag_mask_ = 0;
    // Int keys start probing at their hash, not their value.
    mutable bool spread_ints_ = false;
    // Int keys start probing at their value modulo this prime below the
    // table size, found by multiplying with 2^64 / modulus_, rounded up.
    mutable std::uint64_t modulus_ = 0;
    mutable std::uint64_t reciprocal_ = 0;
    // How many pairs the index has seen.
    mutable std::size_t indexed_ = 0;
};

}  // namespace orlith::ordered_table
