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
// among keys that all start at one slot, ends within a few probes. One bit
// beside the position (`passed_`) says that some key's probe went on past
// the slot: a probe that meets a slot without it, and not its key there,
// ends, so a miss among keys that sit at their own slots (keys in order,
// their removed neighbours) reads one slot. A store sets the bit on every
// slot its probe passes, and only a rebuild clears it; a removal and a pair
// taking a tombstone keep it. One count, `filled_`, holds the slots in use,
// tombstones included, and one test of it, where a pair takes an empty slot, decides a
// rebuild: the table is never more than half filled, so every probe ends
// (once the hash's bits are used up the sequence passes every slot). A
// rebuild drops the tombstones and sizes the table at least three times the
// live pairs, so even a run of stores and removals that keeps the map at one
// size pays O(1) amortised. Small maps keep no index: scanning a few pairs is
// as quick as hashing. Keys whose equality can change (aggregates) or that
// equal nothing (NaN) are not indexed and are found by scanning, first match
// first.
//
// A map of `key_hash::kIndexFrom` pairs or more always has an index that
// covers every pair, so a look-up never allocates and never scans. Whatever
// needs memory for the index (a store that fills it past half, a store that
// makes the map large enough to index, a literal of many pairs) asks for it
// before the change it makes is visible: when the system refuses, the store
// throws std::bad_alloc (the engines' "Out of memory") and the map is as it
// was. A map never trades its index for a scan: that would turn every later
// look-up into a walk over all the pairs, hours for a program that fills
// memory inside a `try`. The new index is made before the old one is freed,
// so a refused rebuild leaves the old one in place.
//
// `Slots` is the index's storage (SlotTable; tests give one that refuses).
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
// the key takes (the first tombstone passed, else the next free slot), the
// key's hash bits for that slot, how many slots the probe visited, and where
// the probe started with the hash that leads it on (for marking the slots a
// new pair's probe passes).
struct Spot {
    std::size_t position;
    std::size_t slot;
    std::uint32_t tag;
    std::size_t probes;
    std::size_t home;
    std::uint64_t hash;
};

// No slot: the pairs were scanned.
inline constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

}  // namespace detail

template <class Keys, class Entry, class List, class Slots = SlotTable>
class Table {
public:
    using Value = typename Keys::Value;

    Table() noexcept = default;
    // `entries` hold distinct keys (an equal later key would be found only
    // by scanning). Throws std::bad_alloc when there is no room for their
    // index.
    explicit Table(List entries) : entries_(std::move(entries)) {
        if (entries_.size() >= kMaxIndexed) throw std::bad_alloc();
        if (entries_.size() >= key_hash::kIndexFrom) rebuild(entries_.size());
    }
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

    // Replaces the value of the pair whose key equals `key`, or appends the
    // pair. Throws std::bad_alloc, leaving the map as it was, when there is
    // no room for the pair or for the index it needs.
    void set(Value key, Value value) {
        const std::size_t n = entries_.size();
        detail::Spot spot = locate(key);
        if (spot.position < n) {
            entries_[spot.position].value = std::move(value);
            return;
        }
        if (n + 1 >= key_hash::kIndexFrom) {
            if (n + 1 >= kMaxIndexed) throw std::bad_alloc();
            if (spot.slot == detail::kNoSlot) {
                // Not indexed: a key that is found by scanning, or a map
                // that reaches the size from which it keeps an index.
                if (n + 1 == key_hash::kIndexFrom || indexable(key)) {
                    make_room(size() + 1);
                    if (indexable(key)) spot = probe_key(key);
                }
            } else if ((slots_[spot.slot] == 0 && (filled_ + 1) * 2 > slots_.size()) || n + 2 > slots_.size()) {
                // The new pair takes an empty slot of an index half filled,
                // or its position needs more bits than the slots give.
                make_room(size() + 1);
                spot = probe_key(key);
            }
        }
        entries_.push_back(Entry{std::move(key), std::move(value)});
        // The index has room for the new pair where its probe ended; a key
        // found by scanning takes no slot.
        if (spot.slot != detail::kNoSlot) {
            occupy(spot, n);
        } else if (n + 1 >= key_hash::kIndexFrom) {
            indexed_ = n + 1;
        }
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
            bury(spot.slot);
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
        if (n < key_hash::kIndexFrom || !indexable(key)) return 0;
        return probe_key<false>(key).probes;
    }

private:
    // Positions + 1 and the tombstone fit a slot below this many pairs: a
    // store of one more fails as memory refused does (its look-ups could
    // not stay bounded).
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
    // The slot value of a removed pair: all position bits set, no hash bits
    // (and the passed bit the slot had).
    std::uint32_t tombstone() const noexcept { return passed_ - 1; }
    // Turns a pair's slot into a tombstone; probes that went on past it
    // still do.
    void bury(std::size_t slot) noexcept { slots_[slot] = tombstone() | (slots_[slot] & passed_); }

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

    // Moves the live pairs together, keeping their order, and indexes them
    // anew. The new index is made first; when the system refuses it, the
    // old one, which has room for every live pair, is cleared and reused,
    // so compacting never fails.
    void compact() noexcept {
        const std::size_t live = size();
        Slots fresh;
        if (live >= key_hash::kIndexFrom) {
            try {
                fresh.reset(slots_for(live));
            } catch (const std::bad_alloc&) {
                // Every live pair holds a slot of the old index, which is
                // at most half filled, and its positions only shrink.
            }
        }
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
        } else if (fresh.size() != 0) {
            install(fresh);
        } else {
            slots_.clear();
            fill_index();
        }
    }

    void drop_index() noexcept {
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
        if (spot.position == position) bury(spot.slot);
    }

    // Follows the probe of a key with hash `hash` from `home` until a pair
    // at a position of which `matches` holds, an empty slot, or a slot no
    // key's probe went on past: the start, its neighbour (mostly in the same
    // cache line), then slots the hash picks. The table has an empty slot
    // (it is at most half filled), so the probe ends. Without `kWhere` (a
    // plain look-up) the slot of a miss is where the probe ended; with it,
    // the first tombstone met or else the next free slot on.
    template <bool kWhere, class Matches>
    [[gnu::always_inline]] detail::Spot probe(std::size_t home, std::uint64_t hash, Matches matches) const noexcept {
        const std::size_t mask = slots_.size() - 1;
        const std::uint32_t tag = detail::hash_tag(hash, tag_mask_);
        // A slot's position + 1 apart from its passed and hash bits; all set
        // for a tombstone.
        const std::uint32_t positions = tombstone();
        std::size_t free = detail::kNoSlot, probes = 0;
        bool absent = false;
        detail::Spot spot{};
        // Whether the probe ends at slot `s`, with `spot` its answer.
        const auto ends_at = [&](std::size_t s) {
            ++probes;
            const std::uint32_t at = slots_[s];
            if (at == 0) {
                spot = {entries_.size(), free == detail::kNoSlot ? s : free, tag, probes, home, hash};
                return true;
            }
            const std::uint32_t place = at & positions;
            if constexpr (!kWhere) {
                if ((at & tag_mask_) == tag && place != positions) {
                    const std::size_t position = place - 1;
                    if (matches(position)) {
                        spot = {position, s, tag, probes, home, hash};
                        return true;
                    }
                }
                // No key went on past this slot: the key is not in the index.
                if ((at & passed_) != 0) return false;
                spot = {entries_.size(), s, tag, probes, home, hash};
                return true;
            } else {
                if (place == positions) {
                    if (free == detail::kNoSlot) free = s;
                } else if (!absent && (at & tag_mask_) == tag) {
                    const std::size_t position = place - 1;
                    if (matches(position)) {
                        spot = {position, s, tag, probes, home, hash};
                        return true;
                    }
                }
                // Past a slot no key went on past, the key is not in the
                // index: a new pair takes the first tombstone met, else the
                // next free slot on.
                if ((at & passed_) == 0) absent = true;
                if (!absent || free == detail::kNoSlot) return false;
                spot = {entries_.size(), free, tag, probes, home, hash};
                return true;
            }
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

    template <bool kWhere = true>
    detail::Spot probe_key(const Value& key) const noexcept {
        if (Keys::is_int(key)) return probe_int<kWhere>(Keys::as_int(key));
        const std::uint64_t hash = Keys::hash(key);
        return probe<kWhere>(hash & (slots_.size() - 1), hash,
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

    // The same for any key. Kept out of line, so that the short path saves
    // no registers for it.
    [[gnu::noinline]] detail::Spot locate_any(const Value& key) const noexcept {
        const std::size_t n = entries_.size();
        if (n >= key_hash::kIndexFrom && indexable(key)) return probe_key(key);
        for (std::size_t i = 0; i < n; ++i) {
            if (holes_ != 0 && hole(i)) continue;
            if (Keys::equal(entries_[i].key, key)) return {i, detail::kNoSlot, 0, 0, 0, 0};
        }
        return {n, detail::kNoSlot, 0, 0, 0, 0};
    }

    // Puts the pair at `position` in the slot where its probe ended, and
    // marks the slots the probe passed on the way. The caller made sure the
    // index stays at most half filled.
    void occupy(const detail::Spot& spot, std::size_t position) noexcept {
        std::uint32_t& slot = slots_[spot.slot];
        if (slot == 0) ++filled_;
        slot = static_cast<std::uint32_t>(position + 1) | spot.tag | (slot & passed_);
        indexed_ = position + 1;
        if (spot.slot == spot.home) return;
        const std::size_t mask = slots_.size() - 1;
        slots_[spot.home] |= passed_;
        std::uint64_t perturb = spot.hash;
        for (std::size_t s = (spot.home + 1) & mask; s != spot.slot; s = detail::next_slot(s, perturb, mask)) {
            slots_[s] |= passed_;
        }
    }

    // Indexes the pair at `position` unless it is a hole, unhashable, or an
    // earlier pair has an equal key (look-ups find the first match).
    void index_entry(std::size_t position) noexcept {
        indexed_ = position + 1;
        if (holes_ != 0 && hole(position)) return;
        const Value& key = entries_[position].key;
        if (!indexable(key)) return;
        const detail::Spot spot = probe_key(key);
        if (spot.position == entries_.size()) occupy(spot, position);
    }

    // The size of a new index for `pairs` live pairs among `entries_`: at
    // least three slots per live pair (and room for every position), so at
    // most a third filled, and at least a sixth of it takes new keys before
    // the next rebuild.
    std::size_t slots_for(std::size_t pairs) const noexcept {
        return std::bit_ceil(std::max({pairs * 3, entries_.size() + 2, detail::kMinSlots}));
    }

    // Makes the index cover the pairs with room for a map of `pairs` live
    // pairs: one more store of a new key before any rebuild. Throws
    // std::bad_alloc, leaving the index as it was.
    void make_room(std::size_t pairs) {
        const std::size_t want = slots_for(pairs);
        const std::size_t coming = entries_.size() - std::min(indexed_, entries_.size()) + 1;
        if (slots_.size() != 0 && indexed_ != 0 && want <= slots_.size() && (filled_ + coming) * 2 <= slots_.size()) {
            while (indexed_ < entries_.size()) index_entry(indexed_);
            return;
        }
        rebuild(pairs);
    }

    // A new index over the pairs, sized for `pairs` live pairs. Throws
    // std::bad_alloc, leaving the index as it was.
    void rebuild(std::size_t pairs) {
        Slots fresh;
        fresh.reset(slots_for(pairs));
        install(fresh);
    }

    // Takes `fresh` (zeroed) as the index and fills it with the pairs.
    void install(Slots& fresh) noexcept {
        slots_.swap(fresh);
        fresh.release();
        // Positions + 1 stay below the table size and below kMaxIndexed, so
        // within 31 bits; the bit above them is the passed bit and the bits
        // above that hold hash bits (none once the positions need 31).
        const std::size_t want = slots_.size();
        const int position_bits = std::min(static_cast<int>(std::bit_width(want)), 31);
        passed_ = std::uint32_t{1} << position_bits;
        tag_mask_ = position_bits >= 31 ? 0 : ~((std::uint32_t{1} << (position_bits + 1)) - 1);
        modulus_ = detail::prime_below(want);
        reciprocal_ = std::numeric_limits<std::uint64_t>::max() / modulus_ + 1;
        fill_index();
    }

    // Indexes every pair in the zeroed slots.
    void fill_index() noexcept {
        indexed_ = 0;
        filled_ = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) index_entry(i);
    }

    List entries_;
    // One bit per pair, set for a hole; empty while there are none.
    std::vector<std::uint64_t> dead_;
    std::size_t holes_ = 0;

    Slots slots_;
    std::uint32_t tag_mask_ = 0;
    // The bit a slot has once some key's probe went on past it; the bits
    // below it hold a pair's position + 1 (all set: a tombstone).
    std::uint32_t passed_ = 0;
    // Int keys start probing at their value modulo this prime below the
    // table size, found by multiplying with 2^64 / modulus_, rounded up.
    std::uint64_t modulus_ = 0;
    std::uint64_t reciprocal_ = 0;
    // Slots that are not empty: pairs and tombstones.
    std::size_t filled_ = 0;
    // How many pairs the index has seen: all of them in a map of
    // key_hash::kIndexFrom pairs or more.
    std::size_t indexed_ = 0;
};

}  // namespace orlith::ordered_table
