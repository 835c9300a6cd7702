// The server loop: reads one message at a time and answers it before the next.
#include "lsp/server/server.h"

#include <cstdio>
#include <new>

#include "lsp/server/params.h"
#include "lsp/transport.h"

namespace orlith::lsp {

namespace {

// JSON-RPC error codes: -32601 for a method the server does not handle, -32603 for an internal
// error.
constexpr int kMethodNotFound = -32601;
constexpr int kInternalError = -32603;

// The results of fwrite and fflush are ignored, so both methods always report success.
class StderrSink final : public ByteSink {
public:
    IoResult<void> write(std::string_view bytes) override {
        std::fwrite(bytes.data(), 1, bytes.size(), stderr);
        return Ok{};
    }
    IoResult<void> flush() override {
        std::fflush(stderr);
        return Ok{};
    }
};

// Failures on the error stream are discarded, so a log line that cannot be written never stops the
// server. Each line gets a "\n" and is flushed at once.
void report(ByteSink& errors, std::string_view line) {
    (void)errors.write(std::string(line) + "\n");
    (void)errors.flush();
}

// window/showMessage's type for a warning.
constexpr int kWarningMessageType = 2;

// What the client is told when a document notification was too large to
// read: the server goes on with the text it had. None for other messages.
std::optional<std::string> passed_document_warning(const IoError& e) {
    // Integer division rounds the byte limit down to whole MiB in the text shown to the user.
    const std::string limit = std::to_string(LspTransport::kMaxBody / (1024 * 1024)) + " MiB";
    // passed_method and passed_document are filled by the transport when it skipped an oversized
    // notification whose outline it could still follow.
    if (e.passed_method == "textDocument/didChange") {
        return "The change to '" + e.passed_document +
               "' was not applied: the message is larger than the language server's limit of " + limit +
               ", so its diagnostics and answers stay those of the text before it.";
    }
    if (e.passed_method == "textDocument/didOpen") {
        return "'" + e.passed_document +
               "' was not opened: the message is larger than the language server's limit of " + limit +
               ", so the document gets no diagnostics or answers.";
    }
    return std::nullopt;
}

JsonValue error_object(int code, std::string message) {
    return json::obj({{"code", json::num_val(code)}, {"message", json::str_val(std::move(message))}});
}

JsonValue initialize_result() {
    // Completion requests are sent after ".", ":" and "(".
    JsonValue::Array triggers = {json::str_val("."), json::str_val(":"), json::str_val("(")};
    // textDocumentSync 1 asks for full-text sync: each didChange then carries the whole document,
    // which did_change relies on when it keeps only the last change's text.
    JsonValue capabilities = json::obj({
        {"textDocumentSync", json::num_val(1)},
        {"completionProvider", json::obj({{"resolveProvider", JsonValue::boolean(false)},
                                          {"triggerCharacters", JsonValue::array(triggers)}})},
        {"hoverProvider", JsonValue::boolean(true)},
        {"definitionProvider", JsonValue::boolean(true)},
        {"documentSymbolProvider", JsonValue::boolean(true)},
    });
    return json::obj({{"capabilities", std::move(capabilities)},
                      {"serverInfo", json::obj({{"name", json::str_val("orlith-lsp")},
                                                {"version", json::str_val("1.0.0")}})}});
}

// The first member `key` of an object; null for other values.
JsonValue* first_member(JsonValue& value, std::string_view key) {
    // A linear scan, so with duplicate keys the first one wins, the same rule params.h follows.
    JsonValue::Object* members = value.as_object();
    if (!members) return nullptr;
    for (auto& [name, member] : *members) {
        if (name == key) return &member;
    }
    return nullptr;
}

// The text of the first member `key`, moved out when it is a string (the
// documents are large and the message is read once).
std::optional<std::string> take_text(JsonValue& value, std::string_view key) {
    JsonValue* member = first_member(value, key);
    std::string* text = member ? member->as_string() : nullptr;
    if (!text) return std::nullopt;
    // The string inside the message is moved out and left emptied; the message is not read again
    // after the notification is handled.
    return std::move(*text);
}

// Binds the server's shared state to the output sink. Each parsed request gets exactly one answer
// written through answer(), notifications get none, and warn() sends window/showMessage.
class Session {
public:
    Session(LspServer& server, ByteSink& out) : server_(server), out_(out) {}

    IoResult<void> request(LspRequest& request) {
        JsonValue result;
        const std::string& method = request.method;
        // "shutdown" falls through with the default-constructed result and sets the flag that
        // serve checks only after this answer is written.
        if (method == "initialize") {
            result = initialize_result();
        } else if (method == "shutdown") {
            server_.shutdown = true;
        } else if (method == "textDocument/hover") {
            result = server_.handle_hover(request.params);
        } else if (method == "textDocument/completion") {
            result = JsonValue::array(server_.handle_completion(request.params));
        } else if (method == "textDocument/definition") {
            result = server_.handle_definition(request.params);
        } else if (method == "textDocument/documentSymbol") {
            result = JsonValue::array(server_.handle_document_symbols(request.params));
        } else {
            // An unknown method is answered with an error and no result, which keeps the request
            // from being left unanswered.
            return answer(std::move(request.id), std::nullopt,
                          error_object(kMethodNotFound, "Method not found: " + method));
        }
        return answer(std::move(request.id), std::move(result), std::nullopt);
    }

    IoResult<void> notification(LspNotification& note) {
        if (note.method == "exit") {
            server_.shutdown = true;
            return Ok{};
        }
        // Notifications without object params are dropped silently, because they cannot name a
        // document. "exit" is tested before this check, so it needs no params.
        if (!note.params || !note.params->is_object()) return Ok{};
        JsonValue& params = *note.params;
        if (note.method == "textDocument/didOpen") return did_open(params);
        if (note.method == "textDocument/didChange") return did_change(params);
        if (note.method == "textDocument/didClose") return did_close(params);
        return Ok{};
    }

    // Callers pass either a result or an error, never both.
    IoResult<void> answer(JsonValue id, std::optional<JsonValue> result, std::optional<JsonValue> error) {
        return LspTransport::write_message(
            out_, LspMessage(LspResponse{std::move(id), std::move(result), std::move(error)}));
    }

    IoResult<void> warn(std::string text) {
        JsonValue params =
            json::obj({{"type", json::num_val(kWarningMessageType)}, {"message", json::str_val(text)}});
        return LspTransport::write_message(
            out_, LspMessage(LspNotification{"window/showMessage", std::move(params)}));
    }

private:
    // operator[] inserts or replaces the entry. Diagnostics are computed from the stored copy, so
    // the text is moved only once.
    IoResult<void> store_and_publish(std::string uri, std::string text) {
        std::string& stored = server_.documents[uri];
        stored = std::move(text);
        return LspServer::publish_diagnostics(out_, uri, stored);
    }

    IoResult<void> did_open(JsonValue& params) {
        const std::string* uri = document_uri(params);
        if (!uri) return Ok{};
        // This cannot be null: document_uri already found a non-empty "textDocument" object, and
        // both lookups take the first of duplicate keys.
        std::optional<std::string> text = take_text(*first_member(params, "textDocument"), "text");
        if (!text) return Ok{};
        return store_and_publish(*uri, std::move(*text));
    }

    IoResult<void> did_change(JsonValue& params) {
        const std::string* uri = document_uri(params);
        JsonValue* changes = first_member(params, "contentChanges");
        JsonValue::Array* list = changes ? changes->as_array() : nullptr;
        // An empty or missing change list leaves the stored text, and its diagnostics, as they
        // were.
        if (!uri || !list || list->empty()) return Ok{};
        // Under full sync each change holds the entire text, so the last one is the document's
        // current state.
        std::optional<std::string> text = take_text(list->back(), "text");
        if (!text) return Ok{};
        return store_and_publish(*uri, std::move(*text));
    }

    // Closing forgets the text and clears the editor's markers by publishing an empty diagnostics
    // list for the URI.
    IoResult<void> did_close(const JsonValue& params) {
        const std::string* uri = document_uri(params);
        if (!uri) return Ok{};
        server_.documents.erase(*uri);
        return LspTransport::send_notification(
            out_, json::obj({{"uri", json::str_val(*uri)}, {"diagnostics", JsonValue::array({})}}));
    }

    LspServer& server_;
    ByteSink& out_;
};

}  // namespace

// Messages are handled strictly one after another: each is read, answered and checked for a failed
// write or a shutdown before the next read.
bool serve(LspServer& server, BufferedReader& in, ByteSink& out, ByteSink& errors) {
    Session session(server, out);
    for (;;) {
        IoResult<std::optional<LspMessage>> read = LspTransport::read_message(in);
        IoResult<void> written = Ok{};
        if (!read) {
            IoError& e = read.error();
            // The input ending in the middle of a message ends the session quietly, with false,
            // just like a clean end.
            if (e.kind == IoErrorKind::UnexpectedEof) return false;
            report(errors, "[Orlith LSP] Read error: " + e.message);
            // A stream that fails is done: reading it again would fail again.
            if (e.kind == IoErrorKind::Other) return false;
            // A non-zero rpc_code means the transport can answer: a parse error or invalid
            // request, or an oversized request whose id it kept, is answered with that error.
            if (e.rpc_code != 0) {
                written = session.answer(std::move(e.id), std::nullopt, error_object(e.rpc_code, e.message));
            } else if (std::optional<std::string> warning = passed_document_warning(e)) {
                written = session.warn(std::move(*warning));
            }
        } else if (!read.value()) {
            // A read of zero bytes at a header means the input ended between messages.
            return false;
        } else {
            LspMessage& message = *read.value();
            // A document too large to work on costs its own answer, not the
            // server: the memory is given back and the next message served.
            try {
                // std::bad_alloc thrown anywhere while the message is handled is caught here, so
                // whatever the handler allocated is released before the loop goes on.
                if (auto* request = message.as<LspRequest>()) {
                    written = session.request(*request);
                } else if (auto* note = message.as<LspNotification>()) {
                    written = session.notification(*note);
                }
            } catch (const std::bad_alloc&) {
                report(errors, "[Orlith LSP] Error: out of memory");
                // Only a request is answered after running out of memory; a notification is simply
                // dropped.
                if (auto* request = message.as<LspRequest>()) {
                    written = session.answer(std::move(request->id), std::nullopt,
                                             error_object(kInternalError, "out of memory"));
                }
            }
        }
        if (!written) {
            report(errors, "[Orlith LSP Error] Server terminated with error: " + written.error().message);
            // This is the only path that returns true: the output can no longer be trusted to
            // reach the client.
            return true;
        }
        // Checked after the answer is written, so the reply to "shutdown" is sent before the loop
        // stops.
        if (server.shutdown) return false;
    }
}

// Wires the server loop to stdin through a buffered reader, to stdout for protocol messages and to
// stderr for logs.
bool run_lsp_server() {
    StdinSource source;
    BufferedReader in(source, BufferedReader::kDefaultCapacity);
    StdoutSink out;
    StderrSink errors;
    LspServer server;
    return serve(server, in, out, errors);
}

}  // namespace orlith::lsp
