// The parser: a token list (from Lexer::tokenize) to a Program, stopping at
// the first error.
//
//   auto tokens = Lexer(source).tokenize();
//   if (!tokens) ... tokens.error().to_string()
//   auto program = Parser(std::move(tokens).value()).parse_program();
//   if (!program) ... program.error().to_string()
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.h"
#include "common/result.h"
#include "lexer/token.h"

namespace orlith {

namespace parser {
class Grammar;
}

struct ParseError {
    std::string message;
    Span span;

    // "Parse error at {line}:{column}: {message}" (read back by the language server).
    std::string to_string() const;
};

template <typename T>
using ParseResult = Result<T, ParseError>;

class Parser {
public:
    // Nesting deeper than this (brackets, unary operators, right operands of
    // tighter operators, type arguments, blocks) fails with "Expression
    // nested too deeply", so every tree walk stays well within a 1 MiB stack.
    // Chains of one operator level and postfix chains are not nesting: they
    // make a left spine of any length, which the tree walks go down without
    // recursing.
    static constexpr int kMaxNesting = 200;

    // Position 0. A list that does not end in Eof gets one appended.
    explicit Parser(std::vector<Token> tokens);

    // The entry point: the whole token list as a Program.
    ParseResult<Program> parse_program();

    // ---- token access (never runs past the end of the list)
    const Token& current_token() const;
    // Returns the current token and moves on unless already past the last token.
    const Token& advance();
    bool check(TokenType type) const;
    // Advances over a token of `type`, else fails with "{message}, found '{token}'".
    ParseResult<Token> consume(TokenType type, std::string_view message);
    void skip_newlines();
    Span previous_span() const;
    std::size_t position() const { return pos_; }

    // ---- expressions and types
    ParseResult<Expr> parse_expr(std::uint8_t min_binding_power);
    ParseResult<Expr> parse_infix(Expr left);
    ParseResult<TypeAnnotation> parse_type_annotation();

    // ---- items, blocks and statements
    ParseResult<Item> parse_top_level_item();
    ParseResult<Block> parse_block();
    ParseResult<Stmt> parse_statement();
    Result<void, ParseError> consume_statement_terminator();

    ParseResult<Stmt> parse_assign_stmt();
    ParseResult<Stmt> parse_member_assign_stmt();
    ParseResult<Stmt> parse_index_assign_stmt();
    ParseResult<Stmt> parse_return_stmt();
    ParseResult<Stmt> parse_break_stmt();
    ParseResult<Stmt> parse_continue_stmt();
    ParseResult<Stmt> parse_throw_stmt();
    ParseResult<Stmt> parse_expr_stmt();

    // Lookahead tests; none moves the position.
    bool is_assignment() const;
    bool is_member_assignment() const;
    bool is_index_assignment() const;

private:
    friend class parser::Grammar;

    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace orlith
