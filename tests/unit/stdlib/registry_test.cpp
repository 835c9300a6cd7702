/*
 * Checks the standard-module registry, both against a fixture set of module texts and against the
 * built-in set. canonicalize_std_name gives a canonical name only when that module is in the given
 * set. get_std_module_source returns the full name together with a view into the stored text.
 * available_module_list names the modules that are present.
 */
#include "stdlib/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orlith;

namespace orlith_test {
stdlib::ModuleTexts fixture_module_texts();
}

namespace {

// Built once during static initialisation and shared by every test. The views taken below point
// into it.
const stdlib::ModuleTexts kFixture = orlith_test::fixture_module_texts();

// Linear search by exact name. An unknown name records a failure and gives an empty view, so the
// test goes on.
std::string_view fixture_text(std::string_view name) {
    for (const auto& t : kFixture) {
        if (t.name == name) return t.text;
    }
    ADD_FAILURE() << "no fixture text " << name;
    return {};
}

}  // namespace

// Embedding keeps module order and bytes, multi-byte UTF-8 included. It turns each CR LF into LF,
// leaves a lone CR in place, allows an empty text and dotted names, and keeps a 3000-line text of
// 96,000 bytes intact.
TEST(EmbedTexts, KeepsBytesNamesAndOrderAndTurnsCrLfIntoLf) {
    std::vector<std::string_view> names;
    for (const auto& t : kFixture) names.push_back(t.name);
    EXPECT_EQ(names, (std::vector<std::string_view>{"crlf", "empty", "math", "multi.dot", "string",
                                                    "test", "big"}));
    EXPECT_EQ(fixture_text("string"),
              "# caf\xC3\xA9 \xF0\x9F\x98\x80\nfn up(s: String) -> String\n    return s\n");
    EXPECT_EQ(fixture_text("crlf"), "line one\nline two\nlone\rcr\n");
    EXPECT_EQ(fixture_text("empty"), "");
    EXPECT_EQ(fixture_text("multi.dot"), "x");
    std::string big;
    for (int i = 0; i < 3000; ++i) big += std::string(31, 'a') + "\n";
    EXPECT_EQ(fixture_text("big"), big);
}

// Only a literal "std/" or "std:" prefix counts, after leading whitespace. What follows it is not
// checked, so "std:" alone counts, while "std" and upper-case "STD:" do not.
TEST(StdlibRegistry, IsStdModuleLooksAtThePrefixOnly) {
    EXPECT_TRUE(stdlib::is_std_module("std/gui"));
    EXPECT_TRUE(stdlib::is_std_module("  std:nothing-like-this "));
    EXPECT_TRUE(stdlib::is_std_module("std:"));
    EXPECT_FALSE(stdlib::is_std_module("gui"));
    EXPECT_FALSE(stdlib::is_std_module("std"));
    EXPECT_FALSE(stdlib::is_std_module("STD:gui"));
}

TEST(StdlibRegistry, CanonicalizesNamesAndAliasesOfPresentModules) {
    struct Case {
        const char* text;
        const char* canonical;  // nullptr: nothing
    };
    // Rows map a text to its canonical name or to nothing. One std prefix is allowed, with no
    // space after it. Case matters, and surrounding whitespace is trimmed. str, assert and testing
    // are aliases.
    const std::vector<Case> cases = {
        {"math", "math"},         {"std:math", "math"},   {"std/math", "math"},
        {"str", "string"},        {"std:str", "string"},  {"std/str", "string"},
        {"  str\t", "string"},    {"string", "string"},   {"\xE3\x80\x80std:str\n", "string"},
        {"assert", "test"},       {"std:assert", "test"}, {"testing", "test"},
        {"std:std:math", nullptr}, {"std: math", nullptr}, {"Math", nullptr},
        {"MATH", nullptr},        {"math.ol", nullptr},   {"std:", nullptr},
        {"", nullptr},            {"std:Str", nullptr},
        // Known aliases whose module is not in the set are not claimed.
        {"gui", nullptr},         {"std:sound", nullptr},
        // Texts in the set that are no module name are not modules.
        {"crlf", nullptr},        {"std:big", nullptr},
    };
    for (const Case& c : cases) {
        // Passing kFixture limits the answer to modules present in that set.
        const auto got = stdlib::canonicalize_std_name(c.text, kFixture);
        if (c.canonical) {
            ASSERT_TRUE(got) << c.text;
            EXPECT_EQ(*got, c.canonical) << c.text;
        } else {
            EXPECT_FALSE(got) << c.text << " gave " << *got;
        }
    }
}

TEST(StdlibRegistry, SourceCarriesFullNameAndLendsTheEmbeddedText) {
    for (const char* text : {"str", "std/string", "std:string", " string "}) {
        const auto source = stdlib::get_std_module_source(text, kFixture);
        ASSERT_TRUE(source) << text;
        EXPECT_EQ(source->full_name, "std:string");
        // Equal data pointers show the source views the stored text rather than copying it, so the
        // set must outlive the result.
        EXPECT_EQ(source->source.data(), fixture_text("string").data());
    }
    EXPECT_EQ(stdlib::get_std_module_source("assert", kFixture)->full_name, "std:test");
    EXPECT_FALSE(stdlib::get_std_module_source("std:gui", kFixture));
}

TEST(StdlibRegistry, AvailableListNamesOnlyPresentModulesInOrder) {
    // Only present modules appear, in set order, with std:assert listed after std:test. An empty
    // set gives an empty string.
    EXPECT_EQ(stdlib::available_module_list(kFixture), "std:math, std:string, std:test, std:assert");
    EXPECT_EQ(stdlib::available_module_list(stdlib::ModuleTexts{}), "");
}

TEST(StdlibRegistry, BuiltinModulesAreNamedByTheirCanonicalNames) {
    for (const auto& t : stdlib::builtin_module_texts()) {
        // Called with no set, each built-in name must map to itself. Each text must be nonempty,
        // free of CR and end in a newline.
        EXPECT_EQ(stdlib::canonicalize_std_name(t.name), t.name);
        EXPECT_FALSE(t.text.empty()) << t.name;
        EXPECT_EQ(t.text.find('\r'), std::string_view::npos) << t.name;
        EXPECT_EQ(t.text.back(), '\n') << t.name;
    }
}
