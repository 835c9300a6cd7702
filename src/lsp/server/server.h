// The language server: one editor over standard input and output. It keeps
// the open documents, publishes diagnostics when one opens or changes, and
// answers hover, completion, definition and document-symbol requests.
//
//   bool write_failed = lsp::run_lsp_server();   // the `lsp` command
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "json/json_value.h"
#include "lexer/span.h"
#include "lsp/io.h"

namespace orlith::lsp {

class LspServer {
public:
    // Document URI, exactly as the client sent it, to the document's full text.
    std::unordered_map<std::string, std::string> documents;
    // Set by "shutdown" and "exit"; the loop stops once it is set.
    bool shutdown = false;

    // Lexes, parses, expands the includes of and checks `text`, and sends
    // textDocument/publishDiagnostics for `uri`: no diagnostic when the text
    // is clean, else one for the first error. Only the write can fail.
    static IoResult<void> publish_diagnostics(ByteSink& out, std::string_view uri, std::string_view text);
    // The diagnostics list publish_diagnostics sends.
    static JsonValue diagnose(std::string_view uri, std::string_view text);

    // The four features. Missing or malformed params, a document that is not
    // open, a text that does not parse: null or an empty list.
    JsonValue handle_hover(const std::optional<JsonValue>& params) const;
    std::vector<JsonValue> handle_completion(const std::optional<JsonValue>& params) const;
    JsonValue handle_definition(const std::optional<JsonValue>& params) const;
    std::vector<JsonValue> handle_document_symbols(const std::optional<JsonValue>& params) const;

private:
    // The URI the params' "textDocument" names and the open document's text.
    std::optional<std::pair<std::string, const std::string*>> find_document(
        const std::optional<JsonValue>& params) const;
};

// The URI and the position of a request about a place in a document.
// "line" and "character" become integers by truncation (saturating, NaN 0).
std::optional<std::tuple<std::string, std::int64_t, std::int64_t>> parse_position_params(
    const std::optional<JsonValue>& params);

// The run of word characters (alphabetic or numeric, or "_") around the
// 0-based line and UTF-16 `character` of `text`; none when the character
// there is no word character or the position lies outside the text.
std::optional<std::string> get_word_at_pos(std::string_view text, std::int64_t line, std::int64_t character);

// {"uri", "range"} of a span of the document `text`.
JsonValue make_location(std::string_view uri, std::string_view text, const Span& span);

// Serves one client until the input ends, "shutdown" is answered, "exit"
// arrives or a write fails. Read errors are reported on `errors` and skipped.
// True only when a write to `out` failed.
bool serve(LspServer& server, BufferedReader& in, ByteSink& out, ByteSink& errors);

// serve() over the process's standard streams.
bool run_lsp_server();

}  // namespace orlith::lsp
