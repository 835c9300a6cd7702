// The grammar behind Parser's public methods (private to the parser).
//
// Each rule builds its node in place through an out-parameter and returns
// false on error, leaving the error in `error()`. Keeping nodes out of
// return values keeps every recursive frame small, so the deepest input the
// nesting limit allows needs little stack.
#pragma once

#include <string>
#include <string_view>

#include "parser/parser.h"

namespace orlith::parser {

// "{what}, found '{token}'": the shape of most parse errors.
std::string expected_message(std::string_view what, const Token& found);

class Grammar {
public:
    explicit Grammar(Parser& parser) : p_(parser) {}

    ParseError take_error() { return std::move(error_); }

    // Expressions and types.
    bool expr(Expr& out, std::uint8_t min_binding_power);
    bool infix(Expr& inout);
    bool type_annotation(TypeAnnotation& out);

    // Items, blocks and statements.
    bool program(Program& out);
    bool top_level_item(Item& out);
    bool block(Block& out);
    bool statement(Stmt& out);
    bool terminator();

    bool assign_stmt(Stmt& out);
    bool member_assign_stmt(Stmt& out);
    bool index_assign_stmt(Stmt& out);
    bool return_stmt(Stmt& out);
    bool break_stmt(Stmt& out);
    bool continue_stmt(Stmt& out);
    bool throw_stmt(Stmt& out);
    bool expr_stmt(Stmt& out);

private:
    // Restores the parser's nesting depth when a rule returns.
    class Nesting {
    public:
        explicit Nesting(Parser& parser) : parser_(parser), saved_(parser.depth_) {}
        ~Nesting() { parser_.depth_ = saved_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
        int saved_;
    };

    bool enter_nesting();
    bool fail(std::string message, const Span& span);
    // expected_message at the found token's span.
    bool fail_expected(std::string_view what, const Token& found);
    // Parser::consume without copying the token; `span` receives its span.
    bool expect(TokenType type, std::string_view message, Span* span = nullptr);

    bool prefix(Expr& out);
    bool parenthesized(Expr& out, const Span& open);
    bool list(Expr& out, const Span& open);
    bool map(Expr& out, const Span& open);

    bool params(std::vector<Param>& out);
    bool function(Item& out);
    bool struct_decl(Item& out);
    bool extern_decl(Item& out);
    bool include(Item& out);

    bool let_stmt(Stmt& out);
    bool if_stmt(Stmt& out);
    bool while_stmt(Stmt& out);
    bool for_stmt(Stmt& out);
    bool try_stmt(Stmt& out);

    Parser& p_;
    ParseError error_;
};

}  // namespace orlith::parser
