// Strings remember whether they are pure ASCII (then characters are bytes
// and indexing needs no decoding); the flag must be exact wherever the
// non-ASCII byte sits and however the string was built.
#include <gtest/gtest.h>

#include <string>

#include "vm/value.h"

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

}  // namespace
}  // namespace orlith
