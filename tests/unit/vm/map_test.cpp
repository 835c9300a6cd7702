// Map look-ups must give the same answers with and without the hash index
// that larger maps keep: first match wins, keys compare by the language's
// equality, and the index follows pairs appended or removed through the
// entry list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vm/value.h"

namespace orlith {
namespace {

VmValue i(std::int64_t v) { return VmValue::make_int(v); }
VmValue f(double v) { return VmValue::make_float(v); }
VmValue str(const std::string& s) { return VmValue::make_string(s); }
VmValue arr(std::vector<VmValue> items) { return VmValue::make_array(std::move(items)); }
// Appends a pair straight to the entry list, as a built-in may, bypassing set().
void append(VmMap& map, VmValue key, VmValue value) {
    map.entries.push_back(VmMapEntry{std::move(key), std::move(value)});
}

// A map of `n` Int keys 0..n-1, each mapped to its key times ten.
VmValue int_map(std::int64_t n) {
    std::vector<VmMapEntry> entries;
    for (std::int64_t k = 0; k < n; ++k) entries.push_back({i(k), i(k * 10)});
    return VmValue::make_map(std::move(entries));
}

std::int64_t lookup(const VmValue& map, const VmValue& key) {
    const VmValue* v = map.as_map().find(key);
    return v == nullptr ? -1 : v->as_int();
}

// Sizes on both sides of the point where a map starts indexing.
class MapSizes : public testing::TestWithParam<std::int64_t> {};

TEST_P(MapSizes, FirstEqualKeyWinsAndTagsNeverMix) {
    VmValue m = int_map(GetParam());
    VmMap& map = m.as_map();
    append(map, i(3), i(-1));  // a later duplicate of key 3
    append(map, f(3.0), i(-2));
    append(map, str("3"), i(-3));
    append(map, f(-0.0), i(-4));
    append(map, f(std::nan("")), i(-5));
    EXPECT_EQ(lookup(m, i(3)), 30);
    EXPECT_EQ(lookup(m, f(3.0)), -2);
    EXPECT_EQ(lookup(m, str("3")), -3);
    EXPECT_EQ(lookup(m, f(0.0)), -4) << "0.0 equals -0.0";
    EXPECT_EQ(lookup(m, f(std::nan(""))), -1) << "NaN equals nothing";
    EXPECT_EQ(lookup(m, i(GetParam())), -1);

    map.set(i(3), i(33));
    EXPECT_EQ(lookup(m, i(3)), 33);
    EXPECT_EQ(map.entries[3].value.as_int(), 33) << "set changes the first pair only";
    EXPECT_EQ(map.entries[static_cast<std::size_t>(GetParam())].value.as_int(), -1);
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

TEST_P(MapSizes, RemovingThroughTheEntryListIsSeenByTheNextLookup) {
    VmValue m = int_map(GetParam());
    VmMap& map = m.as_map();
    ASSERT_EQ(lookup(m, i(0)), 0);
    map.entries.erase(map.entries.begin());
    EXPECT_EQ(lookup(m, i(0)), -1);
    EXPECT_EQ(lookup(m, i(1)), 10);
    EXPECT_EQ(lookup(m, i(GetParam() - 1)), (GetParam() - 1) * 10);
    map.set(i(0), i(5));
    EXPECT_EQ(lookup(m, i(0)), 5);
    EXPECT_EQ(map.entries.back().key.as_int(), 0);
}

INSTANTIATE_TEST_SUITE_P(SmallAndIndexed, MapSizes, testing::Values(4, 11, 12, 13, 40, 1000));

TEST(MapIndex, ShrinkingBelowTheThresholdAndGrowingAgainKeepsPositionsRight) {
    VmValue m = int_map(20);
    VmMap& map = m.as_map();
    ASSERT_EQ(lookup(m, i(19)), 190);
    map.entries.erase(map.entries.begin(), map.entries.begin() + 15);  // keys 15..19 left
    EXPECT_EQ(lookup(m, i(17)), 170);
    for (std::int64_t k = 100; k < 120; ++k) map.set(i(k), i(k));
    for (std::int64_t k = 15; k < 20; ++k) EXPECT_EQ(lookup(m, i(k)), k * 10);
    for (std::int64_t k = 100; k < 120; ++k) EXPECT_EQ(lookup(m, i(k)), k);
    EXPECT_EQ(lookup(m, i(0)), -1);
    EXPECT_EQ(map.entries.size(), 25u);
}

TEST(MapIndex, StringKeysCompareByTextAndReindexFollowsInPlaceEdits) {
    std::vector<VmMapEntry> entries;
    for (int k = 0; k < 50; ++k) entries.push_back({str("key" + std::to_string(k)), i(k)});
    VmValue m = VmValue::make_map(std::move(entries));
    EXPECT_EQ(lookup(m, str("key42")), 42);
    EXPECT_EQ(lookup(m, str("key50")), -1);
    m.as_map().entries[42].key = str("renamed");
    m.as_map().reindex();
    EXPECT_EQ(lookup(m, str("key42")), -1);
    EXPECT_EQ(lookup(m, str("renamed")), 42);
}

TEST(MapIndex, IntKeysCrowdingOneProbeStartAreStillFoundAndNegativeKeysWork) {
    // Multiples of 65,521 (the prime below 65,536) all start at one slot of
    // a 65,536-slot table; the map notices while indexing and spreads them
    // by hash.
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
    // Strides that share factors with 2^k - 1 (7, 9, 73), a crowding one
    // (the prime below 4,096 for the 4,096-slot table), and updates.
    for (const std::int64_t stride : {std::int64_t{1}, std::int64_t{7}, std::int64_t{9}, std::int64_t{73},
                                      std::int64_t{4093}}) {
        VmValue m = VmValue::make_map();
        VmMap& map = m.as_map();
        for (std::int64_t k = 0; k < 1500; ++k) map.set(i(k * stride), i(k));
        for (std::int64_t k = 0; k < 1500; k += 3) map.set(i(k * stride), i(-k));
        ASSERT_EQ(map.entries.size(), 1500u) << stride;
        for (std::int64_t k = 0; k < 1500; ++k) {
            EXPECT_EQ(map.entries[static_cast<std::size_t>(k)].key.as_int(), k * stride) << stride;
            EXPECT_EQ(lookup(m, i(k * stride)), k % 3 == 0 ? -k : k) << stride;
        }
        if (stride > 1) {
            EXPECT_EQ(lookup(m, i(stride + 1)), -1) << stride;
        }
        EXPECT_EQ(lookup(m, i(-1)), -1) << stride;
        EXPECT_EQ(lookup(m, f(7.0)), -1) << stride;
    }
}

}  // namespace
}  // namespace orlith
