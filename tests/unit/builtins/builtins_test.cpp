/*
 * Checks the fixed table of builtin names, kAll, against the lookup helpers in builtins.h. It
 * covers the count and uniqueness of names, name-to-id round trips, exact case-sensitive matching,
 * and which names delegate to another entry's interpreter handler. It also checks which names are
 * reachable only through extern rather than by name, and how many names each family prefix holds.
 * Several tests walk kAll by index and cast the index to BuiltinId, so they rely on ids running
 * from 0 to kCount - 1 in table order.
 */
#include "builtins/builtins.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace orlith {
namespace {

using builtins::kAll;
using builtins::kCount;

TEST(BuiltinNames, ListHoldsTwoHundredTwoDistinctNames) {
    EXPECT_EQ(kCount, 202u);
    // A set drops duplicates, so its size equals kCount only when no two entries share a name.
    std::set<std::string_view> names;
    for (const auto& b : kAll) names.insert(b.name);
    EXPECT_EQ(names.size(), kCount);
}

TEST(BuiltinNames, EveryNameLooksUpToItsOwnId) {
    for (std::size_t i = 0; i < kCount; ++i) {
        // lookup goes from text to id and index goes back from id to table position; getting i
        // back shows each name finds its own entry, not an earlier one with the same text.
        auto id = builtins::lookup(kAll[i].name);
        ASSERT_TRUE(id.has_value()) << kAll[i].name;
        EXPECT_EQ(builtins::index(*id), i) << kAll[i].name;
    }
}

TEST(BuiltinNames, LookupIsExactAndCaseSensitive) {
    using namespace std::string_view_literals;
    // Each text is a near miss of a real name: wrong case, one character short or extra, a leading
    // space, or a trailing NUL. The sv suffix keeps that NUL in the view's length; a plain literal
    // would stop at the NUL and test the bare name instead.
    const std::string_view unknown[] = {""sv,      "Print",         "PRINT",
                                        "beep",    "messageboxa",   "prin",
                                        "printt",  " print",        "gui_draw_rounded_rect_outlin",
                                        "println", "os_get_env\0"sv};
    for (std::string_view text : unknown) {
        EXPECT_FALSE(builtins::lookup(text).has_value()) << text;
    }
    EXPECT_EQ(builtins::lookup("Beep"), BuiltinId::Beep);
    EXPECT_EQ(builtins::lookup("MessageBoxA"), BuiltinId::MessageBoxA);
    // static_assert proves lookup and name both work in constant expressions, so these checks run
    // at compile time.
    static_assert(builtins::lookup("assert_eq") == BuiltinId::assert_eq);
    static_assert(builtins::name(BuiltinId::gui_draw_rounded_rect_outline) ==
                  "gui_draw_rounded_rect_outline");
}

TEST(BuiltinNames, NameLengthsRunFromThreeToTwentyFourPlusOneOfTwentyNine) {
    std::set<std::size_t> lengths;
    for (const auto& b : kAll) lengths.insert(b.name.size());
    std::set<std::size_t> expected;
    // Every length from 3 to 24 occurs; the lone 29 is gui_draw_rounded_rect_outline (4 + 5 + 8 +
    // 5 + 7 characters), the name checked at compile time above.
    for (std::size_t n = 3; n <= 24; ++n) expected.insert(n);
    expected.insert(29);
    EXPECT_EQ(lengths, expected);
}

TEST(BuiltinNames, EightPairsShareAnInterpreterHandler) {
    std::vector<std::pair<std::string_view, std::string_view>> shared;
    for (const auto& b : kAll) {
        // An entry whose handler carries a different name is a delegate; the pair records delegate
        // then owner, in table order.
        if (builtins::name(b.handler) != b.name) shared.emplace_back(b.name, builtins::name(b.handler));
        // A handler owner handles itself, so one hop always reaches the handler.
        EXPECT_EQ(builtins::handler(b.handler), b.handler) << b.name;
    }
    // The vector is compared as is, so these pairs must stay in the order their delegates appear
    // in kAll.
    std::vector<std::pair<std::string_view, std::string_view>> expected = {
        {"print", "show"},
        {"input", "enter"},
        {"array_push", "push"},
        {"time_now_ms", "os_time_ms"},
        {"os_family", "os_name"},
        {"gui_set_font_family", "gui_set_font"},
        {"gui_get_font_family", "gui_get_font"},
        {"gui_is_key_pressed", "gui_is_key_down"},
    };
    EXPECT_EQ(shared, expected);
}

TEST(BuiltinNames, SixNamesAreReachedOnlyThroughExtern) {
    std::set<std::string_view> extern_only;
    for (std::size_t i = 0; i < kCount; ++i) {
        auto id = static_cast<BuiltinId>(i);
        // extern_only is asked by id, not by name, and every id from 0 to kCount - 1 is visited.
        if (builtins::extern_only(id)) extern_only.insert(builtins::name(id));
    }
    EXPECT_EQ(extern_only,
              (std::set<std::string_view>{"puts", "abs", "sleep", "usleep", "Beep", "MessageBoxA"}));
}

TEST(BuiltinNames, CalledByNameAreTheOneHundredNinetySixOthers) {
    std::size_t count = 0;
    for (const auto& b : kAll) {
        // called_by_name must agree entry by entry with a reach of Global, and 196 is the 202
        // names less the six extern-only ones.
        EXPECT_EQ(builtins::called_by_name(b.name), b.reach == BuiltinReach::Global) << b.name;
        count += builtins::called_by_name(b.name) ? 1 : 0;
    }
    EXPECT_EQ(count, 196u);
    // Texts absent from the table, including main and a capitalized type name, are never callable
    // by name.
    for (std::string_view other : {"", "Print", "printx", "Int", "main"}) EXPECT_FALSE(builtins::called_by_name(other));
}

TEST(BuiltinNames, FamilyPrefixesHaveTheirCounts) {
    // starts_with matches only at the start, so the 19 names counted for "ui_" exclude the 47
    // "gui_" names.
    auto count_prefix = [](std::string_view prefix) {
        std::size_t n = 0;
        for (const auto& b : kAll) n += b.name.starts_with(prefix) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count_prefix("gui_"), 47u);
    EXPECT_EQ(count_prefix("ui_"), 19u);
    EXPECT_EQ(count_prefix("net_"), 13u);
    EXPECT_EQ(count_prefix("mem_"), 8u);
    EXPECT_EQ(count_prefix("cpu_"), 4u);
    EXPECT_EQ(count_prefix("channel_"), 8u);
    EXPECT_EQ(count_prefix("fs_"), 12u);
    EXPECT_EQ(count_prefix("json_"), 10u);
    EXPECT_EQ(count_prefix("str_"), 10u);
}

}  // namespace
}  // namespace orlith
