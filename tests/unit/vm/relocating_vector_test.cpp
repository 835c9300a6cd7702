// The list behind arrays and maps moves its values as bytes when it grows
// or closes a gap. Strings carry reference counts, so each case checks that
// every value is still there, in order, and is counted exactly once per
// holder: a lost, doubled or stale element shows as a wrong text or count.
#include "vm/relocating_vector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/sanitizers.h"
#include "vm/value.h"

#if defined(ORLITH_ADDRESS_SANITIZER)
// The failure case asks for more memory than exists: let the allocator
// answer null, as the C library does, instead of stopping the run.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace orlith {
namespace {

using vm::RelocatingVector;

VmValue str(const std::string& s) { return VmValue::make_string(s); }

std::uintptr_t refs(const VmValue& v) { return v.object()->ref_count(); }

std::vector<VmValue> strings(std::size_t n, const std::string& prefix = "s") {
    std::vector<VmValue> out;
    for (std::size_t k = 0; k < n; ++k) out.push_back(str(prefix + std::to_string(k)));
    return out;
}

// The texts of the list, in order.
std::vector<std::string> texts(const VmValueList& list) {
    std::vector<std::string> out;
    for (const VmValue& v : list) out.emplace_back(v.as_string());
    return out;
}

// Sizes around the first blocks, each doubling, and blocks large enough for
// the C library to keep them as mapped pages.
class ListSizes : public testing::TestWithParam<std::size_t> {};

TEST_P(ListSizes, GrowingKeepsEveryValueInOrderCountedOnce) {
    const std::vector<VmValue> originals = strings(GetParam());
    {
        VmValueList list;
        for (std::size_t k = 0; k < originals.size(); ++k) {
            if (k % 2 == 0) {
                list.push_back(originals[k]);
            } else {
                VmValue copy = originals[k];
                list.emplace_back(std::move(copy));
            }
            ASSERT_GE(list.capacity(), list.size());
        }
        ASSERT_EQ(list.size(), originals.size());
        for (std::size_t k = 0; k < originals.size(); ++k) {
            ASSERT_EQ(list[k].object(), originals[k].object()) << k;
            ASSERT_EQ(refs(originals[k]), 2u) << k;
        }
        if (!list.empty()) {
            EXPECT_EQ(list.front().as_string(), "s0");
            EXPECT_EQ(list.back().as_string(), "s" + std::to_string(originals.size() - 1));
        }
    }
    for (const VmValue& v : originals) ASSERT_EQ(refs(v), 1u) << "the list released each value once";
}

TEST_P(ListSizes, ReservedRoomIsUsedWithoutMovingAgain) {
    const std::vector<VmValue> originals = strings(GetParam());
    VmValueList list;
    list.reserve(originals.size());
    const VmValue* block = list.data();
    for (const VmValue& v : originals) list.push_back(v);
    if (!originals.empty()) {
        EXPECT_EQ(list.data(), block);
    }
    EXPECT_EQ(list.capacity(), originals.size());
    list.clear();
    EXPECT_TRUE(list.empty());
    for (const VmValue& v : originals) ASSERT_EQ(refs(v), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ListSizes, testing::Values(0, 1, 3, 4, 5, 8, 9, 100, 4097, 70000));

// Appending a value of the list itself when the block is full: the value
// must be copied before the block moves.
TEST(RelocatingVector, AppendingItsOwnElementWhileGrowing) {
    VmValueList list;
    list.push_back(str("first"));
    list.push_back(str("second"));
    for (int round = 0; round < 6; ++round) {
        while (list.size() < list.capacity()) list.push_back(str("filler"));
        list.push_back(list.front());
        ASSERT_EQ(list.back().object(), list.front().object());
        list.emplace_back(list[1]);
        ASSERT_EQ(list.back().as_string(), "second");
    }
    EXPECT_EQ(refs(list.front()), 7u);
    EXPECT_EQ(refs(list[1]), 7u);

    while (list.size() < list.capacity()) list.push_back(str("filler"));
    list.resize(list.size() + 3, list.front());
    EXPECT_EQ(list.back().object(), list.front().object());
    EXPECT_EQ(refs(list.front()), 10u);
}

// A random run of edits in the middle and at the ends, checked step by step
// against a std::vector of the texts; at the end every value made is held
// exactly once per place it sits in the list.
TEST(RelocatingVector, EditsMatchAPlainVector) {
    std::vector<VmValue> made;
    VmValueList list;
    std::vector<std::string> model;
    std::uint64_t state = 12345;
    const auto next = [&state](std::size_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((state >> 33) % bound);
    };
    const auto fresh = [&made]() {
        made.push_back(str("v" + std::to_string(made.size())));
        return made.back();
    };
    for (int step = 0; step < 3000; ++step) {
        switch (next(7)) {
            case 0:
            case 1: {
                VmValue v = fresh();
                model.emplace_back(v.as_string());
                list.push_back(std::move(v));
                break;
            }
            case 2: {
                const std::size_t at = next(list.size() + 1);
                VmValue v = fresh();
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), std::string(v.as_string()));
                const VmValue* placed = list.insert(list.begin() + at, v);
                ASSERT_EQ(placed, list.begin() + at);
                break;
            }
            case 3:
                if (!list.empty()) {
                    const std::size_t at = next(list.size());
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                    const VmValue* after = list.erase(list.begin() + at);
                    ASSERT_EQ(after, list.begin() + at);
                }
                break;
            case 4:
                if (!list.empty()) {
                    const std::size_t first = next(list.size());
                    const std::size_t last = first + next(list.size() - first + 1);
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(first),
                                model.begin() + static_cast<std::ptrdiff_t>(last));
                    list.erase(list.begin() + first, list.begin() + last);
                }
                break;
            case 5:
                if (!list.empty()) {
                    model.pop_back();
                    list.pop_back();
                }
                break;
            case 6: {
                const std::size_t n = next(list.size() + 8);
                if (n <= list.size()) {
                    model.resize(n);
                    list.resize(n);
                } else {
                    VmValue v = fresh();
                    model.resize(n, std::string(v.as_string()));
                    list.resize(n, v);
                }
                break;
            }
        }
        ASSERT_EQ(texts(list), model) << "after step " << step;
    }
    for (const VmValue& v : made) {
        std::uintptr_t held = 1;
        for (const VmValue& w : list) held += w.object() == v.object() ? 1 : 0;
        ASSERT_EQ(refs(v), held) << v.as_string();
    }
}

TEST(RelocatingVector, CopiesShareValuesAndMovesTakeTheBlock) {
    const std::vector<VmValue> originals = strings(5);
    VmValueList list{originals[0], originals[1], originals[2]};
    EXPECT_EQ(refs(originals[0]), 2u);

    VmValueList copy = list;
    EXPECT_EQ(texts(copy), texts(list));
    EXPECT_EQ(refs(originals[0]), 3u);

    const VmValue* block = list.data();
    VmValueList moved = std::move(list);
    EXPECT_EQ(moved.data(), block);
    EXPECT_TRUE(list.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty
    EXPECT_EQ(refs(originals[0]), 3u);

    copy = moved;  // replaces the old copy's values
    EXPECT_EQ(refs(originals[0]), 3u);
    copy = VmValueList{originals[3], originals[4]};
    EXPECT_EQ(texts(copy), (std::vector<std::string>{"s3", "s4"}));
    EXPECT_EQ(refs(originals[0]), 2u);

    std::vector<VmValue> source{originals[1], originals[2]};
    VmValueList taken(std::move(source));
    EXPECT_TRUE(source.empty());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(texts(taken), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(refs(originals[1]), 3u);

    taken.assign(4, originals[0]);
    EXPECT_EQ(texts(taken), (std::vector<std::string>{"s0", "s0", "s0", "s0"}));
    EXPECT_EQ(refs(originals[1]), 2u);
    EXPECT_EQ(refs(originals[0]), 6u);

    taken.clear();
    EXPECT_EQ(refs(originals[0]), 2u);
}

// The failures the built-ins turn into "cannot allocate" messages: a length
// no block can hold, and a block the allocator cannot give. Either leaves
// the list as it was.
TEST(RelocatingVector, FailedGrowthThrowsAndKeepsTheValues) {
    const std::vector<VmValue> originals = strings(3);
    VmValueList list{originals[0], originals[1], originals[2]};
    const VmValue* block = list.data();
    EXPECT_THROW(list.reserve(VmValueList::max_size() + 1), std::length_error);
    EXPECT_THROW(list.reserve(VmValueList::max_size()), std::bad_alloc);
    EXPECT_EQ(list.data(), block);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"s0", "s1", "s2"}));
    EXPECT_EQ(refs(originals[0]), 2u);
}

// Map pairs move the same way: the key and the value of each stay together.
TEST(RelocatingVector, MapPairsMoveWhole) {
    const std::vector<VmValue> keys = strings(1000, "k");
    const std::vector<VmValue> values = strings(1000, "v");
    VmMapEntryList pairs;
    for (std::size_t k = 0; k < keys.size(); ++k) pairs.push_back(VmMapEntry{keys[k], values[k]});
    pairs.erase(pairs.begin() + 10, pairs.begin() + 20);
    pairs.insert(pairs.begin(), VmMapEntry{keys[10], values[10]});
    ASSERT_EQ(pairs.size(), 991u);
    EXPECT_EQ(pairs[0].key.as_string(), "k10");
    EXPECT_EQ(pairs[0].value.as_string(), "v10");
    for (std::size_t k = 11; k < pairs.size(); ++k) {
        ASSERT_EQ(pairs[k].key.object(), keys[k + 9].object());
        ASSERT_EQ(pairs[k].value.object(), values[k + 9].object());
    }
    EXPECT_EQ(refs(keys[15]), 1u);
    EXPECT_EQ(refs(values[10]), 2u);
}

}  // namespace
}  // namespace orlith
