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
    std::vector<SourceComment> comments;
};

// Lines that hold a token, ascending; a comment on any other line stood
// alone. Tokens come in source order, so the list is built by appending, one
// entry per line: a tree of every line cost most of the time on a large
// file, and many times the memory.
std::vector<std::uint64_t> code_lines(const std::vector<Token>& tokens) {
    std::vector<std::uint64_t> lines;
    for (const Token& token : tokens) {
        switch (token.token_type) {
            case TokenType::Newline:
            case TokenType::Indent:
            case TokenType::Dedent:
            case TokenType::Eof:
                break;
            default:
                if (lines.empty() || lines.back() < token.span.end_line) lines.push_back(token.span.end_line);
        }
    }
    return lines;
}

Result<Parsed> parse(std::string_view source) {
    auto lexed = Lexer(std::string(source)).tokenize_with_comments();
    if (!lexed) return err(lexed.error().to_string());
    Parsed out;
    {
        const std::vector<std::uint64_t> lines = code_lines(lexed->tokens);
        out.comments.reserve(lexed->comments.size());
        for (Comment& comment : lexed->comments) {
            const bool own_line = !std::binary_search(lines.begin(), lines.end(), comment.span.line);
            out.comments.push_back(SourceComment{std::move(comment.text), comment.span, own_line});
        }
        lexed->comments = {};
    }
    auto program = Parser(std::move(lexed->tokens)).parse_program();
    if (!program) return err(program.error().to_string());
    out.program = std::move(program).value();
    return out;
}

std::string refusal(std::string_view name, std::string_view reason) {
    return "Refusing to format '" + std::string(name) + "': " + std::string(reason);
}

// Whether `tokens` parse to the items of `program`. Each item read back is
// compared and dropped at once, so a second tree never stands beside the
// first.
bool reads_back_as(const Program& program, std::vector<Token> tokens) {
    Parser parser(std::move(tokens));
    parser.skip_newlines();
    std::size_t next = 0;
    while (!parser.check(TokenType::Eof)) {
        ParseResult<Item> item = parser.parse_top_level_item();
        if (!item || next == program.items.size() || !ast::same_structure(program.items[next], *item)) {
            return false;
        }
        ++next;
        parser.skip_newlines();
    }
    return next == program.items.size();
}

// The output must parse to the same tree and hold the same comment texts in
// the same order; else the first comment lost names the place.
Result<void> verify(const Program& program, const std::vector<SourceComment>& before, std::string_view formatted,
                    std::string_view name) {
    auto lexed = Lexer(std::string(formatted)).tokenize_with_comments();
    if (!lexed || !reads_back_as(program, std::move(lexed->tokens))) {
        return err(refusal(name, "the formatted text would not read back as the same program"));
    }
    const std::vector<Comment>& after = lexed->comments;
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
    Result<Parsed> parsed = parse(source);
    if (!parsed) return err(std::move(parsed).error());

    Formatter printer(std::move(parsed->comments));
    std::string formatted = printer.format_program(parsed->program);
    if (auto verified = verify(parsed->program, printer.comments(), formatted, name); !verified) {
        return err(verified.error());
    }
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
