// Map look-ups must give the same answers with and without the hash index
// that larger maps keep: first match wins, keys compare by the language's
// equality, and the index follows pairs set and removed, holes and all.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "hash_flood.h"
#include "vm/value.h"

namespace orlith {
namespace {

VmValue i(std::int64_t v) { return VmValue::make_int(v); }
VmValue f(double v) { return VmValue::make_float(v); }
VmValue str(const std::string& s) { return VmValue::make_string(s); }
VmValue arr(std::vector<VmValue> items) { return VmValue::make_array(std::move(items)); }
// A map of `n` Int keys 0..n-1, each mapped to its key times ten, then the
// pairs of `more` as given (a later equal key included), bypassing set().
VmValue int_map(std::int64_t n, std::vector<VmMapEntry> more = {}) {
    std::vector<VmMapEntry> entries;
    for (std::int64_t k = 0; k < n; ++k) entries.push_back({i(k), i(k * 10)});
    for (VmMapEntry& e : more) entries.push_back(std::move(e));
    return VmValue::make_map(std::move(entries));
}

// The pairs of the map in order, as the walks over it see them.
std::vector<const VmMapEntry*> pairs(const VmValue& map) {
    std::vector<const VmMapEntry*> out;
    for (const VmMapEntry& e : map.as_map()) out.push_back(&e);
    return out;
}

std::int64_t lookup(const VmValue& map, const VmValue& key) {
    const VmValue* v = map.as_map().find(key);
    return v == nullptr ? -1 : v->as_int();
}

// Sizes on both sides of the point where a map starts indexing.
class MapSizes : public testing::TestWithParam<std::int64_t> {};

TEST_P(MapSizes, FirstEqualKeyWinsAndTagsNeverMix) {
    std::vector<VmMapEntry> more;
    more.push_back({i(3), i(-1)});  // a later duplicate of key 3
    more.push_back({f(3.0), i(-2)});
    more.push_back({str("3"), i(-3)});
    more.push_back({f(-0.0), i(-4)});
    more.push_back({f(std::nan("")), i(-5)});
    VmValue m = int_map(GetParam(), std::move(more));
    VmMap& map = m.as_map();
    EXPECT_EQ(lookup(m, i(3)), 30);
    EXPECT_EQ(lookup(m, f(3.0)), -2);
    EXPECT_EQ(lookup(m, str("3")), -3);
    EXPECT_EQ(lookup(m, f(0.0)), -4) << "0.0 equals -0.0";
    EXPECT_EQ(lookup(m, f(std::nan(""))), -1) << "NaN equals nothing";
    EXPECT_EQ(lookup(m, i(GetParam())), -1);

    map.set(i(3), i(33));
    EXPECT_EQ(lookup(m, i(3)), 33);
    EXPECT_EQ(pairs(m)[3]->value.as_int(), 33) << "set changes the first pair only";
    EXPECT_EQ(pairs(m)[static_cast<std::size_t>(GetParam())]->value.as_int(), -1);
}

TEST_P(MapSizes, AggregateKeysAreFoundByContent) {
    VmValue m = int_map(GetParam());
    VmValue key = arr({i(1), i(2), i(3)});
    m.as_map().set(key, i(7));
    EXPECT_EQ(lookup(m, arr({i(1), i(2), i(3)})), 7);
    key.as_array().items.pop_back();  // the stored key changed in place
    EXPECT_EQ(lookup(m, arr({i(1), i(2)})), 7);
    EXPECT_EQ(lookup(m, arr({i(1), i(2), i(3)})), -1);
}

TEST_P(MapSizes, RemovingIsSeenByTheNextLookup) {
    VmValue m = int_map(GetParam());
    VmMap& map = m.as_map();
    ASSERT_EQ(lookup(m, i(0)), 0);
    ASSERT_EQ(map.remove(i(0))->as_int(), 0);
    EXPECT_EQ(lookup(m, i(0)), -1);
    EXPECT_EQ(lookup(m, i(1)), 10);
    EXPECT_EQ(lookup(m, i(GetParam() - 1)), (GetParam() - 1) * 10);
    map.set(i(0), i(5));
    EXPECT_EQ(lookup(m, i(0)), 5);
    EXPECT_EQ(pairs(m).back()->key.as_int(), 0);
}

INSTANTIATE_TEST_SUITE_P(SmallAndIndexed, MapSizes, testing::Values(4, 11, 12, 13, 40, 1000));

TEST(MapIndex, ShrinkingBelowTheThresholdAndGrowingAgainKeepsPositionsRight) {
    VmValue m = int_map(20);
    VmMap& map = m.as_map();
    ASSERT_EQ(lookup(m, i(19)), 190);
    for (std::int64_t k = 0; k < 15; ++k) map.remove(i(k));  // keys 15..19 left
    EXPECT_EQ(lookup(m, i(17)), 170);
    for (std::int64_t k = 100; k < 120; ++k) map.set(i(k), i(k));
    for (std::int64_t k = 15; k < 20; ++k) EXPECT_EQ(lookup(m, i(k)), k * 10);
    for (std::int64_t k = 100; k < 120; ++k) EXPECT_EQ(lookup(m, i(k)), k);
    EXPECT_EQ(lookup(m, i(0)), -1);
    EXPECT_EQ(map.size(), 25u);
}

TEST(MapIndex, StringKeysCompareByTextAndARenamedKeyMovesLast) {
    std::vector<VmMapEntry> entries;
    for (int k = 0; k < 50; ++k) entries.push_back({str("key" + std::to_string(k)), i(k)});
    VmValue m = VmValue::make_map(std::move(entries));
    EXPECT_EQ(lookup(m, str("key42")), 42);
    EXPECT_EQ(lookup(m, str("key50")), -1);
    m.as_map().set(str("renamed"), *m.as_map().remove(str("key42")));
    EXPECT_EQ(lookup(m, str("key42")), -1);
    EXPECT_EQ(lookup(m, str("renamed")), 42);
    EXPECT_EQ(pairs(m).back()->key.as_string(), "renamed");
    EXPECT_EQ(pairs(m)[42]->key.as_string(), "key43");
}

// Texts made to share the C++ library's hash (tests/tools/hash_flood.h)
// part at once under the machine's text hash: every look-up, found or
// missed, ends within a few slots, where sharing one hash it would pass
// every stored key.
TEST(MapIndex, TextsSharingTheLibraryHashPartAtOnce) {
    VmMap::Table table;
    const auto probes = test::hash_flood::probe_table(
        table, test::hash_flood::keys(4000, 128, 7), [](const std::string& k) { return str(k); }, i,
        [](const VmValue& v) { return v.as_int(); });
    EXPECT_TRUE(probes.answers_right);
    EXPECT_LE(probes.longest, 40u);
    EXPECT_LE(probes.mean, 5.0);
}

TEST(MapIndex, IntKeysCrowdingOneProbeStartAreStillFoundAndNegativeKeysWork) {
    // Multiples of 65,521 (the prime below 65,536) all start at one slot of
    // a 65,536-slot table; their probes part at the next slot.
    std::vector<VmMapEntry> entries;
    for (std::int64_t k = 0; k < 20000; ++k) entries.push_back({i(k * 65521), i(k)});
    for (std::int64_t k = 1; k <= 100; ++k) entries.push_back({i(-k), i(-k)});
    VmValue m = VmValue::make_map(std::move(entries));
    for (std::int64_t k = 0; k < 20000; k += 7) EXPECT_EQ(lookup(m, i(k * 65521)), k);
    for (std::int64_t k = 1; k <= 100; ++k) EXPECT_EQ(lookup(m, i(-k)), -k);
    EXPECT_EQ(lookup(m, i(65534)), -1);
    EXPECT_EQ(lookup(m, i(-101)), -1);
    m.as_map().set(i(20000 * 65521), i(1));
    EXPECT_EQ(lookup(m, i(20000 * 65521)), 1);
}

TEST(MapIndex, IntKeysSetOneByOneKeepTheirOrderThroughGrowthAndCrowding) {
    // Strides that share factors with 2^k - 1 (7, 9, 73), one whose keys
    // all start at one slot (the prime below 4,096 for the 4,096-slot
    // table), and updates.
    for (const std::int64_t stride : {std::int64_t{1}, std::int64_t{7}, std::int64_t{9}, std::int64_t{73},
                                      std::int64_t{4093}}) {
        VmValue m = VmValue::make_map();
        VmMap& map = m.as_map();
        for (std::int64_t k = 0; k < 1500; ++k) map.set(i(k * stride), i(k));
        for (std::int64_t k = 0; k < 1500; k += 3) map.set(i(k * stride), i(-k));
        ASSERT_EQ(map.size(), 1500u) << stride;
        const auto in_order = pairs(m);
        for (std::int64_t k = 0; k < 1500; ++k) {
            EXPECT_EQ(in_order[static_cast<std::size_t>(k)]->key.as_int(), k * stride) << stride;
            EXPECT_EQ(lookup(m, i(k * stride)), k % 3 == 0 ? -k : k) << stride;
        }
        if (stride > 1) {
            EXPECT_EQ(lookup(m, i(stride + 1)), -1) << stride;
        }
        EXPECT_EQ(lookup(m, i(-1)), -1) << stride;
        EXPECT_EQ(lookup(m, f(7.0)), -1) << stride;
    }
}

// Removing leaves the others in their order, a removed key set again goes
// last, and a missing key (or one already removed) changes nothing.
TEST_P(MapSizes, RemovalKeepsOrderAndReinsertionAppends) {
    const std::int64_t n = GetParam();
    VmValue m = int_map(n);
    VmMap& map = m.as_map();
    EXPECT_FALSE(map.remove(i(n)).has_value());
    EXPECT_FALSE(map.remove(str("0")).has_value());
    EXPECT_FALSE(map.remove(f(1.5)).has_value());
    for (std::int64_t k = 1; k < n; k += 2) EXPECT_EQ(map.remove(i(k))->as_int(), k * 10);
    for (std::int64_t k = 1; k < n; k += 2) EXPECT_FALSE(map.remove(i(k)).has_value());
    std::vector<std::int64_t> keys;
    for (const VmMapEntry* e : pairs(m)) keys.push_back(e->key.as_int());
    std::vector<std::int64_t> expected;
    for (std::int64_t k = 0; k < n; k += 2) expected.push_back(k);
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(map.size(), expected.size());
    map.set(i(1), i(-1));
    map.set(i(0), i(-2));
    EXPECT_EQ(pairs(m).back()->key.as_int(), 1);
    EXPECT_EQ(pairs(m).front()->value.as_int(), -2);
    for (std::int64_t k = 0; k < n; ++k) {
        EXPECT_EQ(lookup(m, i(k)), k == 0 ? -2 : k == 1 ? -1 : k % 2 == 0 ? k * 10 : -1) << k;
    }
}

// A map and its copy built without removals are equal and display alike.
TEST_P(MapSizes, EqualityAndDisplaySkipHoles) {
    const std::int64_t n = GetParam();
    VmValue holed = int_map(n + 5);
    for (std::int64_t k = n; k < n + 5; ++k) holed.as_map().remove(i(k));
    for (std::int64_t k = 0; k < n; k += 3) holed.as_map().remove(i(k));
    VmValue plain = VmValue::make_map();
    for (std::int64_t k = 0; k < n; ++k) {
        if (k % 3 != 0) plain.as_map().set(i(k), i(k * 10));
    }
    EXPECT_TRUE(holed.equals(plain));
    EXPECT_TRUE(plain.equals(holed));
    EXPECT_EQ(holed.display(), plain.display());
    plain.as_map().set(i(n + 100), i(0));
    EXPECT_FALSE(holed.equals(plain));
    holed.as_map().set(i(n + 100), i(0));
    EXPECT_TRUE(holed.equals(plain));
    // The same pairs in another order are another map.
    if (n > 4) {
        VmValue moved = int_map(0);
        for (const VmMapEntry* e : pairs(plain)) moved.as_map().set(e->key, e->value);
        const VmValue first = pairs(moved).front()->key;
        moved.as_map().set(first, *moved.as_map().remove(first));
        EXPECT_FALSE(moved.equals(plain));
    }
}

// Keys of every kind a program can use, through many sets and removals, in
// random order, against a plain list of pairs searched from the front.
TEST(MapRemoval, EveryKindOfKeyAgainstAPlainList) {
    std::vector<VmValue> keys;
    for (std::int64_t k = -40; k < 160; ++k) keys.push_back(i(k * 3));
    for (int k = 0; k < 40; ++k) keys.push_back(str("s" + std::to_string(k)));
    keys.push_back(str(""));
    for (double d : {0.0, -0.0, 1.5, -2.25, 1e300, std::nan(""), 3.0}) keys.push_back(f(d));
    keys.push_back(VmValue::make_bool(true));
    keys.push_back(VmValue::make_bool(false));
    keys.push_back(VmValue::unit());
    keys.push_back(VmValue::null());
    keys.push_back(VmValue::make_function(0));
    keys.push_back(VmValue::make_function(7));
    keys.push_back(arr({i(1), i(2)}));
    keys.push_back(arr({}));
    keys.push_back(VmValue::make_tuple(std::vector<VmValue>{i(1), str("x")}));
    keys.push_back(VmValue::make_struct("Point", {{"x", i(1)}, {"y", i(2)}}));
    keys.push_back(int_map(3));

    std::vector<std::pair<VmValue, std::int64_t>> model;
    VmValue m = VmValue::make_map();
    VmMap& map = m.as_map();
    std::mt19937 random(12345);
    for (int round = 0; round < 20000; ++round) {
        const VmValue& key = keys[random() % keys.size()];
        auto found = model.begin();
        while (found != model.end() && !found->first.equals(key)) ++found;
        const int action = static_cast<int>(random() % 10);
        if (action < 4) {
            map.set(key, i(round));
            if (found != model.end()) {
                found->second = round;
            } else {
                model.emplace_back(key, round);
            }
        } else if (action < 8) {
            const std::optional<VmValue> removed = map.remove(key);
            ASSERT_EQ(removed.has_value(), found != model.end()) << round;
            if (removed) {
                ASSERT_EQ(removed->as_int(), found->second) << round;
                model.erase(found);
            }
        } else {
            const VmValue* value = map.find(key);
            ASSERT_EQ(value != nullptr, found != model.end()) << round;
            if (value) {
                ASSERT_EQ(value->as_int(), found->second) << round;
            }
        }
        if (round % 500 == 0 || round > 19900) {
            ASSERT_EQ(map.size(), model.size()) << round;
            std::size_t at = 0;
            for (const VmMapEntry& e : map) {
                ASSERT_TRUE(e.key.equals(model[at].first) || (e.key.is_float() && std::isnan(e.key.as_float())))
                    << round << " at " << at;
                ASSERT_EQ(e.value.as_int(), model[at].second) << round << " at " << at;
                ++at;
            }
        }
    }
}

// Many removals from a large map: the holes are compacted away (the map
// stays usable and its walks see only live pairs), and removing every pair
// leaves an empty map that fills again.
TEST(MapRemoval, ManyRemovalsThenRefill) {
    VmValue m = int_map(0);
    VmMap& map = m.as_map();
    constexpr std::int64_t kCount = 50000;
    for (std::int64_t k = 0; k < kCount; ++k) map.set(i(k * 5), i(k));
    for (std::int64_t k = 0; k < kCount; ++k) {
        if (k % 10 != 0) {
            ASSERT_EQ(map.remove(i(k * 5))->as_int(), k);
        }
    }
    EXPECT_EQ(map.size(), static_cast<std::size_t>(kCount / 10));
    std::int64_t expected = 0;
    for (const VmMapEntry& e : map) {
        EXPECT_EQ(e.key.as_int(), expected * 5);
        expected += 10;
    }
    for (std::int64_t k = 0; k < kCount; k += 10) ASSERT_EQ(map.remove(i(k * 5))->as_int(), k);
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(m.display(), "{}");
    for (std::int64_t k = 0; k < 100; ++k) map.set(str(std::to_string(k)), i(k));
    EXPECT_EQ(lookup(m, str("99")), 99);
    EXPECT_EQ(pairs(m).front()->key.as_string(), "0");
}

}  // namespace
}  // namespace orlith
