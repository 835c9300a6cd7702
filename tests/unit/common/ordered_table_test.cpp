// The map table both engines share, over a key type of its own: whatever
// the order of stores and removals, look-ups agree with a plain list of
// pairs, every look-up ends (a hit or a miss within a few slots), and runs
// of stores and removals that keep the map at one size cost O(1) each,
// counted in the hashes of text keys the table asks for.
#include "common/ordered_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// An Int or a text.
struct Key {
    bool is_int = true;
    std::int64_t number = 0;
    std::string text;
    bool operator==(const Key& other) const {
        return is_int == other.is_int && (is_int ? number == other.number : text == other.text);
    }
};

Key num(std::int64_t n) { return Key{true, n, {}}; }
Key txt(std::string s) { return Key{false, 0, std::move(s)}; }
Key word(std::int64_t n) { return txt("k" + std::to_string(n)); }

// How many hashes the table asked for: Int keys it hashes itself, so only
// text keys count.
std::size_t g_hashes = 0;

struct TestKeys {
    using Value = Key;
    static bool is_int(const Key& k) noexcept { return k.is_int; }
    static std::int64_t as_int(const Key& k) noexcept { return k.number; }
    static bool hashable(const Key&) noexcept { return true; }
    static std::uint64_t hash(const Key& k) noexcept {
        ++g_hashes;
        return std::hash<std::string>{}(k.text);
    }
    static bool same(const Key& a, const Key& b) noexcept { return a == b; }
    static bool equal(const Key& a, const Key& b) noexcept { return a == b; }
};

struct Entry {
    Key key;
    Key value;
};

using Table = orlith::ordered_table::Table<TestKeys, Entry, std::vector<Entry>>;

// A miss ends within this many slots at most, and within this many on
// average over many keys: a table at most half filled, whose probes part
// keys that meet, passes few slots; a run of neighbours walked to its end
// passes thousands.
constexpr std::size_t kLongestProbe = 40;
constexpr double kMeanProbe = 5.0;

// Checks the probes of `keys` (all absent from `table`) against the bounds.
void expect_short_misses(const Table& table, const std::vector<Key>& keys, const std::string& what) {
    std::size_t longest = 0, total = 0;
    for (const Key& k : keys) {
        ASSERT_EQ(table.find(k), nullptr) << what;
        const std::size_t probes = table.probe_length(k);
        longest = std::max(longest, probes);
        total += probes;
    }
    EXPECT_LE(longest, kLongestProbe) << what;
    EXPECT_LE(static_cast<double>(total) / static_cast<double>(keys.size()), kMeanProbe) << what;
}

std::vector<std::int64_t> keys_of(const Table& table) {
    std::vector<std::int64_t> out;
    for (const Entry& e : table) out.push_back(e.key.is_int ? e.key.number : -1);
    return out;
}

// Storing a new key and removing it again, over and over (the shape of
// "mark, recurse, unmark" and "add, test, take back"), on maps of sizes
// around the point where a map starts indexing and where its index is
// rebuilt: every round ends, the map keeps its pairs in order, and a fresh
// key costs a bounded number of hashes per round, whatever the size.
TEST(OrderedTable, RemovingTheNewestKeyOverAndOverStaysCheap) {
    for (const bool text : {false, true}) {
        for (std::int64_t live = 0; live < 200; live += live < 40 ? 1 : 23) {
            Table table;
            for (std::int64_t k = 0; k < live; ++k) table.set(text ? word(k) : num(k), num(k));
            constexpr std::int64_t kRounds = 3000;
            g_hashes = 0;
            for (std::int64_t r = 0; r < kRounds; ++r) {
                const Key fresh = text ? word(1000 + r) : num(1000 + r);
                table.set(fresh, num(r));
                ASSERT_EQ(table.size(), static_cast<std::size_t>(live + 1));
                ASSERT_TRUE(table.remove(fresh).has_value());
            }
            // Two look-ups a round, and rebuilds of the live pairs at most
            // every sixth of the index's slots.
            EXPECT_LE(g_hashes, static_cast<std::size_t>(kRounds * 4 + live * 8)) << live << (text ? " text" : "");
            ASSERT_EQ(table.size(), static_cast<std::size_t>(live));
            std::vector<std::int64_t> expected;
            for (std::int64_t k = 0; k < live; ++k) {
                ASSERT_NE(table.find(text ? word(k) : num(k)), nullptr) << live;
                expected.push_back(text ? -1 : k);
            }
            EXPECT_EQ(keys_of(table), expected);
            std::vector<Key> misses;
            for (std::int64_t r = 0; r < 300; ++r) misses.push_back(text ? word(1000 + r * 7) : num(1000 + r * 7));
            if (live >= 12) expect_short_misses(table, misses, "newest removed, live " + std::to_string(live));
        }
    }
}

// The same key stored and removed again and again takes back its own
// tombstone: no rebuild at all.
TEST(OrderedTable, OneKeyMarkedAndUnmarkedReusesItsSlot) {
    Table table;
    for (std::int64_t k = 0; k < 100; ++k) table.set(word(k), num(k));
    g_hashes = 0;
    for (int r = 0; r < 10000; ++r) {
        table.set(txt("mark"), num(r));
        table.remove(txt("mark"));
    }
    EXPECT_EQ(g_hashes, 20000u);
    EXPECT_EQ(table.size(), 100u);
}

// Fill, then remove most pairs in several orders (newest first, oldest
// first, every other, at random), storing new keys in between: the table
// answers as a plain list of pairs does, and misses stay short however
// many tombstones the removals left.
TEST(OrderedTable, TombstoneHeavyTablesAgreeWithAPlainList) {
    enum class Order { NewestFirst, OldestFirst, EveryOther, Random };
    for (const Order order : {Order::NewestFirst, Order::OldestFirst, Order::EveryOther, Order::Random}) {
        Table table;
        std::vector<std::int64_t> model;
        std::mt19937 random(static_cast<unsigned>(order) + 7);
        std::int64_t next = 0;
        for (int wave = 0; wave < 6; ++wave) {
            for (int k = 0; k < 700; ++k) {
                table.set(num(next), num(next * 2));
                model.push_back(next++);
            }
            std::vector<std::int64_t> gone;
            switch (order) {
                case Order::NewestFirst: gone.assign(model.end() - 650, model.end()); break;
                case Order::OldestFirst: gone.assign(model.begin(), model.begin() + 650); break;
                case Order::EveryOther:
                    for (std::size_t i = 0; i < model.size(); i += 2) gone.push_back(model[i]);
                    break;
                case Order::Random:
                    gone = model;
                    std::shuffle(gone.begin(), gone.end(), random);
                    gone.resize(gone.size() * 9 / 10);
                    break;
            }
            if (order == Order::NewestFirst) std::reverse(gone.begin(), gone.end());
            for (const std::int64_t k : gone) {
                ASSERT_TRUE(table.remove(num(k)).has_value()) << k;
                model.erase(std::find(model.begin(), model.end(), k));
            }
            ASSERT_EQ(keys_of(table), model);
            for (const std::int64_t k : model) ASSERT_EQ(table.find(num(k))->number, k * 2);
            std::vector<Key> misses;
            for (const std::int64_t k : gone) misses.push_back(num(k));
            if (table.size() >= 12) expect_short_misses(table, misses, "after removals, wave " + std::to_string(wave));
        }
    }
}

// Keys 0..n-1 with every second one removed, then every key asked for: a
// miss costs what a hit does. Text keys alike.
TEST(OrderedTable, MissesAfterRemovalsAreShort) {
    constexpr std::int64_t n = 20000;
    for (const bool text : {false, true}) {
        Table table;
        for (std::int64_t k = 0; k < n; ++k) table.set(text ? word(k) : num(k), num(k));
        for (std::int64_t k = 0; k < n; k += 2) table.remove(text ? word(k) : num(k));
        std::vector<Key> misses;
        std::size_t longest_hit = 0;
        for (std::int64_t k = 0; k < n; ++k) {
            const Key key = text ? word(k) : num(k);
            if (k % 2 == 0) {
                misses.push_back(key);
            } else {
                ASSERT_EQ(table.find(key)->number, k);
                longest_hit = std::max(longest_hit, table.probe_length(key));
            }
        }
        expect_short_misses(table, misses, text ? "text" : "int");
        EXPECT_LE(longest_hit, kLongestProbe);
    }
}

// Int keys stored in order sit at their own slots, and no probe went on past
// those: a miss among them (a removed neighbour) or beside them reads one
// slot. A key crowded off its slot marks the slots its probe passed, so the
// keys after it are still found.
TEST(OrderedTable, MissesAmongKeysAtTheirOwnSlotsReadOneSlot) {
    constexpr std::int64_t n = 20000;
    Table table;
    for (std::int64_t k = 0; k < n; ++k) table.set(num(k), num(k));
    for (std::int64_t k = 0; k < n; k += 2) table.remove(num(k));
    std::size_t longest = 0;
    for (std::int64_t k = 0; k < n; k += 2) longest = std::max(longest, table.probe_length(num(k)));
    for (std::int64_t k = 0; k < n; ++k) longest = std::max(longest, table.probe_length(num(-1 - k)));
    EXPECT_EQ(longest, 1u);
    // 20,000 keys keep an index of 65,536 slots, whose Int keys start at
    // their value modulo 65,521: these take the removed keys' slots and
    // crowd past the kept ones.
    for (std::int64_t k = 0; k < n; ++k) table.set(num(k + 65521), num(k));
    for (std::int64_t k = 0; k < n; ++k) {
        ASSERT_NE(table.find(num(k + 65521)), nullptr) << k;
        ASSERT_EQ(table.find(num(k))  != nullptr, k % 2 == 1) << k;
    }
}

// Keys that lie side by side, step by a stride, or all start at one slot:
// misses beside them end within a few slots, and the keys themselves are
// found.
TEST(OrderedTable, MissesBesideSequentialAndCrowdedKeysAreShort) {
    struct Case {
        const char* what;
        std::function<std::int64_t(std::int64_t)> key;   // the i-th key stored
        std::function<std::int64_t(std::int64_t)> miss;  // the i-th key asked for, absent
    };
    constexpr std::int64_t n = 30000;
    const std::vector<Case> cases = {
        {"sequential", [](std::int64_t i) { return i; }, [](std::int64_t i) { return i % 2 == 0 ? -1 - i : n + i; }},
        {"stride 7", [](std::int64_t i) { return i * 7; }, [](std::int64_t i) { return i * 7 + 1; }},
        {"powers of two apart", [](std::int64_t i) { return i << 20; }, [](std::int64_t i) { return (i << 20) + 3; }},
        // 30,000 keys take an index of 65,536 slots, whose Int keys start at
        // their value modulo 65,521: these all start at one slot.
        {"one start", [](std::int64_t i) { return i * 65521; }, [](std::int64_t i) { return (i + n) * 65521; }},
        {"negative", [](std::int64_t i) { return -i; }, [](std::int64_t i) { return i + 1; }},
    };
    for (const Case& c : cases) {
        Table table;
        for (std::int64_t i = 0; i < n; ++i) table.set(num(c.key(i)), num(i));
        std::vector<Key> misses;
        for (std::int64_t i = 0; i < 3000; ++i) misses.push_back(num(c.miss(i)));
        expect_short_misses(table, misses, c.what);
        std::size_t longest_hit = 0;
        for (std::int64_t i = 0; i < n; i += 3) {
            ASSERT_EQ(table.find(num(c.key(i)))->number, i) << c.what;
            longest_hit = std::max(longest_hit, table.probe_length(num(c.key(i))));
        }
        EXPECT_LE(longest_hit, kLongestProbe) << c.what;
    }
}

// Any mix of stores, updates and removals of Int and text keys against a
// plain list searched from the front; every look-up along the way ends
// within the bound.
TEST(OrderedTable, RandomHistoriesAgreeWithAPlainListAndProbesStayBounded) {
    std::mt19937 random(2024);
    for (const std::int64_t universe : {std::int64_t{16}, std::int64_t{300}, std::int64_t{5000}}) {
        Table table;
        std::vector<std::pair<Key, std::int64_t>> model;
        for (int round = 0; round < 40000; ++round) {
            const std::int64_t pick = static_cast<std::int64_t>(random() % static_cast<unsigned>(universe));
            const Key key = pick % 3 == 0 ? word(pick) : num(pick * 5 - universe);
            auto found = std::find_if(model.begin(), model.end(), [&](const auto& p) { return p.first == key; });
            const unsigned action = random() % 8;
            if (action < 3) {
                table.set(key, num(round));
                if (found != model.end()) {
                    found->second = round;
                } else {
                    model.emplace_back(key, round);
                }
            } else if (action < 6) {
                const auto removed = table.remove(key);
                ASSERT_EQ(removed.has_value(), found != model.end()) << round;
                if (removed) {
                    ASSERT_EQ(removed->number, found->second);
                    model.erase(found);
                }
            } else {
                const Key* value = table.find(key);
                ASSERT_EQ(value != nullptr, found != model.end()) << round;
                if (value != nullptr) {
                    ASSERT_EQ(value->number, found->second);
                }
            }
            ASSERT_LE(table.probe_length(key), kLongestProbe) << round;
        }
        ASSERT_EQ(table.size(), model.size());
        std::size_t at = 0;
        for (const Entry& e : table) {
            ASSERT_TRUE(e.key == model[at].first) << at;
            ASSERT_EQ(e.value.number, model[at].second);
            ++at;
        }
    }
}

// An index whose storage the test can make the system refuse, and pairs
// whose room it can refuse as well.
bool g_refuse = false;

class RefusingSlots : public orlith::SlotTable {
public:
    void reset(std::size_t n) {
        if (g_refuse) throw std::bad_alloc();
        SlotTable::reset(n);
    }
};

template <class T>
struct RefusingAllocator {
    using value_type = T;
    RefusingAllocator() = default;
    template <class U>
    RefusingAllocator(const RefusingAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (g_refuse) throw std::bad_alloc();
        return std::allocator<T>{}.allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept { std::allocator<T>{}.deallocate(p, n); }
    friend bool operator==(const RefusingAllocator&, const RefusingAllocator&) { return true; }
};

using RefusingTable =
    orlith::ordered_table::Table<TestKeys, Entry, std::vector<Entry, RefusingAllocator<Entry>>, RefusingSlots>;

// Memory refused to a store, at every size from the one where a map starts
// indexing on, fails that store alone: it throws std::bad_alloc, the map
// keeps its pairs, and every look-up still goes through the index (a probe,
// never a scan of the pairs) and finds what it should. Removals, which may
// compact the pairs, go on without memory; once memory comes back, stores
// do too.
TEST(OrderedTable, RefusedMemoryFailsTheStoreAndKeepsTheIndex) {
    for (const bool text : {false, true}) {
        const auto key = [text](std::int64_t k) { return text ? word(k) : num(k); };
        RefusingTable table;
        std::mt19937 random(11);
        std::int64_t stored = 0, refused = 0;
        for (std::int64_t k = 0; k < 3000; ++k) {
            g_refuse = table.size() >= 11 && random() % 3 == 0;  // from the store that makes the index on
            try {
                table.set(key(k), num(k));
                ++stored;
            } catch (const std::bad_alloc&) {
                ++refused;
            }
            g_refuse = false;
            ASSERT_EQ(table.size(), static_cast<std::size_t>(stored)) << k;
        }
        // Most stores need no new memory; the rebuilds and the pairs'
        // growth that fell on a refusing round failed.
        EXPECT_GT(refused, 0) << text;
        EXPECT_GT(stored, 2900) << text;
        std::int64_t found = 0;
        for (std::int64_t k = 0; k < 3000; ++k) {
            const Key* value = table.find(key(k));
            if (value == nullptr) continue;
            ASSERT_EQ(value->number, k);
            ASSERT_GT(table.probe_length(key(k)), 0u) << k;
            ++found;
        }
        EXPECT_EQ(found, stored);

        // Every store of a new key refused until memory comes back: each
        // fails alone, whatever the map's fill.
        g_refuse = true;
        std::int64_t fresh = 5000;
        for (int attempt = 0; attempt < 2000; ++attempt) {
            try {
                table.set(key(fresh), num(fresh));
                ++fresh;  // took a free slot of the index and room the pairs had
            } catch (const std::bad_alloc&) {
            }
        }
        // Removing most pairs compacts them into the index they had.
        std::int64_t left = static_cast<std::int64_t>(table.size());
        for (std::int64_t k = 0; k < 3000; k += 1) {
            if (k % 10 == 0) continue;
            if (table.remove(key(k)).has_value()) --left;
        }
        g_refuse = false;
        ASSERT_EQ(table.size(), static_cast<std::size_t>(left));
        for (std::int64_t k = 0; k < 3000; k += 10) {
            if (table.find(key(k)) == nullptr) continue;
            ASSERT_EQ(table.find(key(k))->number, k);
            ASSERT_GT(table.probe_length(key(k)), 0u) << k;
        }
        for (std::int64_t k = 10000; k < 11000; ++k) table.set(key(k), num(k));
        ASSERT_EQ(table.size(), static_cast<std::size_t>(left + 1000));
        ASSERT_GT(table.probe_length(key(10999)), 0u);
    }
}

}  // namespace
