// Top-level items: functions, structs, extern declarations, includes and
// top-level statements.
#include "parser/grammar.h"

namespace orlith::parser {

// Leading newlines are skipped, then the keyword at the current token picks the rule. Any other
// token starts a top-level statement, stored as the item's node.
bool Grammar::top_level_item(Item& out) {
    p_.skip_newlines();
    switch (p_.current_token().token_type) {
        case TokenType::Fn:
            return function(out);
        case TokenType::Struct:
            return struct_decl(out);
        case TokenType::Extern:
            return extern_decl(out);
        case TokenType::Include:
            return include(out);
        default:
            return statement(out.node.emplace<Stmt>());
    }
}

// Parameters up to (not including) ")": `name: Type`, comma-separated, no
// trailing comma.
bool Grammar::params(std::vector<Param>& out) {
    // An immediate ")" means no parameters. After each parameter a missing comma ends the list, so
    // a trailing comma fails because ")" is then read as a parameter name. Each parameter's span
    // runs from its name to the end of its type.
    if (p_.check(TokenType::RightParen)) return true;
    for (;;) {
        const Token& name = p_.advance();
        if (!name.is(TokenType::Identifier)) return fail_expected("Expected parameter name", name);
        Param& param = out.emplace_back();
        param.name = name.text;
        if (!expect(TokenType::Colon, "Expected ':' after parameter name") ||
            !type_annotation(param.type_annotation)) {
            return false;
        }
        param.span = Span::covering(name.span, param.type_annotation.span);
        if (!p_.check(TokenType::Comma)) return true;
        p_.advance();
    }
}

// Expected order: fn name ( params ) [-> type] : block. return_type is filled only when "->" is
// present, and the span runs from "fn" to the end of the body.
bool Grammar::function(Item& out) {
    Span start;
    if (!expect(TokenType::Fn, "Expected 'fn'", &start)) return false;
    const Token& name = p_.advance();
    if (!name.is(TokenType::Identifier)) return fail_expected("Expected function name", name);
    auto& fn = out.node.emplace<FunctionDecl>();
    fn.name = name.text;
    if (!expect(TokenType::LeftParen, "Expected '(' after function name") || !params(fn.params) ||
        !expect(TokenType::RightParen, "Expected ')' after function parameters")) {
        return false;
    }
    if (p_.check(TokenType::Arrow)) {
        p_.advance();
        if (!type_annotation(fn.return_type.emplace())) return false;
    }
    if (!expect(TokenType::Colon, "Expected ':' after function signature") || !block(fn.body)) return false;
    fn.span = Span::covering(start, fn.body.span);
    return true;
}

// The struct header must be ":", a newline and an indent. Fields follow one per line, each closed
// by terminator. Blank lines between fields are skipped.
bool Grammar::struct_decl(Item& out) {
    Span start;
    if (!expect(TokenType::Struct, "Expected 'struct'", &start)) return false;
    const Token& name = p_.advance();
    if (!name.is(TokenType::Identifier)) return fail_expected("Expected struct name", name);
    auto& decl = out.node.emplace<StructDecl>();
    decl.name = name.text;
    if (!expect(TokenType::Colon, "Expected ':' after struct name") ||
        !expect(TokenType::Newline, "Expected newline before indented struct fields") ||
        !expect(TokenType::Indent, "Expected indentation block for struct fields")) {
        return false;
    }
    p_.skip_newlines();
    while (!p_.check(TokenType::Dedent) && !p_.check(TokenType::Eof)) {
        const Token& field_name = p_.advance();
        if (!field_name.is(TokenType::Identifier)) {
            return fail_expected("Expected field name in struct '" + decl.name + "'", field_name);
        }
        StructField& field = decl.fields.emplace_back();
        field.name = field_name.text;
        if (!expect(TokenType::Colon, "Expected ':' after field name") ||
            !type_annotation(field.type_annotation)) {
            return false;
        }
        field.span = Span::covering(field_name.span, field.type_annotation.span);
        if (!terminator()) return false;
        p_.skip_newlines();
    }
    // A Dedent is consumed and ends the span. At Eof no Dedent exists, so the span ends at the
    // last consumed token.
    const Span end = p_.check(TokenType::Dedent) ? p_.advance().span : p_.previous_span();
    decl.span = Span::covering(start, end);
    return true;
}

// An optional string literal after "extern" becomes abi. There is no body, and the span is taken
// before terminator, so it ends at the signature's last token.
bool Grammar::extern_decl(Item& out) {
    Span start;
    if (!expect(TokenType::Extern, "Expected 'extern'", &start)) return false;
    auto& decl = out.node.emplace<ExternFunctionDecl>();
    if (p_.check(TokenType::StringLiteral)) decl.abi = p_.advance().text;
    if (!expect(TokenType::Fn, "Expected 'fn' in extern function declaration")) return false;
    const Token& name = p_.advance();
    if (!name.is(TokenType::Identifier)) return fail_expected("Expected extern function name", name);
    decl.name = name.text;
    if (!expect(TokenType::LeftParen, "Expected '(' after extern function name") || !params(decl.params) ||
        !expect(TokenType::RightParen, "Expected ')' after extern function parameters")) {
        return false;
    }
    if (p_.check(TokenType::Arrow)) {
        p_.advance();
        if (!type_annotation(decl.return_type.emplace())) return false;
    }
    decl.span = Span::covering(start, p_.previous_span());
    return terminator();
}

// The path literal's text is stored as it is, and the span covers the keyword through the path; a
// terminator must follow.
bool Grammar::include(Item& out) {
    Span start;
    if (!expect(TokenType::Include, "Expected 'include'", &start)) return false;
    const Token& path = p_.advance();
    if (!path.is(TokenType::StringLiteral)) {
        return fail_expected("Expected string literal path after 'include'", path);
    }
    out.node = IncludeDecl{path.text, Span::covering(start, path.span)};
    return terminator();
}

}  // namespace orlith::parser
