// The map of both engines: pairs in insertion order with a hash index over
// them, where removing a pair costs O(1) on average and keeps the order of
// the others.
//
// The pairs sit in one array in the order they were added. Removing a pair
// leaves a hole in its place (its key and value are dropped at once, the
// hole is marked in a bit set) instead of moving the later pairs down; once
// holes make up more than half of the array, the live pairs are moved
// together in one pass and the index is rebuilt, so removals cost O(1)
// amortised. Every walk over the pairs skips the holes. Removing the last
// pair simply drops it.
//
// The index is open addressing: each slot holds a pair's position + 1 in its
// low bits, or 0 when empty, or the tombstone of a removed pair (probes pass
// over it, and a new key may take it); the bits above the widest position
// hold the top bits of the key's hash, so most probes that miss never touch
// the pairs. An Int key's probe starts at its value modulo the prime below
// the table size, so that keys close together (counters, strides) sit close
// together and a run over them stays in cache; any other key starts at its
// hash. A probe goes on to the neighbouring slot (mostly in the same cache
// line) and from there along slots its hash picks (slot * 5 + 1 plus the
// hash's bits shifted in, as CPython's dictionaries probe), so keys that
// meet at one slot part soon, and a miss beside a run of sequential keys, or
// among keys that all start at one slot, ends within a few probes. One count, `filled_`, holds the slots in use, tombstones
// included, and one test of it, where a pair takes an empty slot, decides a
// rebuild: the table is never more than half filled, so every probe ends
// (once the hash's bits are used up the sequence passes every slot). A
// rebuild drops the tombstones and sizes the table at least three times the
// live pairs, so even a run of stores and removals that keeps the map at one
// size pays O(1) amortised. Small maps keep no index: scanning a few pairs is
// as quick as hashing. Keys whose equality can change (aggregates) or that
// equal nothing (NaN) are not indexed and are found by scanning, first match
// first.
//
// The engine gives the value type and its key rules through `Keys`:
//   using Value;
//   static bool is_int(const Value&); static std::int64_t as_int(const Value&);
//   static bool hashable(const Value&);          fixed equality, not NaN
//   static std::uint64_t hash(const Value&);     equal keys hash alike (not
//                                                asked of Int keys)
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
// strides programs step their keys by.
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

// Where an Int key's probe starts: its value (folded to 32 bits) modulo the
// prime below the table size.
[[gnu::always_inline]] inline std::size_t int_home(std::int64_t key, std::uint64_t modulus,
                                                   std::uint64_t reciprocal) noexcept {
    const auto value = static_cast<std::uint64_t>(key);
    if (modulus > 0xFFFFFFFFu) return static_cast<std::size_t>(value % modulus);
    return mod_by_reciprocal(static_cast<std::uint32_t>(value ^ (value >> 32)), reciprocal, modulus);
}

// The slot a probe visits after `slot`, from the third on: slots the hash
// picks, its bits (`perturb`) shifted in five at a time; once they are used
// up, slot * 5 + 1 passes every slot of a power-of-two table.
[[gnu::always_inline]] inline std::size_t next_slot(std::size_t slot, std::uint64_t& perturb, std::size_t mask) noexcept {
    const std::size_t next = (slot * 5 + perturb + 1) & mask;
    perturb >>= 5;
    return next;
}

// Holes make up more than half of the pairs from this many pairs on: below
// it a map simply moves its pairs together at every such point.
inline constexpr std::size_t kCompactFrom = 8;

// The smallest index.
inline constexpr std::size_t kMinSlots = 32;

// A probe's answer: the position of the pair found (the number of pairs
// when none), the slot that holds it or, on a miss, the slot a new pair of
// the key takes (the first tombstone passed, else the empty slot that ended
// the probe), the key's hash bits for that slot, and how many slots the
// probe visited.
struct Spot {
    std::size_t position;
    std::size_t slot;
    std::uint32_t tag;
    std::size_t probes;
};

// No slot: the pairs were scanned.
inline constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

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
        const std::size_t n = entries_.size();
        const detail::Spot spot = locate(key);
        if (spot.position < n) {
            entries_[spot.position].value = std::move(value);
            return;
        }
        entries_.push_back(Entry{std::move(key), std::move(value)});
        // A probe through the index leaves the index current: the new pair
        // goes where the probe ended.
        if (spot.slot != detail::kNoSlot) occupy(spot.slot, n, spot.tag);
    }

    // Removes the pair whose key equals `key` and gives its value; none (and
    // no change) when there is no such pair.
    std::optional<Value> remove(const Value& key) {
        const detail::Spot spot = locate(key);
        const std::size_t i = spot.position;
        if (i >= entries_.size()) return std::nullopt;
        const bool last = i + 1 == entries_.size();
        if (!last) mark_hole(i);  // first: it alone can fail
        Value removed = std::move(entries_[i].value);
        // The slot stays filled as a tombstone: it counts until a rebuild.
        if (spot.slot != detail::kNoSlot) {
            slots_[spot.slot] = tombstone();
        } else if (i < indexed_) {
            unindex(i);
        }
        if (last) {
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
        drop_index();
    }

    // How many slots a look-up of `key` visits before it ends (0 when it
    // scans the pairs): the measure of the index's health tests check.
    std::size_t probe_length(const Value& key) const noexcept {
        const std::size_t n = entries_.size();
        if (n < key_hash::kIndexFrom || !indexable(key) || (indexed_ != n && !index_ready())) return 0;
        return probe_key(key).probes;
    }

private:
    // Positions + 1 and the tombstone fit a slot below this many pairs;
    // larger maps scan.
    static constexpr std::size_t kMaxIndexed = std::numeric_limits<std::uint32_t>::max() / 2;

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

    static bool indexable(const Value& key) noexcept { return Keys::is_int(key) || Keys::hashable(key); }

    // An Int key hashes to its value mixed; the table computes it itself so
    // that the look-up of an Int key never leaves this header.
    [[gnu::always_inline]] static std::uint64_t hash_of(const Value& key) noexcept {
        return Keys::is_int(key) ? key_hash::mix(static_cast<std::uint64_t>(Keys::as_int(key))) : Keys::hash(key);
    }

    // The slot a key's probe starts at.
    [[gnu::always_inline]] std::size_t home_of(const Value& key, std::uint64_t hash) const noexcept {
        if (Keys::is_int(key)) return detail::int_home(Keys::as_int(key), modulus_, reciprocal_);
        return hash & (slots_.size() - 1);
    }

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
            drop_index();
        } else {
            indexed_ = 0;  // the next look-up rebuilds it
        }
    }

    void drop_index() const noexcept {
        slots_.release();
        indexed_ = 0;
        filled_ = 0;
    }

    // Turns the index slot of the pair at `position` into a tombstone (for a
    // pair found by scanning a map too small to look up through its index).
    void unindex(std::size_t position) noexcept {
        const Value& key = entries_[position].key;
        if (slots_.size() == 0 || !indexable(key)) return;
        const std::uint64_t hash = hash_of(key);
        const detail::Spot spot =
            probe<false>(home_of(key, hash), hash, [position](std::size_t found) { return found == position; });
        // A miss: an equal earlier pair holds the key's slot.
        if (spot.position == position) slots_[spot.slot] = tombstone();
    }

    // Follows the probe of a key with hash `hash` from `home` until a pair
    // at a position of which `matches` holds, or an empty slot: the start,
    // its neighbour (mostly in the same cache line), then slots the hash
    // picks. The table has an empty slot (it is at most half filled), so the
    // probe ends. Without `kWhere` (a plain look-up) the slot of a miss is
    // the empty one.
    template <bool kWhere, class Matches>
    [[gnu::always_inline]] detail::Spot probe(std::size_t home, std::uint64_t hash, Matches matches) const noexcept {
        const std::size_t mask = slots_.size() - 1;
        const std::uint32_t tag = detail::hash_tag(hash, tag_mask_);
        const std::uint32_t dead = tombstone();
        std::size_t free = detail::kNoSlot, probes = 0;
        detail::Spot spot{};
        // Whether the probe ends at slot `s`, with `spot` its answer.
        const auto ends_at = [&](std::size_t s) {
            ++probes;
            const std::uint32_t slot = slots_[s];
            if (slot == 0) {
                spot = {entries_.size(), free == detail::kNoSlot ? s : free, tag, probes};
                return true;
            }
            if (kWhere && slot == dead) {
                if (free == detail::kNoSlot) free = s;
                return false;
            }
            if ((slot & tag_mask_) != tag || (!kWhere && slot == dead)) return false;
            const std::size_t position = (slot & ~tag_mask_) - 1;
            if (!matches(position)) return false;
            spot = {position, s, tag, probes};
            return true;
        };
        if (ends_at(home)) return spot;
        std::uint64_t perturb = hash;
        for (std::size_t s = (home + 1) & mask;; s = detail::next_slot(s, perturb, mask)) {
            if (ends_at(s)) return spot;
        }
    }

    template <bool kWhere = true>
    [[gnu::always_inline]] detail::Spot probe_int(std::int64_t wanted) const noexcept {
        return probe<kWhere>(detail::int_home(wanted, modulus_, reciprocal_), key_hash::mix(static_cast<std::uint64_t>(wanted)),
                     [this, wanted](std::size_t position) {
                         const Value& found = entries_[position].key;
                         return Keys::is_int(found) && Keys::as_int(found) == wanted;
                     });
    }

    detail::Spot probe_key(const Value& key) const noexcept {
        if (Keys::is_int(key)) return probe_int(Keys::as_int(key));
        const std::uint64_t hash = Keys::hash(key);
        return probe<true>(hash & (slots_.size() - 1), hash,
                           [this, &key](std::size_t position) { return Keys::same(entries_[position].key, key); });
    }

    // The first live pair whose key equals `key`: through the index when the
    // map keeps one for such keys, else by scanning, with the slot kNoSlot.
    // The usual case, an Int key of a map whose index is current, is the
    // short path.
    [[gnu::always_inline]] detail::Spot locate(const Value& key) const noexcept {
        const std::size_t n = entries_.size();
        if (Keys::is_int(key) && indexed_ == n && n >= key_hash::kIndexFrom) return probe_int(Keys::as_int(key));
        return locate_any(key);
    }

    // The position alone, for a plain look-up.
    [[gnu::always_inline]] std::size_t position_of(const Value& key) const noexcept {
        const std::size_t n = entries_.size();
        if (Keys::is_int(key) && indexed_ == n && n >= key_hash::kIndexFrom) {
            return probe_int<false>(Keys::as_int(key)).position;
        }
        return locate_any(key).position;
    }

    // The same for any key, bringing the index up to date first. Kept out of
    // line, so that the short path saves no registers for it.
    [[gnu::noinline]] detail::Spot locate_any(const Value& key) const noexcept {
        const std::size_t n = entries_.size();
        if (n >= key_hash::kIndexFrom && indexable(key) && (indexed_ == n || index_ready())) return probe_key(key);
        for (std::size_t i = 0; i < n; ++i) {
            if (holes_ != 0 && hole(i)) continue;
            if (Keys::equal(entries_[i].key, key)) return {i, detail::kNoSlot, 0, 0};
        }
        return {n, detail::kNoSlot, 0, 0};
    }

    // Puts the pair at `position` in `slot`, where its probe ended: the one
    // place that fills an empty slot, and so the one test of the count that
    // decides a rebuild.
    void occupy(std::size_t slot, std::size_t position, std::uint32_t tag) const noexcept {
        if (slots_[slot] == 0) {
            if ((filled_ + 1) * 2 > slots_.size()) {
                rebuild_or_drop();
                return;
            }
            ++filled_;
        }
        slots_[slot] = static_cast<std::uint32_t>(position + 1) | tag;
        indexed_ = position + 1;
    }

    // Indexes the pair at `position` unless it is a hole, unhashable, or an
    // earlier pair has an equal key (look-ups find the first match).
    void index_entry(std::size_t position) const noexcept {
        indexed_ = position + 1;
        if (holes_ != 0 && hole(position)) return;
        const Value& key = entries_[position].key;
        if (!indexable(key)) return;
        const detail::Spot spot = probe_key(key);
        if (spot.position == entries_.size()) occupy(spot.slot, position, spot.tag);
    }

    // A new index over the pairs, with at least three slots per live pair
    // (and room for every position): at most a third filled, so at least a
    // sixth of it takes new keys before the next rebuild. Throws
    // std::bad_alloc, leaving no index.
    void rebuild() const {
        const std::size_t want =
            std::bit_ceil(std::max({size() * 3, entries_.size() + 1, detail::kMinSlots}));
        indexed_ = 0;
        filled_ = 0;
        slots_.reset(want);
        // Positions + 1 stay below the table size; the bits above it hold
        // hash bits (none once the table needs all 32).
        const int position_bits = std::bit_width(want);
        tag_mask_ = position_bits >= 32 ? 0 : ~((std::uint32_t{1} << position_bits) - 1);
        modulus_ = detail::prime_below(want);
        reciprocal_ = std::numeric_limits<std::uint64_t>::max() / modulus_ + 1;
        for (std::size_t i = 0; i < entries_.size(); ++i) index_entry(i);
    }

    void rebuild_or_drop() const noexcept {
        try {
            rebuild();
        } catch (const std::bad_alloc&) {
            // No room for the index: forget it and scan.
            drop_index();
        }
    }

    // Brings the index up to date with the pairs; false when there is none
    // (too many pairs, or no memory for it).
    bool index_ready() const noexcept {
        const std::size_t n = entries_.size();
        if (n >= kMaxIndexed) return false;
        if (indexed_ == 0 || slots_.size() == 0) {
            rebuild_or_drop();
        } else {
            while (indexed_ < n && slots_.size() != 0) index_entry(indexed_);
        }
        return slots_.size() != 0;
    }

    List entries_;
    // One bit per pair, set for a hole; empty while there are none.
    std::vector<std::uint64_t> dead_;
    std::size_t holes_ = 0;

    mutable SlotTable slots_;
    mutable std::uint32_t tag_mask_ = 0;
    // Int keys start probing at their value modulo this prime below the
    // table size, found by multiplying with 2^64 / modulus_, rounded up.
    mutable std::uint64_t modulus_ = 0;
    mutable std::uint64_t reciprocal_ = 0;
    // Slots that are not empty: pairs and tombstones.
    mutable std::size_t filled_ = 0;
    // How many pairs the index has seen.
    mutable std::size_t indexed_ = 0;
};

}  // namespace orlith::ordered_table
