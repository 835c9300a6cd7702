#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "json/parsed_document.h"

namespace orlith::json {
namespace {

// An engine's text as the cache sees it: an object shared by its holders.
using Text = std::shared_ptr<const std::string>;
struct HeldText {
    static const void* identity(const Text& text) { return text.get(); }
    static bool alone(const Text& text) { return text.use_count() == 1; }
};
using Cache = DocumentCache<Text, HeldText>;

Text text(std::string s) { return std::make_shared<const std::string>(std::move(s)); }

const JsonValue* found(Cache& cache, const Text& t, std::string_view path) { return cache.read(t, *t).find(path); }

TEST(DocumentCache, ReadsATextOnceAndEveryOtherTextOnItsOwn) {
    Cache cache;
    const Text a = text(R"({"v": 1})");
    const Text same_bytes = text(*a);
    const ParsedDocument& first = cache.read(a, *a);
    EXPECT_EQ(&cache.read(a, *a), &first);
    EXPECT_NE(&cache.read(same_bytes, *same_bytes), &first);
    EXPECT_EQ(found(cache, a, "v")->as_i64(), 1);
    EXPECT_EQ(found(cache, same_bytes, "v")->as_i64(), 1);
}

// Holding the text keeps its object alive, so no later text can take its
// address while its document is kept; a text only the cache holds is let go
// at the next read, and no more than kKept documents are ever kept.
TEST(DocumentCache, HoldsItsTextsAndLetsGoOfThoseNobodyElseHolds) {
    Cache cache;
    Text a = text(R"({"v": 1})");
    const std::weak_ptr<const std::string> watch = a;
    cache.read(a, *a);
    a.reset();
    EXPECT_FALSE(watch.expired());
    const Text b = text(R"({"v": 2})");
    EXPECT_EQ(found(cache, b, "v")->as_i64(), 2);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(cache.kept(), 1u);

    std::vector<Text> many;
    for (int i = 0; i < 10; ++i) {
        many.push_back(text("[" + std::to_string(i) + "]"));
        EXPECT_EQ(found(cache, many.back(), "[0]")->as_i64(), i);
        EXPECT_LE(cache.kept(), Cache::kKept);
    }
}

// With every kept text still held elsewhere, the shortest text's document
// goes: it costs least to read again.
TEST(DocumentCache, DropsTheShortestTextsDocumentWhenFull) {
    Cache cache;
    const Text large = text(R"({"items": [1, 2, 3, 4, 5, 6, 7, 8, 9]})");
    const Text small = text("[1]");
    const Text middle = text(R"({"a": [1, 2]})");
    const ParsedDocument& kept = cache.read(large, *large);
    cache.read(small, *small);
    cache.read(middle, *middle);
    EXPECT_EQ(small.use_count(), 2);
    const Text newcomer = text(R"({"b": true, "c": 0})");
    cache.read(newcomer, *newcomer);
    EXPECT_EQ(small.use_count(), 1);
    EXPECT_EQ(large.use_count(), 2);
    EXPECT_EQ(&cache.read(large, *large), &kept);
}

TEST(ParsedDocument, TextsThatAreNoDocumentFindNothing) {
    for (const char* bad : {"", "[1, 2", "{} x", "tru"}) {
        const ParsedDocument doc{std::string_view(bad)};
        EXPECT_FALSE(doc.ok()) << bad;
        EXPECT_EQ(doc.find(""), nullptr) << bad;
    }
}

// An object large enough to be searched through its sorted keys answers as
// the document's own member-by-member query does.
TEST(ParsedDocument, LargeObjectsAnswerAsAScanDoes) {
    std::string s = "{";
    for (int i = 39; i >= 0; --i) s += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    s += R"("k7": -1, "": 99, "\u00e9": 5, "é": 6, "k": {"k": [0, {"k0": 8}]}, "a\u0062": 2, "ab": 3})";
    const ParsedDocument doc{s};
    const JsonValue plain = JsonValue::parse(s).value();
    ASSERT_GE(plain.as_object()->size(), ParsedDocument::kSortedFrom);
    for (const char* path : {"k0", "k7", "k39", "k40", "k", "k.k[1].k0", "k.k[0]", "é", "ab", "", "k3x", "a", "l",
                             "k39.x", "k[0]"}) {
        const JsonValue* expected = plain.query(path);
        const JsonValue* got = doc.find(path);
        ASSERT_EQ(got == nullptr, expected == nullptr) << path;
        if (got != nullptr) {
            EXPECT_EQ(*got, *expected) << path;
        }
    }
    EXPECT_EQ(doc.find("k7")->as_i64(), 7);
    EXPECT_EQ(doc.find("é")->as_i64(), 5);
    EXPECT_EQ(doc.find("ab")->as_i64(), 2);
}

}  // namespace
}  // namespace orlith::json
