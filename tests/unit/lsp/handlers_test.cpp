/*
 * Checks the LSP request handlers of LspServer (hover, completion, definition and document
 * symbols) and the free helpers get_word_at_pos and parse_position_params. Documents are "opened"
 * by storing their text straight into server_.documents under their URI. A handler then finds the
 * text by URI and parses it, or also loads its includes from files written into the project
 * folder. position_params and document_params build the JSON params a client would send. Expected
 * positions are zero-based lines and characters in which a text's non-ASCII words take the widths
 * the cases trace.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lsp/server/server.h"
#include "project.h"

using namespace orlith;
using namespace orlith::lsp;

namespace {

const std::string kEmoji = "\xF0\x9F\x98\x80";
const std::string kCyrillic = "\xD0\xB8\xD0\xBC\xD1\x8F";  // имя

// The line and character numbers are doubles, so the tests can send fractional, negative, NaN and
// huge values.
JsonValue position_params(const std::string& uri, double line, double character) {
    return json::obj(
        {{"textDocument", json::obj({{"uri", json::str_val(uri)}})},
         {"position", json::obj({{"line", json::num_val(line)}, {"character", json::num_val(character)}})}});
}

JsonValue document_params(const std::string& uri) {
    return json::obj({{"textDocument", json::obj({{"uri", json::str_val(uri)}})}});
}

class LspHandlers : public test_support::ProjectFolder {
protected:
    // This skips any open notification: the text goes directly into the server's document map, and
    // the URI is returned for the requests.
    std::string open(const std::string& name, const std::string& text) {
        const std::string u = uri(name);
        server_.documents[u] = text;
        return u;
    }
    // A null result becomes "null". Otherwise the contents must be markdown, and their text is
    // returned.
    std::string hover(const std::string& u, double line, double character) const {
        const JsonValue result = server_.handle_hover(position_params(u, line, character));
        if (result.is_null()) return "null";
        EXPECT_EQ(result.query_str("contents.kind"), "markdown");
        return *result.query_str("contents.value");
    }
    LspServer server_;
};

}  // namespace

TEST(LspWords, WordAtPosition) {
    const std::string text = "fn add_1(a: Int):\r\n  show(\"" + kEmoji + "\", " + kCyrillic + "2)\nlast";
    struct Case {
        std::int64_t line, character;
        std::optional<std::string> word;
    };
    const std::vector<Case> cases = {
        {0, 0, "fn"},
        {0, 1, "fn"},
        {0, 2, std::nullopt},  // the blank just after the word
        {0, 3, "add_1"},
        {0, 7, "add_1"},
        {0, 8, std::nullopt},   // "("
        {0, 17, std::nullopt},  // past the end ("\r" belongs to no line)
        {1, 0, std::nullopt},
        {1, 2, "show"},
        // "😀" is two units at 8 and 9; the Cyrillic word starts at 13.
        {1, 8, std::nullopt},
        {1, 13, kCyrillic + "2"},
        {1, 16, kCyrillic + "2"},
        {1, 17, std::nullopt},  // ")"
        {2, 3, "last"},
        {2, 4, std::nullopt},
        {3, 0, std::nullopt},
        {-1, 0, std::nullopt},
        {0, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(get_word_at_pos(text, c.line, c.character), c.word) << c.line << ":" << c.character;
    }
    EXPECT_EQ(get_word_at_pos("", 0, 0), std::nullopt);
    EXPECT_EQ(get_word_at_pos("x\n", 1, 0), std::nullopt);  // no empty line after a final line feed
}

TEST(LspWords, PositionParams) {
    // Fractions are cut toward zero (2.7 gives 2, -0.5 gives 0), but a whole negative stays as it
    // is.
    EXPECT_EQ(parse_position_params(position_params("u", 2.7, -0.5)),
              std::make_tuple(std::string("u"), 2, 0));
    EXPECT_EQ(parse_position_params(position_params("u", -1, 3)), std::make_tuple(std::string("u"), -1, 3));
    // NaN becomes 0, and 1e300 is clamped to the largest int64.
    EXPECT_EQ(parse_position_params(position_params("u", std::nan(""), 1e300)),
              std::make_tuple(std::string("u"), 0, std::numeric_limits<std::int64_t>::max()));
    // Each of these lacks a field or has one of the wrong type, so none gives a position.
    const std::vector<std::string> invalid = {
        R"(null)",
        R"([1])",
        R"({"textDocument":{"uri":"u"}})",
        R"({"textDocument":{},"position":{"line":0,"character":0}})",
        R"({"textDocument":{"uri":5},"position":{"line":0,"character":0}})",
        R"({"textDocument":{"uri":"u"},"position":{}})",
        R"({"textDocument":{"uri":"u"},"position":{"line":"0","character":0}})",
        R"({"textDocument":{"uri":"u"},"position":{"line":0}})",
    };
    for (const std::string& text : invalid) {
        EXPECT_EQ(parse_position_params(JsonValue::parse(text).value()), std::nullopt) << text;
    }
    EXPECT_EQ(parse_position_params(std::nullopt), std::nullopt);
    // The first of duplicate members counts.
    EXPECT_EQ(parse_position_params(JsonValue::parse(R"({"textDocument":{"uri":"a","uri":"b"},)"
                                                     R"("position":{"line":1,"character":2,"line":5}})")
                                        .value()),
              std::make_tuple(std::string("a"), 1, 2));
}

TEST_F(LspHandlers, Hover) {
    write("lib.ol", "struct Pair:\n    a: Int\n    b: List[String]\n");
    const std::string u =
        open("main.ol",
             "include \"lib.ol\"\ninclude \"std:math\"\nfn greet(name: String, n: Int) -> String:\n"
             "    return name\nfn noop():\n    pass\nlet xs = range(0, 3) # " +
                 kCyrillic +
                 "\n"
                 "let p = Pair(1, [])\nlet q = abs_int(1)\nlet r = greet(\"x\", 1)\n");
    EXPECT_EQ(hover(u, 6, 10),
              "### `range` (Built-in)\nGenerates a list of integers from `start` to `end`.\n"
              "```orlith\nrange(start: Int, end: Int[, step: Int]) -> List[Int]\n```");
    EXPECT_EQ(
        hover(u, 2, 4),
        "```orlith\nfn greet(name: String, n: Int) -> String\n```\n*User-defined function in this file*");
    EXPECT_EQ(
        hover(u, 9, 9),
        "```orlith\nfn greet(name: String, n: Int) -> String\n```\n*User-defined function in this file*");
    EXPECT_EQ(hover(u, 4, 4), "```orlith\nfn noop() -> Void\n```\n*User-defined function in this file*");
    EXPECT_EQ(
        hover(u, 7, 9),
        "```orlith\nstruct Pair:\n    a: Int\n    b: List[String]\n```\n*User-defined struct in this file*");
    EXPECT_EQ(hover(u, 8, 9),
              "```orlith\nfn abs_int(x: Int) -> Int\n```\n*User-defined function in this file*");  // from the
                                                                                                   // included
                                                                                                   // standard
                                                                                                   // module
    EXPECT_EQ(hover(u, 2, 0).substr(0, 10), "### `fn` (");
    EXPECT_EQ(hover(u, 2, 2), "null");   // a blank
    EXPECT_EQ(hover(u, 2, 8), "null");   // "("
    EXPECT_EQ(hover(u, 2, 60), "null");  // past the end of the line
    EXPECT_EQ(hover(u, 6, 4), "null");   // a variable: no declaration
    EXPECT_EQ(hover(u, 6, 25), "null");  // a word in a comment
    // other.ol was never opened, so there is no text to look in.
    EXPECT_EQ(hover(uri("other.ol"), 0, 0), "null");
    EXPECT_EQ(server_.handle_hover(std::nullopt), JsonValue::null());

    // Fixed words win, even over a user function of that name and in text that does not parse.
    const std::string broken = open("broken.ol", "fn len(x: Int) -> Int:\n    return x\nlet = range(\n");
    EXPECT_EQ(hover(broken, 0, 4).substr(0, 11), "### `len` (");
    EXPECT_EQ(hover(broken, 2, 7).substr(0, 13), "### `range` (");
    // Column 12 is the end of "    return x", so no word is there.
    EXPECT_EQ(hover(broken, 1, 12), "null");
}

TEST_F(LspHandlers, Completion) {
    const std::vector<JsonValue> fixed = server_.handle_completion(std::nullopt);
    // Without params only the 56 fixed items come back. The probes show their order: keywords up
    // to index 21, then built-in types from 22, built-in functions from 29 and standard modules
    // from 37 to 55. Kinds are LSP completion kinds: 14 keyword, 7 class, 3 function, 9 module.
    ASSERT_EQ(fixed.size(), 56u);
    EXPECT_EQ(
        fixed[0].to_json_string(),
        R"({"label":"fn","kind":14,"detail":"Orlith Keyword","documentation":"fn name(args) -> ReturnType:\n    body"})");
    EXPECT_EQ(
        fixed[21].to_json_string(),
        R"({"label":"extern","kind":14,"detail":"Orlith Keyword","documentation":"extern fn name(args) -> Type"})");
    EXPECT_EQ(fixed[22].to_json_string(), R"({"label":"Int","kind":7,"detail":"Built-in Type"})");
    EXPECT_EQ(fixed[29].to_json_string(),
              R"({"label":"show","kind":3,"detail":"show(*args) -> Void",)"
              R"("documentation":"Prints values formatted with spaces and newline to stdout"})");
    EXPECT_EQ(fixed[35].get_str("label"), "println");
    EXPECT_EQ(
        fixed[37].to_json_string(),
        R"({"label":"std:math","kind":9,"detail":"Orlith Standard Module","documentation":"Import with: `include \"std:math\"`"})");
    EXPECT_EQ(fixed[55].get_str("label"), "std:io");

    write("lib.ol", "struct Pair:\n    a: Int\n");
    const std::string u =
        open("main.ol", "include \"lib.ol\"\nfn f(a: Int, b: Map[String, Int]):\n    pass\nlet x = 1\n");
    // The document's struct, including one from an included file, and its functions follow the
    // fixed items with kinds 22 and 3. The variable x is not offered, which makes 58.
    const std::vector<JsonValue> items = server_.handle_completion(document_params(u));
    ASSERT_EQ(items.size(), 58u);
    EXPECT_EQ(items[56].to_json_string(),
              R"({"label":"Pair","kind":22,"detail":"struct Pair","documentation":"User-defined Struct"})");
    EXPECT_EQ(
        items[57].to_json_string(),
        R"({"label":"f","kind":3,"detail":"fn f(a: Int, b: Map[String, Int]) -> Void","documentation":"User-defined Function"})");

    const std::string broken = open("broken.ol", "fn f(\n");
    // A document that does not parse adds nothing to the fixed items.
    EXPECT_EQ(server_.handle_completion(document_params(broken)).size(), 56u);
    // An include that fails keeps the document's own items.
    const std::string missing = open("missing.ol", "include \"nope.ol\"\nfn g():\n    pass\n");
    // The include fails, but g, declared in the document itself, is still offered, which makes 57.
    const std::vector<JsonValue> kept = server_.handle_completion(document_params(missing));
    ASSERT_EQ(kept.size(), 57u);
    EXPECT_EQ(kept[56].get_str("label"), "g");
}

TEST_F(LspHandlers, Definition) {
    write("lib.ol", "fn helper() -> Int:\n    return 1\n");
    const std::string u = open("main.ol",
                               "include \"lib.ol\"\nstruct P:\n    x: Int\n"
                               "fn make(p: P) -> Int:\n    return helper()\n"
                               "let v = \"" +
                                   kEmoji + kCyrillic + "\" + make(P(1))\n");
    // The text need not check: definition only parses.
    EXPECT_EQ(server_.handle_definition(position_params(u, 5, 18)).to_json_string(),
              R"({"uri":")" + u +
                  R"(","range":{"start":{"line":3,"character":0},"end":{"line":5,"character":0}}})");
    EXPECT_EQ(server_.handle_definition(position_params(u, 5, 23)).to_json_string(),
              R"({"uri":")" + u +
                  R"(","range":{"start":{"line":1,"character":0},"end":{"line":3,"character":0}}})");
    // Column 12 lies in helper, declared only in lib.ol, and definition finds nothing for it.
    EXPECT_EQ(server_.handle_definition(position_params(u, 4, 12)),
              JsonValue::null());  // only the include declares it
    EXPECT_EQ(server_.handle_definition(position_params(u, 0, 0)), JsonValue::null());
    EXPECT_EQ(server_.handle_definition(std::nullopt), JsonValue::null());
}

TEST_F(LspHandlers, DocumentSymbols) {
    // An empty text, a text that does not parse, a URI never opened and missing params all give no
    // symbols.
    EXPECT_TRUE(server_.handle_document_symbols(document_params(open("empty.ol", ""))).empty());
    EXPECT_TRUE(server_.handle_document_symbols(document_params(open("broken.ol", "fn f(\n"))).empty());
    EXPECT_TRUE(server_.handle_document_symbols(document_params(uri("closed.ol"))).empty());
    EXPECT_TRUE(server_.handle_document_symbols(std::nullopt).empty());

    const std::string u = open("main.ol",
                               "include \"std:math\"\nfn a(x: Int) -> Int:\n    return x\nlet k = 1\n"
                               "struct S:\n    f: Float\nfn b():\n    show(1)\n");
    // Only the document's own functions and structs are listed: not the variable k, nor what
    // std:math declares. Kinds are LSP symbol kinds, 12 function and 23 struct. The detail is the
    // signature without the name, and selectionRange repeats range.
    const std::vector<JsonValue> symbols = server_.handle_document_symbols(document_params(u));
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_EQ(symbols[0].to_json_string(),
              R"({"name":"a","detail":"(x: Int) -> Int","kind":12,)"
              R"("range":{"start":{"line":1,"character":0},"end":{"line":3,"character":0}},)"
              R"("selectionRange":{"start":{"line":1,"character":0},"end":{"line":3,"character":0}}})");
    EXPECT_EQ(symbols[1].get_str("name"), "S");
    EXPECT_EQ(symbols[1].get_str("detail"), "struct");
    EXPECT_EQ(symbols[1].query_i64("kind"), 23);
    EXPECT_EQ(symbols[2].get_str("detail"), "() -> Void");
}
