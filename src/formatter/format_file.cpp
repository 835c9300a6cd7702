// Formatting a source text or a file, with the checks that stand between
// the printer and the user's file: the result must read back as the same
// program, with every comment once and in order.
#include <algorithm>

#include "ast/equality.h"
#include "formatter/formatter.h"
#include "lexer/lexer.h"
#include "loader/loader.h"
#include "parser/parser.h"
#include "platform/atomic_write.h"
#include "platform/fs.h"
#include "platform/utf8.h"

namespace orlith::formatter {
namespace {

struct Parsed {
    Program program;
    std::vector<Comment> comments;
    // Lines that hold a token, ascending; a comment on any other line stood
    // alone. Tokens come in source order, so the list is built by appending,
    // one entry per line: a tree of every line cost most of the time on a
    // large file, and many times the memory.
    std::vector<std::uint64_t> code_lines;

    bool is_code_line(std::uint64_t line) const {
        return std::binary_search(code_lines.begin(), code_lines.end(), line);
    }
};

// `code_lines` only when asked: checking the printed text needs none.
Result<Parsed> parse(std::string_view source, bool code_lines) {
    auto lexed = Lexer(std::string(source)).tokenize_with_comments();
    if (!lexed) return err(lexed.error().to_string());
    Parsed out;
    if (code_lines) {
        for (const Token& token : lexed->tokens) {
            switch (token.token_type) {
                case TokenType::Newline:
                case TokenType::Indent:
                case TokenType::Dedent:
                case TokenType::Eof:
                    break;
                default:
                    if (out.code_lines.empty() || out.code_lines.back() < token.span.end_line) {
                        out.code_lines.push_back(token.span.end_line);
                    }
            }
        }
    }
    out.comments = std::move(lexed->comments);
    auto program = Parser(std::move(lexed->tokens)).parse_program();
    if (!program) return err(program.error().to_string());
    out.program = std::move(program).value();
    return out;
}

std::string refusal(std::string_view name, std::string_view reason) {
    return "Refusing to format '" + std::string(name) + "': " + std::string(reason);
}

// The output must parse to the same tree and hold the same comment texts in
// the same order; else the first comment lost names the place.
Result<void> verify(const Parsed& original, std::string_view formatted, std::string_view name) {
    Result<Parsed> again = parse(formatted, false);
    if (!again || !ast::same_structure(original.program, again->program)) {
        return err(refusal(name, "the formatted text would not read back as the same program"));
    }
    const std::vector<Comment>& before = original.comments;
    const std::vector<Comment>& after = again->comments;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (i >= after.size() || after[i].text != before[i].text) {
            return err(refusal(name, "the comment at " + std::to_string(before[i].span.line) + ":" +
                                         std::to_string(before[i].span.column) + " could not be kept"));
        }
    }
    if (after.size() != before.size()) {
        return err(refusal(name, "the formatted text would not read back as the same program"));
    }
    return Ok{};
}

}  // namespace

Result<std::string> format_source(std::string_view source, std::string_view name) {
    Result<Parsed> parsed = parse(source, true);
    if (!parsed) return err(std::move(parsed).error());

    std::vector<SourceComment> comments;
    comments.reserve(parsed->comments.size());
    for (const Comment& comment : parsed->comments) {
        comments.push_back(
            SourceComment{comment.text, comment.span, !parsed->is_code_line(comment.span.line)});
    }
    Formatter printer(std::move(comments));
    std::string formatted = printer.format_program(parsed->program);
    if (auto verified = verify(parsed.value(), formatted, name); !verified) return err(verified.error());
    return formatted;
}

Result<bool> format_file(const std::filesystem::path& path, bool check) {
    const std::string shown = platform::path_to_utf8(path);
    Result<std::string> text = loader::read_source_bytes(path);
    if (!text) return err("Failed to read file '" + shown + "': " + text.error());
    if (std::optional<std::string> fault = utf8::fault(text.value())) {
        return err("Failed to read file '" + shown + "': " + *fault);
    }
    Result<std::string> formatted = format_source(text.value(), shown);
    if (!formatted) return err(std::move(formatted).error());

    const bool changed = formatted.value() != text.value();
    if (check || !changed) return changed;
    if (auto written = platform::rewrite_file_atomic(path, formatted.value()); !written) {
        return err("Failed to write file '" + shown + "': " + written.error());
    }
    return true;
}

}  // namespace orlith::formatter
