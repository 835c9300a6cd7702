#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/console.h"

namespace orlith::runtime {
namespace {

// A temporary file holding `bytes`, positioned at its start.
std::FILE* file_with(const std::string& bytes) {
    std::FILE* in = std::tmpfile();
    if (in != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), in);
        std::rewind(in);
    }
    return in;
}

TEST(ConsoleText, StripLineEndRemovesEveryTrailingCarriageReturnAndLineFeed) {
    EXPECT_EQ(strip_line_end("42\r\n"), "42");
    EXPECT_EQ(strip_line_end("a\n\r\r\n"), "a");
    EXPECT_EQ(strip_line_end("in\rside\n"), "in\rside");
    EXPECT_EQ(strip_line_end("\r\n"), "");
    EXPECT_EQ(strip_line_end(" 7 "), " 7 ");
}

TEST(ConsoleText, ReadLineStripsLineEndsAndKeepsTextUtf8) {
    std::FILE* in = file_with("42\r\n" "caf\xC3\xA9\n" "\xA9 x\xC3\n" "last");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(read_line(in), "42");
    EXPECT_EQ(read_line(in), "caf\xC3\xA9");
    EXPECT_EQ(read_line(in), "\xEF\xBF\xBD x\xEF\xBF\xBD");  // stray bytes: U+FFFD
    EXPECT_EQ(read_line(in), "last");
    EXPECT_EQ(read_line(in), "");
    std::fclose(in);
}

TEST(ConsoleText, ReadRawLineKeepsTheBytesAndTellsAnEmptyLineFromTheEnd) {
    std::FILE* in = file_with("tok\r\n" "\n" "\xA9 x\n" "last");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(read_raw_line(in), "tok\r");
    EXPECT_EQ(read_raw_line(in), "");
    EXPECT_EQ(read_raw_line(in), "\xA9 x");
    EXPECT_EQ(read_raw_line(in), "last");
    EXPECT_EQ(read_raw_line(in), std::nullopt);
    std::fclose(in);
}

TEST(ConsoleText, CharOfByteIsTheCharacterOfThatCodePoint) {
    EXPECT_EQ(char_of_byte('h'), "h");
    EXPECT_EQ(char_of_byte(0xE9), "\xC3\xA9");  // U+00E9, not the raw byte
    EXPECT_EQ(char_of_byte(std::nullopt), std::string(1, '\0'));
}

TEST(ConsoleText, FirstCharacterKeepsMultiByteCharactersWhole) {
    EXPECT_EQ(first_character("xyz"), "x");
    EXPECT_EQ(first_character("\xC3\xB1" "a"), "\xC3\xB1");
    EXPECT_EQ(first_character(""), "");
    EXPECT_EQ(first_character("\xFF" "a"), "\xEF\xBF\xBD");  // invalid byte: U+FFFD
}

TEST(ConsoleText, JoinDisplaysPutsOneBlankBetweenValues) {
    const auto display = [](std::string& out, int v) { out += std::to_string(v); };
    EXPECT_EQ(join_displays(std::vector<int>{1, 2, 3}, display), "1 2 3");
    EXPECT_EQ(join_displays(std::vector<int>{}, display), "");
}

}  // namespace
}  // namespace orlith::runtime
