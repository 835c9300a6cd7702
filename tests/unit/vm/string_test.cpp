// Strings remember whether they are pure ASCII (then characters are bytes
// and indexing needs no decoding); the flag must be exact wherever the
// non-ASCII byte sits and however the string was built. Other strings keep
// a cursor, so a scan by index walks each character once.
#include <gtest/gtest.h>

#include <string>

#include "runtime/char_cursor.h"
#include "vm/value.h"
#include "vm_test_support.h"

namespace orlith {
namespace {

TEST(VmStringAscii, FlagFindsANonAsciiByteAtEveryPosition) {
    for (std::size_t length = 0; length < 20; ++length) {
        const std::string plain(length, 'a');
        EXPECT_TRUE(VmValue::make_string(plain).string_object().is_ascii()) << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::string text = plain;
            text[at] = static_cast<char>(0xC3);
            EXPECT_FALSE(VmValue::make_string(text).string_object().is_ascii()) << length << " " << at;
        }
    }
}

TEST(VmStringAscii, ConcatenationKeepsTheFlag) {
    const VmValue ascii = VmValue::make_string("plain text");
    const VmValue accented = VmValue::make_string("caf\xC3\xA9");
    EXPECT_TRUE(VmValue::concat(ascii.string_object(), ascii.string_object()).string_object().is_ascii());
    EXPECT_FALSE(VmValue::concat(ascii.string_object(), accented.string_object()).string_object().is_ascii());
    EXPECT_FALSE(VmValue::concat(accented.string_object(), ascii.string_object()).string_object().is_ascii());
    const VmValue joined = VmValue::concat(accented.string_object(), ascii.string_object());
    EXPECT_EQ(joined.as_string(), "caf\xC3\xA9plain text");
    EXPECT_FALSE(VmValue::concat(std::string_view("ab"), std::string_view("\xC3\xA9")).string_object().is_ascii());
}

using test::Code;
using test::Pool;
using enum Opcode;

// s[i] for i from 0 below n, in the machine's loop; the result is s[n - 1].
void scan(Pool& p, Code& c, const std::string& text, std::int64_t n) {
    c.op(LoadConst, p.text(text)).op(StoreLocal, 0).op(Pop);
    c.op(LoadConst, p.integer(0)).op(StoreLocal, 1).op(Pop);
    const auto top = c.here();
    c.op(LoadLocal, 1).op(LoadConst, p.integer(n)).op(Less);
    const auto exit = c.jump(JumpIfFalse);
    c.op(LoadLocal, 0).op(LoadLocal, 1).op(Index).op(Pop);
    c.op(LoadLocal, 1).op(LoadConst, p.integer(1)).op(Add).op(StoreLocal, 1).op(Pop).op(Jump, top);
    c.land(exit);
    c.op(LoadLocal, 0).op(LoadConst, p.integer(n - 1)).op(Index);
}

TEST(VmStringIndex, AScanWalksEachCharacterOnce) {
    constexpr std::int64_t n = 4000;
    std::string text;
    for (std::int64_t i = 0; i < n; ++i) text += i % 2 == 0 ? "\xC3\xA9" : "x";
    Pool p;
    Code c;
    scan(p, c, text, n);
    runtime::count_walked_characters(true);
    EXPECT_EQ(test::outcome(p, c), "=> String x");
    const std::uint64_t walked = runtime::walked_characters();
    runtime::count_walked_characters(false);
    // Decoding from the start on each index would walk n * n / 2.
    EXPECT_LE(walked, 2 * n);
    EXPECT_GE(walked, n - 1);
}

// A string grown in place by its only owner after it was indexed: the
// characters at the old end can change (here a cut sequence completes).
TEST(VmStringIndex, IndexingFollowsAStringGrownInPlace) {
    Pool p;
    Code c;
    c.op(LoadConst, p.text("\xE2")).op(LoadConst, p.text("\x82")).op(Add).op(StoreLocal, 0).op(Pop);
    c.op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Index).op(Pop);
    c.op(LoadLocal, 0).op(LoadConst, p.text("\xAC")).op(Add).op(StoreLocal, 0).op(Pop);
    c.op(LoadLocal, 0).op(LoadConst, p.integer(0)).op(Index);
    EXPECT_EQ(test::outcome(p, c), "=> String \xE2\x82\xAC");
    c.op(Pop).op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Index);
    EXPECT_EQ(test::outcome(p, c), "!! String index 1 out of bounds (len 1)");
}

// A chain of sums grows the text its first link made, never one that a
// constant or a local holds; the ASCII flag and indexing follow each link.
TEST(VmStringSum, AChainGrowsOnlyTheTextItMade) {
    Pool p;
    Code c;
    const auto ab = p.text("ab");
    c.op(LoadConst, ab).op(StoreLocal, 0).op(Pop);
    c.op(LoadLocal, 0).op(LoadConst, p.text("c")).op(Add).op(LoadConst, p.text("\xC3\xA9")).op(Add);
    c.op(LoadConst, p.text("d")).op(Add).op(StoreLocal, 1).op(Pop);
    c.op(LoadLocal, 1).op(LoadConst, p.integer(3)).op(Index).op(LoadConst, ab).op(Add);
    c.op(LoadLocal, 0).op(Add).op(LoadLocal, 1).op(Add);
    EXPECT_EQ(test::outcome(p, c), "=> String \xC3\xA9" "abababc\xC3\xA9" "d");
}

}  // namespace
}  // namespace orlith
