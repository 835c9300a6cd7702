// Diagnostics of an open document: the stages of `check` run on the editor's
// text, stopping at the first that fails.
#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "lexer/lexer.h"
#include "loader/loader.h"
#include "lsp/server/positions.h"
#include "lsp/server/server.h"
#include "lsp/server/uri.h"
#include "lsp/transport.h"
#include "parser/parser.h"
#include "semantics/type_checker.h"

namespace orlith::lsp {

namespace {

constexpr std::int64_t kError = 1;

// The column after `column`, staying at the largest value rather than wrapping.
std::uint64_t next_column(std::uint64_t column) {
    return column == std::numeric_limits<std::uint64_t>::max() ? column : column + 1;
}

// The folder relative includes of the document resolve against.
std::filesystem::path include_base(std::string_view uri) {
    std::filesystem::path parent = uri_to_path(uri).parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// One diagnostic over a span whose end column is raised to at least one past
// its start column, whatever its end line.
JsonValue span_diagnostic(const LineIndex& lines, const Span& span, const std::string& message) {
    return make_diagnostic(lines, span.line, span.column, span.end_line,
                           std::max(span.end_column, next_column(span.column)), kError, message);
}

std::optional<JsonValue> first_error(std::string_view uri, std::string_view text, const LineIndex& lines) {
    auto tokens = Lexer(std::string(text)).tokenize();
    if (!tokens) {
        const LexError& e = tokens.error();
        return make_diagnostic(lines, e.line, e.column, e.line, next_column(e.column), kError, e.message);
    }
    auto program = Parser(std::move(tokens).value()).parse_program();
    if (!program) return span_diagnostic(lines, program.error().span, program.error().message);

    // A fault in an included file or module is shown at the document's
    // include that brought it in, with the message naming where it lies.
    loader::IncludeTrace trace;
    Result<Program> expanded =
        loader::resolve_includes(program.value(), include_base(uri), stdlib::builtin_module_texts(), &trace);
    if (!expanded) {
        const auto [line, column] = trace.failed ? std::pair{trace.failed->line, trace.failed->column}
                                                 : parse_line_col_from_err(expanded.error());
        return make_diagnostic(lines, line, column, line, next_column(column), kError, expanded.error());
    }
    TypeChecker checker;
    if (auto checked = checker.check_program(expanded.value()); !checked) {
        const TypeError& error = checked.error();
        if (error.origin.empty()) return span_diagnostic(lines, error.span, error.message);
        auto include = trace.brought_by.find(error.origin);
        return span_diagnostic(lines, include != trace.brought_by.end() ? include->second : Span{},
                               error.to_string());
    }
    return std::nullopt;
}

}  // namespace

JsonValue LspServer::diagnose(std::string_view uri, std::string_view text) {
    const LineIndex lines(text);
    JsonValue::Array list;
    if (std::optional<JsonValue> diagnostic = first_error(uri, text, lines))
        list.push_back(std::move(*diagnostic));
    return JsonValue::array(std::move(list));
}

IoResult<void> LspServer::publish_diagnostics(ByteSink& out, std::string_view uri, std::string_view text) {
    return LspTransport::send_notification(
        out, json::obj({{"uri", json::str_val(uri)}, {"diagnostics", diagnose(uri, text)}}));
}

}  // namespace orlith::lsp
