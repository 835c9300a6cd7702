/*
 * Tests the server's position helpers. LineIndex splits a document into lines. Scalar columns are
 * converted to UTF-16 code units and back. Spans and compiler errors become LSP ranges and
 * diagnostics, a line and column are taken out of an error message, and URIs are turned into file
 * paths. Each test walks a table of cases and streams the case's input into the failure message,
 * so a failing row names itself.
 */
#include "lsp/server/positions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/server/uri.h"
#include "platform/fs.h"

using namespace orlith;
using namespace orlith::lsp;

namespace {
// "😀" takes two UTF-16 code units, "é" and "ж" one each.
const std::string kEmoji = "\xF0\x9F\x98\x80";
}  // namespace

// Only "\n" ends a line, and a "\r" just before it is dropped. A lone "\r" stays in the line's
// text, a final line ending adds no empty line, and an empty text has no lines at all.
TEST(LspPositions, LinesOfADocument) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\rb\n", {"a\rb"}},
        {"x\r", {"x\r"}},
    };
    for (const Case& c : cases) {
        const LineIndex index(c.text);
        std::vector<std::string> got;
        for (std::size_t i = 0; i < index.line_count(); ++i) got.emplace_back(*index.line(i));
        EXPECT_EQ(got, c.lines) << c.text;
        // Asking for the line one past the last gives no value, so a caller must check the result
        // before dereferencing it, as the loop above does only for indexes below line_count().
        EXPECT_FALSE(index.line(index.line_count()));
    }
}

TEST(LspPositions, ScalarColumnsBecomeUtf16Units) {
    const std::string text = "ab\nx" + kEmoji + "y\xC3\xA9z\n";
    const LineIndex lines(text);
    struct Case {
        std::uint64_t line, characters, units;
    };
    // For example, {1, 3, 4} counts "x" (1), the emoji (2) and "y" (1), giving 4 units. {1, 7, 8}
    // gives 6 units for the whole line plus 2 for the two characters past its end.
    const std::vector<Case> cases = {
        {0, 0, 0}, {0, 2, 2}, {0, 5, 5},             // past the end: one unit each
        {1, 1, 1}, {1, 2, 3}, {1, 3, 4}, {1, 5, 6},  // after the emoji: one more
        {1, 7, 8}, {7, 3, 3},                        // a line that does not exist
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines.utf16_offset(c.line, c.characters), c.units) << c.line << ":" << c.characters;

    const std::string line = "x" + kEmoji + "y";
    struct Back {
        std::uint64_t units;
        std::optional<std::size_t> index;
    };
    // The reverse direction maps a unit offset to a scalar index. Offset 2 falls inside the emoji,
    // so it maps back to the emoji's index 1. Offset 4 equals the line's full length of 4 units
    // and gives no index, as any offset past it does.
    const std::vector<Back> back = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, std::nullopt}, {100, std::nullopt}};
    for (const Back& b : back) EXPECT_EQ(character_at_utf16(line, b.units), b.index) << b.units;
}

TEST(LspPositions, RangesAndDiagnostics) {
    const std::string text = "let s = \"" + kEmoji + "\" $\n";
    const LineIndex lines(text);
    EXPECT_EQ(make_diagnostic(lines, 1, 13, 1, 14, 1, "Oops").to_json_string(),
              R"({"range":{"start":{"line":0,"character":13},"end":{"line":0,"character":14}},)"
              R"("severity":1,"source":"orlith","message":"Oops"})");
    // 0 stays 0; 1-based values drop by one.
    EXPECT_EQ(span_to_lsp_range(lines, Span{0, 0, 3, 7}).to_json_string(),
              R"({"start":{"line":0,"character":0},"end":{"line":2,"character":6}})");
}

// A message that yields no position gives 1:1. This happens when there is no " at " preceded by a
// blank, no colon, empty or non-numeric digits, or a value that overflows 64 bits. A "+" sign is
// accepted, and the column stops at the first non-digit.
TEST(LspPositions, LineAndColumnFromAMessage) {
    struct Case {
        std::string message;
        std::uint64_t line, column;
    };
    const std::vector<Case> cases = {
        {"Lexer error at 3:14: Unexpected character", 3, 14},
        {"Include error at 1:1: Included file 'x.ol' not found", 1, 1},
        {"In 'a.ol': Parse error at 12:5: Expected name", 12, 5},
        {"no position here", 1, 1},
        {"stuck at the end", 1, 1},  // no colon after " at "
        {"at 3:4 without a leading blank", 1, 1},
        {"error at +7:2x", 7, 2},  // column: the digits right after the colon
        {"error at 7:", 1, 1},     // empty column
        {"error at x:2", 1, 1},
        {"error at 18446744073709551616:1", 1, 1},
        {"failed at home: error at 2:3", 1, 1},  // the first " at " decides
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_line_col_from_err(c.message), std::make_pair(c.line, c.column)) << c.message;
    }
}

// The cases fix these rules. Surrounding whitespace is trimmed. The "file:" scheme is removed with
// or without "//", and "localhost" is removed as a host. Percent escapes are decoded, except
// "%00". "+" stays "+". The leading slash before a drive is dropped only for a letter followed by
// a colon. Other schemes, bare paths and the empty string come back unchanged.
TEST(LspPositions, UriToPath) {
    struct Case {
        std::string uri;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"file:///c%3A/work/demo.ol", "c:/work/demo.ol"},
        {"file://localhost/C:/x.ol", "C:/x.ol"},
        {"/home/a.ol", "/home/a.ol"},
        {"file:///home/a.ol", "/home/a.ol"},
        {"  file:///home/a.ol\n", "/home/a.ol"},
        {"file:/home/a.ol", "/home/a.ol"},
        {"file:///tmp/a%20b/c.ol", "/tmp/a b/c.ol"},
        {"file:///tmp/a+b/c.ol", "/tmp/a+b/c.ol"},
        {"file:///tmp/a%2Bb.ol", "/tmp/a+b.ol"},
        {"file:///tmp/a%00b.ol", "/tmp/a%00b.ol"},
        {"file:///tmp/%D0%B6.ol", "/tmp/\xD0\xB6.ol"},
        {"file:///D:", "D:"},
        {"file:///1:/x", "/1:/x"},
        {"/C", "/C"},
        {"untitled:Untitled-1", "untitled:Untitled-1"},
        {"http://example.com/a.ol", "http://example.com/a.ol"},
        {"", ""},
    };
    // Converting the path back to UTF-8 compares text bytes, so the expected strings hold whatever
    // the native path type is.
    for (const Case& c : cases) EXPECT_EQ(platform::path_to_utf8(uri_to_path(c.uri)), c.path) << c.uri;
}
