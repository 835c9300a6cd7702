/*
 * Tests three text codings in turn. url_encode keeps ASCII letters, digits and "-._~", and turns
 * every other byte into an uppercase %XX escape. url_decode undoes that, reads "+" as a space and
 * leaves malformed escapes as written. Each decoded byte that does not form valid UTF-8 becomes a
 * replacement. percent_decode_path differs in keeping "+", leaving %00 and "%+A" undecoded, and
 * decoding "%3A" to ":".
 */
#include "net/url_coding.h"

#include <gtest/gtest.h>

#include <string>

using namespace orlith::net;

namespace {

struct Case {
    std::string input;
    std::string expected;
};

const std::string kReplacement = "\xEF\xBF\xBD";

}  // namespace

TEST(UrlEncode, Table) {
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {" ", "%20"},
        {"&", "%26"},
        {"=", "%3D"},
        {"/", "%2F"},
        {"+", "%2B"},
        {"%", "%25"},
        {"\xC3\xA9", "%C3%A9"},
        {std::string("a\0b", 3), "a%00b"},
        {"\n\x7F\xFF", "%0A%7F%FF"},
        {"q=a b&c", "q%3Da%20b%26c"},
    };
    for (const auto& c : cases) EXPECT_EQ(url_encode(c.input), c.expected) << c.input;
}

TEST(UrlDecode, Table) {
    const Case cases[] = {
        {"", ""},
        {"+", " "},
        {"a+b", "a b"},
        {"%41", "A"},
        {"%4a%4A", "JJ"},
        {"%C3%A9", "\xC3\xA9"},
        {"%FF", kReplacement},
        {"%E2%82", kReplacement + kReplacement},
        {"abc%", "abc%"},
        {"abc%4", "abc%4"},
        {"%zz", "%zz"},
        {"%%41", "%A"},
        {"%+A", "\n"},
        {"%-A", "%-A"},
        {"%4+", "%4 "},  // the "+" is looked at again as ordinary input
        {"%2B", "+"},
        {"100%", "100%"},
        {"\xFF", kReplacement},
    };
    for (const auto& c : cases) EXPECT_EQ(url_decode(c.input), c.expected) << c.input;
}

// For each sample, decoding the encoded text gives back the original, including multi-byte
// characters, "+", "%" and "~".
TEST(UrlCoding, DecodeUndoesEncode) {
    for (const std::string text :
         {"", "hello world", "a+b=c&d/e?f#g", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC 100%", "\xF0\x9F\x98\x80~"}) {
        EXPECT_EQ(url_decode(url_encode(text)), text);
    }
}

TEST(PercentDecodePath, Table) {
    const Case cases[] = {
        {"", ""},
        {"a+b", "a+b"},
        {"a%20b", "a b"},
        {"%2B", "+"},
        {"c%3A/x", "c:/x"},
        {"a%00b", "a%00b"},
        {"%+A", "%+A"},
        {"%C3%A9", "\xC3\xA9"},
        {"%FF", kReplacement},
        {"100%", "100%"},
        {"%zz%41", "%zzA"},
    };
    for (const auto& c : cases) EXPECT_EQ(percent_decode_path(c.input), c.expected) << c.input;
}
