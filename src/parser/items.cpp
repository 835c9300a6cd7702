// Top-level items: functions, structs, extern declarations, includes and
// top-level statements.
#include "parser/parse_support.h"

namespace orlith {

ParseResult<Item> Parser::parse_top_level_item() {
    skip_newlines();
    switch (current_token().token_type) {
        case TokenType::Fn: return parse_function();
        case TokenType::Struct: return parse_struct();
        case TokenType::Extern: return parse_extern();
        case TokenType::Include: return parse_include();
        default: {
            ORLITH_PARSE_TRY(stmt, parse_statement());
            return Item{std::move(stmt)};
        }
    }
}

// Parameters up to (not including) ")": `name: Type`, comma-separated, no
// trailing comma.
ParseResult<std::vector<Param>> Parser::parse_params() {
    std::vector<Param> params;
    if (check(TokenType::RightParen)) return params;
    for (;;) {
        const Token& name = advance();
        if (!name.is(TokenType::Identifier)) return err(parser::expected("Expected parameter name", name));
        ORLITH_PARSE_CHECK(consume(TokenType::Colon, "Expected ':' after parameter name"));
        ORLITH_PARSE_TRY(type, parse_type_annotation());
        const Span span = Span::covering(name.span, type.span);
        params.push_back(Param{name.text, std::move(type), span});
        if (!check(TokenType::Comma)) break;
        advance();
    }
    return params;
}

ParseResult<Item> Parser::parse_function() {
    ORLITH_PARSE_TRY(keyword, consume(TokenType::Fn, "Expected 'fn'"));
    const Token& name = advance();
    if (!name.is(TokenType::Identifier)) return err(parser::expected("Expected function name", name));
    ORLITH_PARSE_CHECK(consume(TokenType::LeftParen, "Expected '(' after function name"));
    ORLITH_PARSE_TRY(params, parse_params());
    ORLITH_PARSE_CHECK(consume(TokenType::RightParen, "Expected ')' after function parameters"));
    std::optional<TypeAnnotation> return_type;
    if (check(TokenType::Arrow)) {
        advance();
        ORLITH_PARSE_TRY(type, parse_type_annotation());
        return_type = std::move(type);
    }
    ORLITH_PARSE_CHECK(consume(TokenType::Colon, "Expected ':' after function signature"));
    ORLITH_PARSE_TRY(body, parse_block());
    const Span span = Span::covering(keyword.span, body.span);
    return Item{FunctionDecl{name.text, std::move(params), std::move(return_type), std::move(body), span}};
}

ParseResult<Item> Parser::parse_struct() {
    ORLITH_PARSE_TRY(keyword, consume(TokenType::Struct, "Expected 'struct'"));
    const Token& name = advance();
    if (!name.is(TokenType::Identifier)) return err(parser::expected("Expected struct name", name));
    ORLITH_PARSE_CHECK(consume(TokenType::Colon, "Expected ':' after struct name"));
    ORLITH_PARSE_CHECK(consume(TokenType::Newline, "Expected newline before indented struct fields"));
    ORLITH_PARSE_CHECK(consume(TokenType::Indent, "Expected indentation block for struct fields"));
    std::vector<StructField> fields;
    skip_newlines();
    while (!check(TokenType::Dedent) && !check(TokenType::Eof)) {
        const Token& field = advance();
        if (!field.is(TokenType::Identifier)) {
            return err(parser::expected("Expected field name in struct '" + name.text + "'", field));
        }
        ORLITH_PARSE_CHECK(consume(TokenType::Colon, "Expected ':' after field name"));
        ORLITH_PARSE_TRY(type, parse_type_annotation());
        const Span span = Span::covering(field.span, type.span);
        fields.push_back(StructField{field.text, std::move(type), span});
        ORLITH_PARSE_CHECK(consume_statement_terminator());
        skip_newlines();
    }
    const Span end = check(TokenType::Dedent) ? advance().span : previous_span();
    return Item{StructDecl{name.text, std::move(fields), Span::covering(keyword.span, end)}};
}

ParseResult<Item> Parser::parse_extern() {
    ORLITH_PARSE_TRY(keyword, consume(TokenType::Extern, "Expected 'extern'"));
    ExternFunctionDecl decl;
    if (check(TokenType::StringLiteral)) decl.abi = advance().text;
    ORLITH_PARSE_CHECK(consume(TokenType::Fn, "Expected 'fn' in extern function declaration"));
    const Token& name = advance();
    if (!name.is(TokenType::Identifier)) return err(parser::expected("Expected extern function name", name));
    decl.name = name.text;
    ORLITH_PARSE_CHECK(consume(TokenType::LeftParen, "Expected '(' after extern function name"));
    ORLITH_PARSE_TRY(params, parse_params());
    decl.params = std::move(params);
    ORLITH_PARSE_CHECK(consume(TokenType::RightParen, "Expected ')' after extern function parameters"));
    if (check(TokenType::Arrow)) {
        advance();
        ORLITH_PARSE_TRY(type, parse_type_annotation());
        decl.return_type = std::move(type);
    }
    decl.span = Span::covering(keyword.span, previous_span());
    ORLITH_PARSE_CHECK(consume_statement_terminator());
    return Item{std::move(decl)};
}

ParseResult<Item> Parser::parse_include() {
    ORLITH_PARSE_TRY(keyword, consume(TokenType::Include, "Expected 'include'"));
    const Token& path = advance();
    if (!path.is(TokenType::StringLiteral)) {
        return err(parser::expected("Expected string literal path after 'include'", path));
    }
    const Span span = Span::covering(keyword.span, path.span);
    ORLITH_PARSE_CHECK(consume_statement_terminator());
    return Item{IncludeDecl{path.text, span}};
}

}  // namespace orlith
