#include "lsp/transport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "streams.h"

using namespace orlith;
using namespace orlith::lsp;
using orlith::lsp::test_support::ChunkSource;
using orlith::lsp::test_support::frame;
using orlith::lsp::test_support::PaddedSource;
using orlith::lsp::test_support::StringSink;

namespace {

// What one read gives, as text: "message <compact JSON>", "end", or
// "<kind> error[ rpc][ id ID][ passes METHOD URI]: <message>".
std::string describe(const IoResult<std::optional<LspMessage>>& read) {
    if (!read) {
        const IoError& e = read.error();
        const char* kind = e.kind == IoErrorKind::InvalidData     ? "invalid"
                           : e.kind == IoErrorKind::UnexpectedEof ? "eof"
                                                                  : "other";
        std::string out = std::string(kind) + " error";
        if (e.rpc_code != 0) out += " " + std::to_string(e.rpc_code);
        if (!e.id.is_null()) out += " id " + e.id.to_json_string();
        if (!e.passed_method.empty()) out += " passes " + e.passed_method + " " + e.passed_document;
        return out + ": " + e.message;
    }
    if (!read.value()) return "end";
    return "message " + read.value()->to_json().to_json_string();
}

// Every result of reading `input` until the end or an end-of-input error.
std::vector<std::string> read_all(ByteSource& source, std::size_t capacity = BufferedReader::kDefaultCapacity,
                                  std::uint64_t max_body = LspTransport::kMaxBody) {
    BufferedReader in(source, capacity);
    std::vector<std::string> out;
    for (int i = 0; i < 20; ++i) {
        auto read = LspTransport::read_message(in, max_body);
        out.push_back(describe(read));
        if ((read && !read.value()) || (!read && read.error().kind != IoErrorKind::InvalidData)) break;
    }
    return out;
}

std::vector<std::string> read_all(const std::string& input) {
    ChunkSource source(input);
    return read_all(source);
}

const std::string kNote = R"({"jsonrpc":"2.0","method":"initialized"})";
const std::string kNoteRead = R"(message {"jsonrpc":"2.0","method":"initialized"})";

struct FrameCase {
    const char* name;
    std::string input;
    std::vector<std::string> expected;
};

}  // namespace

TEST(LspTransport, ReadsFramesAndReportsFramingErrors) {
    const std::string missing = "invalid error: Missing Content-Length in LSP message header";
    const std::vector<FrameCase> cases = {
        {"plain frame", frame(kNote), {kNoteRead, "end"}},
        {"bare line feeds and other headers",
         "Content-Type: x\nContent-Length: " + std::to_string(kNote.size()) + "\n\n" + kNote,
         {kNoteRead, "end"}},
        {"other case is not the header",
         "content-length: 2\r\n\r\n" + frame(kNote),
         {missing, kNoteRead, "end"}},
        {"spaces around the number", "Content-Length:   40  \r\n\r\n" + kNote, {kNoteRead, "end"}},
        {"leading plus", "Content-Length: +40\r\n\r\n" + kNote, {kNoteRead, "end"}},
        {"minus sign", "Content-Length: -40\r\n\r\n", {missing, "end"}},
        {"trailing letters", "Content-Length: 40x\r\n\r\n", {missing, "end"}},
        {"overflow", "Content-Length: 18446744073709551616\r\n\r\n", {missing, "end"}},
        {"invalid after valid cancels",
         "Content-Length: 40\r\nContent-Length: abc\r\n\r\n",
         {missing, "end"}},
        {"last valid length decides",
         "Content-Length: 3\r\nContent-Length: 40\r\n\r\n" + kNote,
         {kNoteRead, "end"}},
        {"header cut off", "Content-Length: 40\r\n", {"end"}},
        {"nothing at all", "", {"end"}},
        {"blank line of spaces ends the block", "Content-Length: 40\r\n \t \r\n" + kNote, {kNoteRead, "end"}},
        {"body cut off",
         "Content-Length: 40\r\n\r\n{\"a\"",
         {"eof error: Input ended inside a message body"}},
        {"zero length",
         "Content-Length: 0\r\n\r\n",
         {"invalid error -32700: Failed to parse JSON in LSP message: Unexpected end of JSON input", "end"}},
        {"array body",
         frame("[1,2]"),
         {"invalid error -32600: Invalid LSP structure: LSP Message has neither method nor id", "end"}},
        {"number body",
         frame("42"),
         {"invalid error -32600: Invalid LSP structure: LSP Message has neither method nor id", "end"}},
        {"invalid UTF-8 body",
         frame("{\"method\":\"a\xFF\"}"),
         {"invalid error -32700: Invalid UTF-8 in LSP message: invalid byte sequence at offset 12", "end"}},
        {"header line not UTF-8, then a frame",
         "X-\xC3\r\n" + frame(kNote),
         {"invalid error: LSP header line is not valid UTF-8", kNoteRead, "end"}},
        {"broken JSON, then a frame",
         frame("{\"method\":") + frame(kNote),
         {"invalid error -32700: Failed to parse JSON in LSP message: Unexpected end of JSON input",
          kNoteRead, "end"}},
    };
    for (const FrameCase& c : cases) {
        EXPECT_EQ(read_all(c.input), c.expected) << c.name;
    }
}

TEST(LspTransport, MessageKinds) {
    struct Case {
        std::string body;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {R"({"id":1,"method":5})", R"(message {"jsonrpc":"2.0","id":1,"result":null})"},
        {R"({"method":"exit"})", R"(message {"jsonrpc":"2.0","method":"exit"})"},
        {R"({"jsonrpc":"2.0","id":null,"method":"shutdown"})",
         R"(message {"jsonrpc":"2.0","id":null,"method":"shutdown"})"},
        {R"({"id":"a","method":"m","params":{"x":[1]},"result":3})",
         R"(message {"jsonrpc":"2.0","id":"a","method":"m","params":{"x":[1]}})"},
        {R"({"method":"n","params":null})", R"(message {"jsonrpc":"2.0","method":"n","params":null})"},
        {R"({"id":2,"result":1,"error":{"code":1}})",
         R"(message {"jsonrpc":"2.0","id":2,"error":{"code":1}})"},
        {R"({"id":2,"params":4})", R"(message {"jsonrpc":"2.0","id":2,"result":null})"},
        {R"({"method":"first","method":"second","id":1,"id":2})",
         R"(message {"jsonrpc":"2.0","id":1,"method":"first"})"},
        // JSON has no text for a number beyond the double range: such an id is written as null.
        {R"({"id":1e400,"method":"m"})", R"(message {"jsonrpc":"2.0","id":null,"method":"m"})"},
        {R"({"id":-1e400,"result":1})", R"(message {"jsonrpc":"2.0","id":null,"result":1})"},
        // An integer id is kept exactly, also beyond 2^53.
        {R"({"id":9007199254740993,"method":"m"})", R"(message {"jsonrpc":"2.0","id":9007199254740993,"method":"m"})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_all(frame(c.body)).front(), c.expected) << c.body;
    }
}

TEST(LspTransport, FrameSplitAcrossReads) {
    const std::string input = frame(kNote) + frame(kNote);
    // One byte per read, and every split point of a two-piece input.
    std::vector<std::string> bytes;
    for (char c : input) bytes.emplace_back(1, c);
    ChunkSource one_by_one(bytes);
    EXPECT_EQ(read_all(one_by_one), (std::vector<std::string>{kNoteRead, kNoteRead, "end"}));
    for (std::size_t cut = 1; cut < input.size(); ++cut) {
        ChunkSource two({input.substr(0, cut), input.substr(cut)});
        EXPECT_EQ(read_all(two, 16), (std::vector<std::string>{kNoteRead, kNoteRead, "end"})) << cut;
    }
}

TEST(LspTransport, Bounds) {
    const std::string limit = std::to_string(LspTransport::kMaxBody);
    // A header line one byte over the bound is consumed unstored; the next frame reads.
    const std::string long_line = "X-Long: " + std::string(LspTransport::kMaxHeaderLine, 'a') + "\r\n";
    EXPECT_EQ(read_all(long_line + "\r\n" + frame(kNote)),
              (std::vector<std::string>{"invalid error: LSP header line longer than 8192 bytes",
                                        "invalid error: Missing Content-Length in LSP message header",
                                        kNoteRead, "end"}));
    // A line of exactly the bound (its line end included) is still read.
    const std::string at_bound = "X-A: " + std::string(LspTransport::kMaxHeaderLine - 7, 'a') + "\r\n";
    ASSERT_EQ(at_bound.size(), LspTransport::kMaxHeaderLine);
    EXPECT_EQ(read_all(at_bound + frame(kNote)), (std::vector<std::string>{kNoteRead, "end"}));
    // A body over the bound is consumed unstored; the next frame reads.
    const std::string head = R"({"id":1,"method":"m","params":")";
    const std::string tail = R"("})";
    const std::uint64_t over = head.size() + LspTransport::kMaxBody + tail.size();
    PaddedSource padded("Content-Length: " + std::to_string(over) + "\r\n\r\n" + head, LspTransport::kMaxBody,
                        tail + frame(kNote));
    EXPECT_EQ(read_all(padded),
              (std::vector<std::string>{"invalid error -32600 id 1: Content-Length " + std::to_string(over) +
                                            " exceeds the limit of " + limit + " bytes",
                                        kNoteRead, "end"}));
    // Exactly the bound is announced fine (here the input then ends inside the body).
    EXPECT_EQ(read_all("Content-Length: " + limit + "\r\n\r\n{}"),
              (std::vector<std::string>{"eof error: Input ended inside a message body"}));
}

// A body over the bound (here 40 bytes) is passed over; a request among such
// bodies is known by its outline and its id kept for the error answer.
TEST(LspTransport, BodiesOverTheBound) {
    const std::string pad = std::string(60, 'x');
    const std::string limit = "exceeds the limit of 40 bytes";
    struct Case {
        std::string body;
        std::string expected;  // the error before "Content-Length N exceeds ..."
    };
    const std::vector<Case> cases = {
        {R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":")" + pad + R"("})",
         "invalid error -32600 id 7"},
        // The id after the large member, a string id with escapes, spaces around everything.
        {R"( { "method" : "m" , "params" : [")" + pad + R"(", {"id": 1}] , "id" : "a\"}," } )",
         R"(invalid error -32600 id "a\"},")"},
        {R"({"id":null,"method":"m","params":")" + pad + R"("})", "invalid error -32600"},
        {R"({"id":[1,{"x":"]"}],"method":"m","params":")" + pad + R"("})",
         R"(invalid error -32600 id [1,{"x":"]"}])"},
        // An escaped key names the member it decodes to; the first of a name counts.
        {R"({"id":3,"id":4,"method":"m","method":5,"params":")" + pad + R"("})", "invalid error -32600 id 3"},
        // An integer id keeps every digit.
        {R"({"id":9223372036854775807,"method":"m","params":")" + pad + R"("})",
         "invalid error -32600 id 9223372036854775807"},
        // An id too long to keep is answered with a null id.
        {R"({"method":"m","id":")" + std::string(2000, 'i') + R"("})", "invalid error -32600"},
        // A notification naming a document: its method and URI, the URI before or after the text,
        // with escapes, among other members; the first "params", "textDocument" and "uri" count.
        {R"({"method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///a.ol","text":")" + pad +
             R"("}}})",
         "invalid error passes textDocument/didOpen file:///a.ol"},
        {R"({"params":{"contentChanges":[{"text":")" + pad +
             R"("}],"textDocument":{"version":2,"uri":"untitled:\"b\u00e9\""}},"method":"textDocument/didChange"})",
         "invalid error passes textDocument/didChange untitled:\"b\xC3\xA9\""},
        {R"( { "method" : "x" , "params" : { "textDocument" : { "uri" : "u:1" , "uri" : "u:2" } ,)"
         R"( "textDocument" : { "uri" : "u:3" } , "pad" : ")" +
             pad + R"(" } , "params" : { } } )",
         "invalid error passes x u:1"},
        {R"({"method":"m","params":{"textDocument":{"uri":")" + std::string(70000, 'u') + R"("}},"pad":")" +
             pad + R"("})",
         "invalid error"},
        // No answer and no document: a notification without a document (the "textDocument" or the
        // URI elsewhere, a URI that is no text), a response, a method that is no text, no object, a
        // broken outline.
        {R"({"method":"textDocument/didOpen","params":{"text":")" + pad + R"("}})", "invalid error"},
        {R"({"method":"m","textDocument":{"uri":"u:1"},"params":{"uri":"u:2","pad":")" + pad + R"("}})",
         "invalid error"},
        {R"({"method":"m","params":[{"textDocument":{"uri":"u:1"}}],"pad":")" + pad + R"("})",
         "invalid error"},
        {R"({"method":"m","params":{"textDocument":{"uri":5}},"pad":")" + pad + R"("})", "invalid error"},
        {R"({"method":"m","params":"x","params":{"textDocument":{"uri":"u:1"}},"pad":")" + pad + R"("})",
         "invalid error"},
        {R"({"method":"m","params":{"textDocument":{"uri":"u:1"}}},"pad":")" + pad + R"("})",
         "invalid error"},
        {R"({"method":"m","params":{"textDocument":{"uri":"u:1"} "pad":")" + pad + R"("}})", "invalid error"},
        {R"({"id":1,"result":")" + pad + R"("})", "invalid error"},
        {R"({"id":1,"method":2,"params":")" + pad + R"("})", "invalid error"},
        {"[" + pad + "]", "invalid error"},
        {R"({"id":1,"method":"m","params":")" + pad + R"(")", "invalid error"},
        {R"({"id":1,"method":"m","params":")" + pad + R"("}})", "invalid error"},
        {R"({"id":1 "method":"m","params":")" + pad + R"("})", "invalid error"},
    };
    for (const Case& c : cases) {
        // Read in pieces of 16 bytes, so every member crosses pieces.
        ChunkSource source(frame(c.body) + frame(kNote));
        EXPECT_EQ(read_all(source, 16, 40),
                  (std::vector<std::string>{
                      c.expected + ": Content-Length " + std::to_string(c.body.size()) + " " + limit,
                      kNoteRead, "end"}))
            << c.body;
    }
    // Input ending inside a passing body.
    ChunkSource cut("Content-Length: 50\r\n\r\n{\"id\":1,\"method\":\"m\"");
    EXPECT_EQ(read_all(cut, 16, 40),
              (std::vector<std::string>{"eof error: Input ended inside a message body"}));
}

TEST(LspTransport, ReaderFailureIsPassedOn) {
    ChunkSource source(frame(kNote));
    source.fail_at_end();
    EXPECT_EQ(read_all(source), (std::vector<std::string>{kNoteRead, "other error: device gone"}));
}

TEST(LspTransport, WritesOneFrameAndFlushes) {
    struct Case {
        LspMessage message;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {LspMessage(LspResponse{JsonValue::number(1.0), JsonValue::number(-32601.0), std::nullopt}),
         R"({"jsonrpc":"2.0","id":1,"result":-32601})"},
        {LspMessage(LspResponse{JsonValue::null(), std::nullopt, std::nullopt}),
         R"({"jsonrpc":"2.0","id":null,"result":null})"},
        {LspMessage(
             LspResponse{json::str_val("x"), JsonValue::number(1), json::obj({{"code", json::num_val(-1)}})}),
         R"({"jsonrpc":"2.0","id":"x","error":{"code":-1}})"},
        {LspMessage(LspRequest{JsonValue::number(3), "m", std::nullopt}),
         R"({"jsonrpc":"2.0","id":3,"method":"m"})"},
        {LspMessage(LspNotification{"n", json::str_val("\xC3\xA9\xF0\x9F\x98\x80")}),
         "{\"jsonrpc\":\"2.0\",\"method\":\"n\",\"params\":\"\xC3\xA9\xF0\x9F\x98\x80\"}"},
    };
    for (const Case& c : cases) {
        StringSink sink;
        ASSERT_TRUE(LspTransport::write_message(sink, c.message));
        EXPECT_EQ(sink.text, frame(c.expected));
        EXPECT_EQ(sink.writes, 1);
        EXPECT_EQ(sink.flushes, 1);
    }
    // Multi-byte characters count in bytes: 2 + 4 for "é😀".
    StringSink sink;
    ASSERT_TRUE(LspTransport::send_notification(sink, json::str_val("\xC3\xA9\xF0\x9F\x98\x80")));
    EXPECT_EQ(sink.text,
              "Content-Length: "
              "78\r\n\r\n{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/publishDiagnostics\",\"params\":"
              "\"\xC3\xA9\xF0\x9F\x98\x80\"}");
    sink.fail = true;
    auto failed = LspTransport::send_notification(sink, JsonValue::null());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "Broken pipe");
}
