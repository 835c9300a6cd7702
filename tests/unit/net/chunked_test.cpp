/*
 * Table tests for chunked transfer decoding. parse_chunk_size reads one chunk-size line into a
 * 64-bit count or nothing, and decode_chunked walks a whole body of size lines and data. Each row
 * puts its input or name in the failure message.
 */
#include "net/chunked.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

using namespace orlith::net;

// Sizes are hexadecimal, with optional spaces or tabs around them and at most one leading plus.
// Anything past 64 bits fails: sixteen f digits give UINT64_MAX, while a seventeenth digit or a 1
// followed by sixteen zeros overflows. Leading zeros do not count toward the limit. A 0x prefix,
// an inner space and a minus are refused, with or without an extension after them.
TEST(ChunkSize, Table) {
    struct Case {
        std::string line;
        std::optional<std::uint64_t> expected;
    };
    const Case cases[] = {
        {"5", 5},
        {"a", 10},
        {"A", 10},
        {"1F", 31},
        {" \t1f \t", 31},
        {"+5", 5},
        {"0", 0},
        {"0000000000000000000001", 1},
        {"ffffffffffffffff", UINT64_MAX},
        {"FFFFFFFFFFFFFFFF", UINT64_MAX},
        {"10000000000000000", std::nullopt},
        {"fffffffffffffffff", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"-5", std::nullopt},
        {"++5", std::nullopt},
        // Chunk extensions are ignored; the size before them is read as ever.
        {"5;name=value", 5},
        {"6;name=val", 6},
        {"6;", 6},
        {" 6 \t;a=b;c", 6},
        {"1F\t;q=\"x;y\"", 31},
        {"+a;x", 10},
        {";x=y", std::nullopt},
        {" ;x", std::nullopt},
        {"+;x", std::nullopt},
        {"5 5;x", std::nullopt},
        {"g;x", std::nullopt},
        {"-5;x", std::nullopt},
        {"10000000000000000;x", std::nullopt},
        {"5 5", std::nullopt},
        {"0x5", std::nullopt},
        {"g", std::nullopt},
        {"\xC3\xA9", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_chunk_size(c.line), c.expected) << c.line;
}

// Decoding stops quietly rather than failing, keeping what it gathered. A bad or missing size line
// ends the output, a short final chunk keeps its bytes, and trailers after the zero chunk are
// dropped. The two bytes after each chunk's data are skipped unchecked. Data is copied byte for
// byte, so binary content and a character split across chunks come back joined.
TEST(DecodeChunked, Table) {
    struct Case {
        const char* name;
        std::string body;
        std::string expected;
    };
    const Case cases[] = {
        {"two chunks", "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", "hello world"},
        {"empty", "", ""},
        {"only the last chunk", "0\r\n\r\n", ""},
        {"trailers are not read", "3\r\nabc\r\n0\r\nX-Trailer: 1\r\n\r\n", "abc"},
        {"short last chunk", "a\r\nabcd", "abcd"},
        {"not hexadecimal", "zz\r\nabc\r\n0\r\n\r\n", ""},
        {"size line without line end", "5", ""},
        {"chunk extensions ignored", "3;x=y\r\nabc\r\n2 ;a\r\nde\r\n1\t;b=\"c;d\"\r\nf\r\n0;end\r\n\r\n", "abcdef"},
        {"extension without a size stops", "3\r\nabc\r\n;x\r\nde\r\n0\r\n\r\n", "abc"},
        {"bytes after data are skipped unchecked", "3\r\nabcXY2\r\nde\r\n0\r\n\r\n", "abcde"},
        {"data without its line end", "3\r\nabc", "abc"},
        {"data with half its line end", "3\r\nabc\r", "abc"},
        {"no final chunk", "5\r\nhello\r\n", "hello"},
        {"largest size", "ffffffffffffffff\r\nabc", "abc"},
        {"largest size less one", "fffffffffffffffe\r\nab", "ab"},
        {"size past 64 bits", "10000000000000000\r\nabc", ""},
        {"negative size", "-1\r\nabc", ""},
        {"padded size", " 3 \r\nabc\r\n0\r\n\r\n", "abc"},
        {"bare line feed is no line end", "3\nabc\r\n", ""},
        {"binary data", std::string("4\r\n\0\r\n\xFF\r\n0\r\n\r\n", 14), std::string("\0\r\n\xFF", 4)},
        {"character split over chunks", "1\r\n\xC3\r\n1\r\n\xA9\r\n0\r\n\r\n", "\xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_chunked(c.body), c.expected) << c.name;
}
