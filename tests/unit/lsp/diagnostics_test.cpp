/*
 * Checks LspServer::diagnose, which takes a document's URI and text through lexing, parsing,
 * include loading and type checking and reports the first stage that fails. diagnostic_of turns
 * the result into "line:char-line:char message" with zero-based positions, so each case is one
 * string comparison, with "none" when the document is clean. The ProjectFolder fixture supplies
 * the folder, write and uri. That lets relative includes, faults inside included files and
 * non-file URIs all be tested. A last test checks the framed publishDiagnostics notification
 * written to a sink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/server/server.h"
#include "project.h"
#include "streams.h"

using namespace orlith;
using namespace orlith::lsp;

namespace {

const std::string kEmoji = "\xF0\x9F\x98\x80";

// The one diagnostic as "l:c-l:c message", or "none".
std::string diagnostic_of(std::string_view uri, std::string_view text) {
    // The diagnostics come back as a JSON array, and the tests expect zero or one entry.
    const JsonValue list = LspServer::diagnose(uri, text);
    const JsonValue::Array& items = *list.as_array();
    if (items.empty()) return "none";
    EXPECT_EQ(items.size(), 1u);
    const JsonValue& d = items[0];
    // Every case must be an error (severity 1) from source "orlith"; a failure here is recorded
    // but the string is still built.
    EXPECT_EQ(d.query_i64("severity"), 1);
    EXPECT_EQ(d.get_str("source"), "orlith");
    // Reads a dotted member path as an integer. The dereference assumes each range field is
    // present.
    auto at = [&](const char* path) { return std::to_string(*d.query_i64(path)); };
    return at("range.start.line") + ":" + at("range.start.character") + "-" + at("range.end.line") + ":" +
           at("range.end.character") + " " + std::string(*d.get_str("message"));
}

// An empty subclass, so the tests run under the suite name LspDiagnostics in a project folder.
class LspDiagnostics : public test_support::ProjectFolder {};

}  // namespace

TEST_F(LspDiagnostics, OneDiagnosticForTheFirstFailingStage) {
    write("lib.ol", "fn twice(n: Int) -> Int:\n    return n * 2\n");
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Lexer and parse errors get a one-character range at the fault. Positions are zero-based, so
    // "cc$" on the third line gives 2:6. In the emoji case, column 13 = 9 characters of `let s =
    // "` + 2 units for kEmoji + the closing quote and the blank. The parse error at a line end
    // points at the line feed, column 5 after "fn f(".
    const std::vector<Case> cases = {
        {"clean", "let a = 1\n", "none"},
        {"lexer", "let a = 1\nlet b = 2\nlet cc$ = 3\n", "2:6-2:7 Unexpected character: '$'"},
        {"lexer after an emoji", "let s = \"" + kEmoji + "\" $\n", "0:13-0:14 Unexpected character: '$'"},
        {"parse", "let a = 1\nlet = 2\n", "1:4-1:5 Expected variable name after 'let', found '='"},
        {"parse error at a line end", "fn f(\n", "0:5-0:6 Expected parameter name, found '<newline>'"},
        {"relative include of a sibling", "include \"lib.ol\"\nlet x: Int = twice(2)\n", "none"},
        {"standard module", "include \"std:math\"\n", "none"},
        {"type: first error only", "let x: Int = \"a\"\nlet y: Int = \"b\"\n",
         // The span's end is its last character, passed on unchanged.
         "0:0-0:15 Type mismatch: variable 'x' declared as Int, but initialized with String"},
        {"type after an emoji",
         "fn f(s: String) -> Int:\n    return 0\nlet a = f(\"" + kEmoji + "\") + f(1)\n",
         "2:20-2:21 Type mismatch in argument 1: expected String, found Int"},
        {"type: a declaration taking a built-in's name", "let a = 1\nstruct Unit:\n    x: Int\n",
         "1:0-3:1 Cannot declare struct 'Unit': the name belongs to a built-in type; choose another name"},
        {"type: a function held under a built-in's name", "let sqrt = sin\n",
         "0:0-0:13 Cannot declare variable 'sqrt' holding a function: a call by that name calls the built-in "
         "function; choose another name"},
        {"type: a function held under an extern's name",
         "extern fn abs(x: Int) -> Int\nfn main():\n    let abs = twice\n    print(abs(-4))\n"
         "include \"lib.ol\"\n",
         "2:4-2:18 Cannot declare variable 'abs' holding a function: a call by that name calls the extern "
         "function; choose another name"},
        {"type: a function declared under a built-in's name", "fn sqrt(x: Float) -> Float:\n    return x\n",
         "0:0-2:1 Cannot declare function 'sqrt': the name belongs to a built-in function; choose another "
         "name"},
    };
    // The document's URI lies in the project folder, so its include of lib.ol finds the file
    // written above.
    for (const Case& c : cases) {
        EXPECT_EQ(diagnostic_of(uri("main.ol"), c.text), c.expected) << c.name;
    }
}

TEST_F(LspDiagnostics, IncludeErrors) {
    // The loader's message keeps its own one-based "1:1", while the range is the zero-based
    // 0:0-0:1 at the include item.
    const std::string missing = diagnostic_of(uri("main.ol"), "include \"nope.ol\"\n");
    EXPECT_EQ(missing, "0:0-0:1 Include error at 1:1: Included file 'nope.ol' not found (looked at '" +
                           platform::path_to_utf8(root_ / "nope.ol") + "')");
    // Not a file URI: the same steps; modules load, relative includes name no file.
    EXPECT_EQ(diagnostic_of("untitled:Untitled-1", "include \"std:math\"\n"), "none");
    // Only the first 46 characters are compared, because the looked-at path after them depends on
    // the base folder used for a non-file URI.
    EXPECT_EQ(diagnostic_of("untitled:Untitled-1", "include \"x.ol\"\n").substr(0, 46),
              "0:0-0:1 Include error at 1:1: Included file 'x");
    EXPECT_EQ(diagnostic_of("http://example.com/a.ol", "include \"x.ol\"\n").substr(0, 46),
              "0:0-0:1 Include error at 1:1: Included file 'x");
}

// A fault in an included file or module lies on no line of the document: it
// is shown at the document's include that brought the file in (the first
// one, through any nesting), with the message naming the file.
TEST_F(LspDiagnostics, FaultsOfIncludedFilesAtTheirInclude) {
    // Each expected range is the document's include that led to the fault. "include
    // \"bad_type.ol\"" is 21 characters, so its range ends at 2:20, and the 19-character nested.ol
    // include ends at 2:18. The parse error case gets only a one-character range at its include.
    // The last case's fault lies in the document itself, so it gets the document's own declaration
    // span.
    write("bad_type.ol", "fn f() -> Int:\n    return \"s\"\n");
    write("bad_parse.ol", "let a = 1\nlet = 2\n");
    write("nested.ol", "let n = 1\ninclude \"bad_type.ol\"\n");
    write("floor.ol", "fn floor(x: Float) -> Float:\n    return x\n");
    const auto at = [&](const char* name) { return platform::path_to_utf8(root_ / name); };
    const std::string in_type = "In '" + at("bad_type.ol") + "': Type error at 2:5: ";
    const std::string mismatch = "Return type mismatch: function expects Int, found String";
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"type error", "print(1)\n\ninclude \"bad_type.ol\"\n", "2:0-2:20 " + in_type + mismatch},
        {"type error two includes deep", "let a = 1\ninclude \"std:math\"\ninclude \"nested.ol\"\n",
         "2:0-2:18 " + in_type + mismatch},
        {"parse error", "let a = 1\nlet b = 2\ninclude \"bad_parse.ol\"\n",
         "2:0-2:1 In '" + at("bad_parse.ol") + "': Parse error at 2:5: Expected variable name after 'let', found '='"},
        {"in a standard module, against the document",
         "fn floor(x: Float) -> Float:\n    return x\ninclude \"std:math\"\n",
         "2:0-2:17 In standard module 'std:math': Type error at 63:1: Duplicate function declaration 'floor'; "
         "previously declared at 1:1-3:1 in the entry file"},
        {"in the document, against an included file",
         "include \"floor.ol\"\nfn floor(x: Float) -> Float:\n    return x\n",
         "1:0-3:1 Duplicate function declaration 'floor'; previously declared at 1:1-3:1 in '" + at("floor.ol") + "'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(diagnostic_of(uri("main.ol"), c.text), c.expected) << c.name;
    }
}

// The server reads regular files only: a folder, a pipe or the server's own
// input named by an include is reported like a missing file, never read.
TEST_F(LspDiagnostics, IncludesOfWhatIsNoRegularFile) {
    // A folder of that name exists, yet the message says "is not a regular file" rather than a
    // read failure.
    std::filesystem::create_directories(root_ / "folder.ol");
    EXPECT_EQ(diagnostic_of(uri("main.ol"), "include \"folder.ol\"\n"),
              "0:0-0:1 Include error at 1:1: Included file 'folder.ol' is not a regular file (looked at '" +
                  platform::path_to_utf8(root_ / "folder.ol") + "')");
}

TEST_F(LspDiagnostics, IncludesOfDevicesAreNotRead) {
    // The absolute device path is named in the message, and the same wording is used.
    EXPECT_EQ(diagnostic_of(uri("main.ol"), "include \"/dev/null\"\n"),
              "0:0-0:1 Include error at 1:1: Included file '/dev/null' is not a regular file (looked at "
              "'/dev/null')");
}

TEST_F(LspDiagnostics, DeepNestingIsReportedNotFollowed) {
    // A million nested parentheses. The parser must report the depth limit rather than recurse;
    // failure output is cut to 200 characters.
    const std::size_t depth = 1000000;
    const std::string text = "let x = " + std::string(depth, '(') + "1" + std::string(depth, ')') + "\n";
    const std::string got = diagnostic_of(uri("main.ol"), text);
    EXPECT_NE(got.find("Expression nested too deeply"), std::string::npos) << got.substr(0, 200);
}

TEST_F(LspDiagnostics, PublishedForTheUriAsReceived) {
    // Clean text publishes an empty diagnostics array. The URI is echoed with "%20" intact, not
    // decoded, inside a framed message.
    test_support::StringSink sink;
    ASSERT_TRUE(LspServer::publish_diagnostics(sink, "file:///x%20y.ol", "let a = 1\n"));
    EXPECT_EQ(sink.text, test_support::frame(R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics",)"
                                             R"("params":{"uri":"file:///x%20y.ol","diagnostics":[]}})"));
}
