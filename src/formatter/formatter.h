// The source formatter: prints a parsed file back in the one canonical
// layout (four spaces per level, one statement per line, one blank line
// between top-level items, fixed spacing around operators), keeping every
// comment the user wrote.
//
//   Result<std::string> text = formatter::format_source(source);
//   Result<bool> changed = formatter::format_file(path, /*check=*/false);
//
// Nothing is ever written that does not read back as the same program with
// the same comments in the same order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.h"
#include "common/result.h"

namespace orlith {

// A comment to weave back into the printed text: its text from the "#", its
// place in the source, and whether it stood on a line of its own (else it
// followed code on its line).
struct SourceComment {
    std::string text;
    Span span;
    bool own_line = false;
};

// The printer. Where a construct is printed, the comments before it in the
// source come first, each on its own line at the construct's indentation; a
// comment that followed code stays at the end of that code's line, two
// spaces after it. Comments inside an expression that the printer joins onto
// one line move to their own lines before its statement; comments after the
// last statement of a block stay in that block when they were indented
// deeper than the block's header.
class Formatter {
public:
    Formatter() = default;
    // `comments` in source order.
    explicit Formatter(std::vector<SourceComment> comments) : comments_(std::move(comments)) {}

    // Prints every item and returns the whole output.
    std::string format_program(const Program& program);
    // These append to `output` at the current indentation.
    void format_statement(const Stmt& stmt);
    void format_expr(const Expr& expr);
    void format_operand(const Expr& expr);  // every expression but a chain link
    void format_link_rest(const Expr& expr);  // a chain link after its operand
    void format_type(const TypeAnnotation& type);

    // The comments the printer weaves in, as it was given them.
    const std::vector<SourceComment>& comments() const { return comments_; }

    std::string output;
    // Levels of four spaces at the start of every line.
    std::size_t indent = 0;

private:
    struct Pos {
        std::uint64_t line;
        std::uint64_t column;
        auto operator<=>(const Pos&) const = default;
    };
    static Pos start_of(const Span& span) { return {span.line, span.column}; }
    static Pos end_of(const Span& span) { return {span.end_line, span.end_column}; }

    void format_item(const Item& item);
    void format_params(const std::vector<Param>& params);
    void format_return_type(const std::optional<TypeAnnotation>& type);
    // The statements of a block one level deeper; `header_column` is the
    // source column of the construct that owns the block.
    void format_body(const Block& block, std::uint64_t header_column);
    void format_struct_fields(const StructDecl& decl);
    void format_literal(const Literal& literal);
    template <typename T>
    void format_list(const std::vector<T>& elements);

    void begin_line();
    // Ends the line printed for source line `source_line`, with the comment
    // that followed code on that line, if any.
    void end_line(std::uint64_t source_line);
    // Writes every comment that comes before `pos` on its own line.
    void comments_before(Pos pos);
    // Writes the comments that close a block: on their own lines, before
    // `end`, and indented deeper than `header_column`.
    void closing_comments(Pos end, std::uint64_t header_column);
    void write_comment_line(const SourceComment& comment);

    std::vector<SourceComment> comments_;
    std::size_t next_comment_ = 0;
};

namespace formatter {

// The canonical text of `source`, or the lexer's or parser's error display.
// `name` stands for the source in the messages of a result that would not
// keep the program or its comments ("Refusing to format '{name}': ...").
Result<std::string> format_source(std::string_view source, std::string_view name = "<source>");

// Formats one file: whether its formatted text differs from what it holds.
// Unless `check` is set, a file that differs is rewritten in place (through
// a temporary file renamed over it; a symbolic link stays a link and the
// file keeps its permission bits). An unchanged file is never written.
Result<bool> format_file(const std::filesystem::path& path, bool check);

}  // namespace formatter

}  // namespace orlith
