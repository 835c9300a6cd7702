/*
 * Runs the whole `serve` loop over in-memory streams. Each test frames JSON bodies into one input
 * and runs the loop until it stops. It then reads the written output back through the transport
 * and compares each body as compact JSON. It also checks the error stream, the loop's return value
 * and the server's final state. The cases cover the lifecycle requests, echoing of every kind of
 * id, document sync and published diagnostics, bodies over the size bound, malformed frames and
 * failing streams.
 */
#include "lsp/server/server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/transport.h"
#include "streams.h"

using namespace orlith;
using namespace orlith::lsp;
using orlith::lsp::test_support::ChunkSource;
using orlith::lsp::test_support::frame;
using orlith::lsp::test_support::PaddedSource;
using orlith::lsp::test_support::StringSink;

namespace {

// The server is kept in the result so tests can inspect its documents and shutdown flag after the
// loop returns.
struct Served {
    bool write_failed = false;
    std::vector<std::string> sent;  // the bodies written, in order
    std::string errors;
    LspServer server;
};

// Reads the output with the same reader the server uses and stops at the end of input or at the
// first read error. Each message is rebuilt through to_json, which writes "jsonrpc" first, so the
// expected strings follow that order.
std::vector<std::string> bodies(const std::string& out) {
    ChunkSource source(out);
    BufferedReader in(source);
    std::vector<std::string> list;
    for (;;) {
        auto read = LspTransport::read_message(in);
        if (!read || !read.value()) break;
        list.push_back(read.value()->to_json().to_json_string());
    }
    return list;
}

// `tail` is appended unframed after the messages, so a test can end the input in the middle of a
// frame.
Served serve_frames(const std::vector<std::string>& messages, bool fail_writes = false,
                    std::string tail = "") {
    std::string input;
    for (const std::string& m : messages) input += frame(m);
    input += tail;
    ChunkSource source(input);
    BufferedReader in(source);
    StringSink out;
    out.fail = fail_writes;
    StringSink errors;
    Served run;
    // `serve` returns true only when writing failed. Reaching the end of input, or a reader error,
    // both give false.
    run.write_failed = serve(run.server, in, out, errors);
    run.sent = bodies(out.text);
    run.errors = errors.text;
    return run;
}

// Serves the frames `before`, then one body too large to read (`head`, 64 MiB
// of "x", `tail`), then the frames `after`.
Served serve_oversized(const std::vector<std::string>& before, const std::string& head,
                       const std::string& tail, const std::vector<std::string>& after) {
    std::string first;
    for (const std::string& m : before) first += frame(m);
    // The announced length is over the bound by exactly head plus tail bytes. PaddedSource
    // produces the kMaxBody "x" bytes as they are read, so the test never holds the 64 MiB body in
    // memory. The tail bytes end that body before the following frames begin.
    const std::uint64_t length = head.size() + LspTransport::kMaxBody + tail.size();
    first += "Content-Length: " + std::to_string(length) + "\r\n\r\n" + head;
    std::string last = tail;
    for (const std::string& m : after) last += frame(m);
    PaddedSource source(first, LspTransport::kMaxBody, last);
    BufferedReader in(source);
    StringSink out;
    StringSink errors;
    Served run;
    run.write_failed = serve(run.server, in, out, errors);
    run.sent = bodies(out.text);
    run.errors = errors.text;
    return run;
}

// `text_json` is inserted as raw JSON, so a test can pass a non-string such as 5.
std::string open_note(const std::string& uri, const std::string& text_json) {
    return R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" + uri +
           R"(","languageId":"orlith","version":1,"text":)" + text_json + "}}}";
}

// The default "[]" is the publication for a document with no errors.
std::string published(const std::string& uri, const std::string& diagnostics = "[]") {
    return R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":")" + uri +
           R"(","diagnostics":)" + diagnostics + "}}";
}

}  // namespace

// Only two answers are written. The initialized notification gets none, and the second shutdown
// gets none either. textDocumentSync 1 is the LSP code for full-text sync.
TEST(LspServerLoop, InitializeAndShutdown) {
    const Served run =
        serve_frames({R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})",
                      R"({"jsonrpc":"2.0","method":"initialized","params":{}})",
                      R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})",
                      R"({"jsonrpc":"2.0","id":3,"method":"shutdown"})"});
    EXPECT_FALSE(run.write_failed);
    EXPECT_EQ(run.sent,
              (std::vector<std::string>{
                  R"({"jsonrpc":"2.0","id":1,"result":{"capabilities":{"textDocumentSync":1,)"
                  R"("completionProvider":{"resolveProvider":false,"triggerCharacters":[".",":","("]},)"
                  R"("hoverProvider":true,"definitionProvider":true,"documentSymbolProvider":true},)"
                  R"("serverInfo":{"name":"orlith-lsp","version":"1.0.0"}}})",
                  R"({"jsonrpc":"2.0","id":2,"result":null})",
              }));
    EXPECT_TRUE(run.server.shutdown);
    EXPECT_EQ(run.errors, "");
}

// After "exit" the shutdown request behind it is never answered. In the second run, the input
// stops inside a body announced as 50 bytes. The loop still ends normally, with the earlier
// request answered and nothing on the error stream.
TEST(LspServerLoop, EndsOnExitAndAtTheEndOfInput) {
    Served exit = serve_frames({R"({"method":"exit"})", R"({"id":1,"method":"shutdown"})"});
    EXPECT_FALSE(exit.write_failed);
    EXPECT_TRUE(exit.sent.empty());

    Served cut = serve_frames({R"({"id":1,"method":"nope"})"}, false, "Content-Length: 50\r\n\r\n{\"id\":");
    EXPECT_FALSE(cut.write_failed);
    EXPECT_EQ(cut.sent.size(), 1u);
    EXPECT_EQ(cut.errors, "");
}

// A request's id comes back exactly as it was sent, whether it is a string, null, an array or a
// fraction. Hover and definition without a usable document answer null, and completion still
// returns items. The client's response at the end gets no reply, which is why there are five
// answers for six messages.
TEST(LspServerLoop, AnswersEveryRequestWithItsId) {
    const Served run = serve_frames({
        R"({"id":7,"method":"workspace/symbol"})", R"({"id":"abc","method":"textDocument/hover"})",
        R"({"id":null,"method":"textDocument/completion"})",
        R"({"id":[1],"method":"textDocument/definition","params":{}})",
        R"({"id":2.5,"method":"textDocument/documentSymbol","params":5})",
        R"({"id":9,"result":{}})",  // a client's response: ignored
    });
    ASSERT_EQ(run.sent.size(), 5u);
    EXPECT_EQ(
        run.sent[0],
        R"({"jsonrpc":"2.0","id":7,"error":{"code":-32601,"message":"Method not found: workspace/symbol"}})");
    EXPECT_EQ(run.sent[1], R"({"jsonrpc":"2.0","id":"abc","result":null})");
    EXPECT_EQ(run.sent[2].substr(0, 45), R"({"jsonrpc":"2.0","id":null,"result":[{"label")");
    EXPECT_EQ(run.sent[3], R"({"jsonrpc":"2.0","id":[1],"result":null})");
    EXPECT_EQ(run.sent[4], R"({"jsonrpc":"2.0","id":2.5,"result":[]})");

    // An id beyond the range of a double has no JSON text: it is answered with null.
    const Served beyond =
        serve_frames({R"({"id":1e400,"method":"nope"})", R"({"id":-1e999,"method":"shutdown"})"});
    EXPECT_EQ(beyond.sent,
              (std::vector<std::string>{
                  R"({"jsonrpc":"2.0","id":null,"error":{"code":-32601,"message":"Method not found: nope"}})",
                  R"({"jsonrpc":"2.0","id":null,"result":null})"}));

    // An integer id comes back with every digit, also beyond 2^53; one too
    // large for an Int, whose digits no Int holds, is answered with null.
    const Served big = serve_frames({R"({"id":9007199254740993,"method":"nope"})",
                                     R"({"id":-9223372036854775808,"method":"textDocument/hover"})",
                                     R"({"id":123456789012345678901234567890,"method":"shutdown"})"});
    EXPECT_EQ(
        big.sent,
        (std::vector<std::string>{
            R"({"jsonrpc":"2.0","id":9007199254740993,"error":{"code":-32601,"message":"Method not found: nope"}})",
            R"({"jsonrpc":"2.0","id":-9223372036854775808,"result":null})",
            R"({"jsonrpc":"2.0","id":null,"result":null})"}));

    // Only an integer literal is held to Int's range: a number written with a
    // point or an exponent comes back as the double it reads, however large.
    const Served floats = serve_frames({R"({"id":1e20,"method":"textDocument/hover"})",
                                        R"({"id":9.223372036854776e+18,"method":"textDocument/hover"})",
                                        R"({"id":9223372036854775807.0,"method":"textDocument/hover"})",
                                        R"({"id":-1.5E19,"method":"textDocument/hover"})",
                                        R"({"id":1e308,"method":"textDocument/hover"})"});
    ASSERT_EQ(floats.sent.size(), 5u);
    EXPECT_EQ(floats.sent[0], R"({"jsonrpc":"2.0","id":100000000000000000000,"result":null})");
    // 9.223372036854776e+18 reads as the double 2^63 = 9223372036854775808. 9223372036854775807.0
    // rounds to that same double, so both rows expect the same digits.
    EXPECT_EQ(floats.sent[1], R"({"jsonrpc":"2.0","id":9223372036854775808,"result":null})");
    EXPECT_EQ(floats.sent[2], R"({"jsonrpc":"2.0","id":9223372036854775808,"result":null})");
    EXPECT_EQ(floats.sent[3], R"({"jsonrpc":"2.0","id":-15000000000000000000,"result":null})");
    // Every digit of the double 1e308 reads as.
    EXPECT_EQ(floats.sent[4],
              R"({"jsonrpc":"2.0","id":)" + json::num_val(1e308).to_json_string() + R"(,"result":null})");
    // The first 30 digits show that the double nearest 1e308 is not exactly 10^308. This keeps the
    // check above from resting only on num_val agreeing with itself.
    EXPECT_EQ(json::num_val(1e308).to_json_string().substr(0, 30), "100000000000000001097906362944");
}

// A document notification too large to read is passed over, and the client is
// told that the document was not opened or changed; the server keeps the
// text it had. A request too large to read is answered with its id, also one
// beyond the range of a double.
TEST(LspServerLoop, MessagesOverTheBound) {
    // Together these two strings form the line the loop logs on the error stream for an oversized
    // body.
    const std::string limit = " exceeds the limit of " + std::to_string(LspTransport::kMaxBody) + " bytes\n";
    const std::string shown = "[Orlith LSP] Read error: Content-Length ";
    const std::string symbols =
        R"({"id":1,"method":"textDocument/documentSymbol","params":{"textDocument":{"uri":"untitled:a"}}})";
    const std::string head_change =
        R"({"method":"textDocument/didChange","params":{"textDocument":{"uri":"untitled:a"},"contentChanges":[{"text":")";
    const std::string tail_change = R"("}]}})";
    // The document is opened, then a didChange too large to read arrives, then a documentSymbol
    // request. The answers are the empty publication from the open, a warning (showMessage type
    // 2), and symbols that still come from the opened text's "f".
    const Served changed = serve_oversized({open_note("untitled:a", R"("fn f():\n    return\n")")},
                                           head_change, tail_change, {symbols});
    ASSERT_EQ(changed.sent.size(), 3u);
    EXPECT_EQ(changed.sent[0], published("untitled:a"));
    EXPECT_EQ(
        changed.sent[1],
        R"({"jsonrpc":"2.0","method":"window/showMessage","params":{"type":2,"message":)"
        R"("The change to 'untitled:a' was not applied: the message is larger than the language server's )"
        R"(limit of 64 MiB, so its diagnostics and answers stay those of the text before it."}})");
    EXPECT_TRUE(changed.sent[2].starts_with(R"({"jsonrpc":"2.0","id":1,"result":[{"name":"f",)"))
        << changed.sent[2];
    EXPECT_EQ(changed.server.documents.at("untitled:a"), "fn f():\n    return\n");
    const std::uint64_t change_length = head_change.size() + LspTransport::kMaxBody + tail_change.size();
    EXPECT_EQ(changed.errors, shown + std::to_string(change_length) + limit);

    const std::string head_open = R"({"method":"textDocument/didOpen","params":{"textDocument":{"text":")";
    // The URI comes after the oversized text here, and the notification is still recognised. No
    // document entry is created.
    const Served opened = serve_oversized({}, head_open, R"(","uri":"file:///big.ol"}}})", {});
    EXPECT_EQ(
        opened.sent,
        (std::vector<std::string>{
            R"({"jsonrpc":"2.0","method":"window/showMessage","params":{"type":2,"message":)"
            R"("'file:///big.ol' was not opened: the message is larger than the language server's limit of )"
            R"(64 MiB, so the document gets no diagnostics or answers."}})"}));
    EXPECT_TRUE(opened.server.documents.empty());

    // Other notifications pass without a word to the client.
    const Served other = serve_oversized(
        {}, R"({"method":"textDocument/didClose","params":{"textDocument":{"uri":"u:1"},"x":")", R"("}})",
        {});
    EXPECT_TRUE(other.sent.empty());

    // The id 1e400 is out of the double range, so the Invalid Request error (-32600) carries a
    // null id.
    const Served asked =
        serve_oversized({}, R"({"id":1e400,"method":"textDocument/hover","params":")", R"("})", {});
    ASSERT_EQ(asked.sent.size(), 1u);
    EXPECT_TRUE(asked.sent[0].starts_with(R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,)"))
        << asked.sent[0];
    // As for a request read whole, a number with an exponent is the double it reads.
    const Served large =
        serve_oversized({}, R"({"id":1e20,"method":"textDocument/hover","params":")", R"("})", {});
    ASSERT_EQ(large.sent.size(), 1u);
    EXPECT_TRUE(large.sent[0].starts_with(R"({"jsonrpc":"2.0","id":100000000000000000000,"error":)"))
        << large.sent[0];
}

// Trace of the run. The open publishes one type error. The two-change didChange keeps only the
// last text, which is clean. A didChange for an unknown URI creates that document. The open with
// the text 5, the array params, the empty contentChanges and the change list holding 5 publish
// nothing. Closing a never-opened URI still publishes empty diagnostics, while a close without a
// URI and $/cancelRequest are silent.
TEST(LspServerLoop, DocumentNotifications) {
    const std::string uri = "untitled:a";
    const std::string change_two =
        R"({"method":"textDocument/didChange","params":{"textDocument":{"uri":"untitled:a","version":2},)"
        R"("contentChanges":[{"text":"let = 1\n"},{"text":"let b = 2\n"}]}})";
    const Served run = serve_frames({
        open_note(uri, R"("let a: Int = \"x\"\n")"),
        change_two,
        R"({"method":"textDocument/didChange","params":{"textDocument":{"uri":"untitled:new"},"contentChanges":[{"text":"x"}]}})",
        open_note("untitled:n", "5"),  // a text that is no string: nothing happens
        R"({"method":"textDocument/didOpen","params":[1]})",
        R"({"method":"textDocument/didChange","params":{"textDocument":{"uri":"untitled:a"},"contentChanges":[]}})",
        R"({"method":"textDocument/didChange","params":{"textDocument":{"uri":"untitled:a"},"contentChanges":[{"text":"a"},5]}})",
        R"({"method":"textDocument/didClose","params":{"textDocument":{"uri":"untitled:never"}}})",
        R"({"method":"textDocument/didClose","params":{"textDocument":{}}})",
        R"({"method":"$/cancelRequest","params":{"id":1}})",
    });
    EXPECT_EQ(
        run.sent,
        (std::vector<std::string>{
            published(uri, R"([{"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":15}},)"
                           R"("severity":1,"source":"orlith","message":)"
                           R"("Type mismatch: variable 'a' declared as Int, but initialized with String"}])"),
            published(uri),
            published("untitled:new",
                      R"([{"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":1}},)"
                      R"("severity":1,"source":"orlith","message":"Undefined variable 'x'"}])"),
            published("untitled:never"),
        }));
    EXPECT_EQ(run.server.documents.size(), 2u);
    // The change list holding 5 was dropped as a whole: its "a" did not replace the text.
    EXPECT_EQ(run.server.documents.at(uri), "let b = 2\n");
    EXPECT_EQ(run.server.documents.at("untitled:new"), "x");
}

TEST(LspServerLoop, CloseRemovesTheDocument) {
    const Served run = serve_frames(
        {open_note("untitled:a", R"("let a = 1\n")"),
         R"({"method":"textDocument/didClose","params":{"textDocument":{"uri":"untitled:a"}}})"});
    // The close publishes an empty list, which clears the document's diagnostics on the client,
    // and then removes the entry.
    EXPECT_EQ(run.sent, (std::vector<std::string>{published("untitled:a"), published("untitled:a")}));
    EXPECT_TRUE(run.server.documents.empty());
}

// Four bad blocks come before the shutdown. The unterminated object and the array body are each
// answered with a null id. The "Content-Length: x" header block is logged but gets no answer. The
// 0xFF byte sits at offset 11 of its body, after `{"method":"`. The final shutdown still gets its
// answer.
TEST(LspServerLoop, BadInputIsReportedAndSkipped) {
    const std::string input = frame("{\"id\":1,") + frame("[]") + "Content-Length: x\r\n\r\n" +
                              frame("{\"method\":\"\xFF\"}") + frame(R"({"id":5,"method":"shutdown"})");
    ChunkSource source(input);
    BufferedReader in(source);
    StringSink out;
    StringSink errors;
    LspServer server;
    EXPECT_FALSE(serve(server, in, out, errors));
    EXPECT_EQ(
        bodies(out.text),
        (std::vector<std::string>{
            R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Failed to parse JSON in LSP message: Unterminated object"}})",
            R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid LSP structure: LSP Message has neither method nor id"}})",
            R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Invalid UTF-8 in LSP message: invalid byte sequence at offset 11"}})",
            R"({"jsonrpc":"2.0","id":5,"result":null})",
        }));
    EXPECT_EQ(errors.text,
              "[Orlith LSP] Read error: Failed to parse JSON in LSP message: Unterminated object\n"
              "[Orlith LSP] Read error: Invalid LSP structure: LSP Message has neither method nor id\n"
              "[Orlith LSP] Read error: Missing Content-Length in LSP message header\n"
              "[Orlith LSP] Read error: Invalid UTF-8 in LSP message: invalid byte sequence at offset 11\n");
}

// Every write fails. Only one error line is logged, so the loop ends at the first failed answer
// and reports it through its return value.
TEST(LspServerLoop, FailingStreams) {
    const Served failed =
        serve_frames({R"({"id":1,"method":"initialize"})", R"({"id":2,"method":"initialize"})"}, true);
    EXPECT_TRUE(failed.write_failed);
    EXPECT_EQ(failed.errors, "[Orlith LSP Error] Server terminated with error: Broken pipe\n");

    // A reader that fails ends the loop once, as the end of input does.
    ChunkSource source(frame(R"({"method":"initialized"})"));
    // After the one notification, the reader fails instead of reporting the end of input. The loop
    // logs that failure once and returns false.
    source.fail_at_end();
    BufferedReader in(source);
    StringSink out;
    StringSink errors;
    LspServer server;
    EXPECT_FALSE(serve(server, in, out, errors));
    EXPECT_EQ(errors.text, "[Orlith LSP] Read error: device gone\n");
}
