#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/utf8.h"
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

// Each read gives one character; the reads of a stream together give what
// a line read gives for the same bytes: U+FFFD for each byte that is not
// part of valid UTF-8, the rest kept.
TEST(ConsoleText, ReadCharGivesWholeCharactersAndUFFFDPerBadByte) {
    const std::string bytes = "h\xC3\xA9"           // h, then é whole
                              "\xFF"                 // no sequence starts here
                              "\xE2\x82" "A"         // cut short by A, which is read next
                              "\xE0\x80\x80"         // overlong: three bad bytes
                              "\xED\xA0\x80"         // a surrogate: three bad bytes
                              "\xF0\x9F\x98\x80"     // four bytes whole
                              "\xC3";                // cut short by the end
    std::FILE* in = file_with(bytes);
    ASSERT_NE(in, nullptr);
    const std::string fffd = "\xEF\xBF\xBD";
    std::vector<std::string> got;
    std::string all;
    for (;;) {
        std::string c = read_char(in);
        if (c == std::string(1, '\0')) break;
        all += c;
        got.push_back(std::move(c));
    }
    const std::vector<std::string> expected = {"h", "\xC3\xA9", fffd, fffd + fffd, "A", fffd + fffd + fffd,
                                               fffd + fffd + fffd, "\xF0\x9F\x98\x80", fffd};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(all, utf8::sanitize(bytes));
    EXPECT_EQ(read_char(in), std::string(1, '\0'));  // and again at the end
    std::fclose(in);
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
