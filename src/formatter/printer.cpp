/*
 * Prints a parsed program in canonical layout into `output`, weaving in the given comments.
 * Comments are consumed strictly in order through next_comment_. comments_before writes those
 * starting before a position on lines of their own, end_line attaches a trailing comment to the
 * printed line, closing_comments keeps indented comments inside a block, and format_program
 * flushes whatever remains. Expressions split into operands and chain links; format_expr flattens
 * a chain into a list and prints it with a loop. Literals are written so they read back as the
 * same value.
 */
#include <cmath>
#include <vector>

#include "common/float_text.h"
#include "formatter/formatter.h"

namespace orlith {
namespace {

// " + " and friends, in BinaryOp order.
constexpr std::string_view kOperatorTexts[] = {" + ",  " - ",  " * ", " / ",  " % ",    " == ", " != ",
                                               " < ",  " <= ", " > ", " >= ", " and ", " or "};
// Adding a BinaryOp after Or without a matching text here fails this check at compile time.
static_assert(std::size(kOperatorTexts) == static_cast<std::size_t>(BinaryOp::Or) + 1);

// Text between double quotes as the lexer reads it back: line breaks, tabs,
// quotes and backslashes as escapes, every other character as it is.
void append_quoted(std::string& out, std::string_view text) {
    out += '"';
    // Only five characters are escaped. For example, the text a"b is appended as "a\"b" with its
    // quotes.
    for (const char c : text) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            // Any other byte is copied unchanged, including other control characters and
            // multi-byte UTF-8 sequences.
            default:
                out += c;
        }
    }
    out += '"';
}

// A Float literal the lexer reads back as a Float of the same value: the
// shortest round-trip digits, with ".0" after a whole number. Infinity (a
// literal too large for a double) comes back as a decimal just as large.
void append_float_literal(std::string& out, double value) {
    if (std::isinf(value)) {
        if (value < 0) out += '-';
        out += '1';
        // This is 10^309 written out, above the largest finite double (about 1.8e308). A negative
        // infinity gets a leading minus.
        out.append(309, '0');
        out += ".0";
        return;
    }
    const std::size_t start = out.size();
    append_float_text(out, value);
    // Only the text appended by this call is searched, from `start`: if 3.0 comes out as "3" it
    // becomes "3.0", while "2.5" is left alone. NaN gets no suffix.
    if (std::isfinite(value) && out.find('.', start) == std::string::npos) out += ".0";
}

// A field that starts with a digit is a tuple element, such as the 0 in t.0.
bool is_tuple_index(std::string_view field) { return !field.empty() && field[0] >= '0' && field[0] <= '9'; }

// Whether the printed expression ends in a number's digits: an Int literal,
// or a tuple element `t.0`.
bool ends_in_number(const Expr& expr) {
    if (const auto* literal = expr.as<Literal>()) return literal->kind() == LiteralKind::Int;
    // A member counts only when its own field is a tuple index. So t.0 followed by .1 needs the
    // blank, but t.x followed by .0 does not.
    if (const auto* member = expr.as<MemberExpr>()) return is_tuple_index(member->field);
    return false;
}

}  // namespace

// ---------------------------------------------------------------- comments

void Formatter::begin_line() { output.append(indent * 4, ' '); }

// A whole-line comment always starts at the current indentation, whatever column it had in the
// source.
void Formatter::write_comment_line(const SourceComment& comment) {
    begin_line();
    output += comment.text;
    output += '\n';
}

void Formatter::comments_before(Pos pos) {
    // Positions compare by line, then column. The loop stops at the first comment at or after
    // `pos`, so comments are never reordered.
    while (next_comment_ < comments_.size() && start_of(comments_[next_comment_].span) < pos) {
        write_comment_line(comments_[next_comment_++]);
    }
}

void Formatter::end_line(std::uint64_t source_line) {
    // Only the next pending comment is examined, so at most one trailing comment attaches to a
    // line. An own-line comment, or one from another line, waits for a later call.
    if (next_comment_ < comments_.size()) {
        const SourceComment& comment = comments_[next_comment_];
        if (!comment.own_line && comment.span.line == source_line) {
            output += "  ";
            output += comment.text;
            ++next_comment_;
        }
    }
    output += '\n';
}

void Formatter::closing_comments(Pos end, std::uint64_t header_column) {
    while (next_comment_ < comments_.size()) {
        const SourceComment& comment = comments_[next_comment_];
        // Stops at the first comment that trailed code, starts at or after the block's end, or
        // sits at or left of the header's column. With the header at column 4, a comment at column
        // 8 stays inside the block, while one at column 4 waits for the next construct.
        if (!comment.own_line || !(start_of(comment.span) < end) || comment.span.column <= header_column) return;
        write_comment_line(comment);
        ++next_comment_;
    }
}

// ---------------------------------------------------------------- items

std::string Formatter::format_program(const Program& program) {
    for (std::size_t i = 0; i < program.items.size(); ++i) {
        // Together with the newline that ended the previous item, this leaves exactly one blank
        // line between items.
        if (i > 0) output += '\n';
        // A comment block that a blank line parts from the item below it (a
        // file's heading) keeps that line, so the layout `init` writes stays
        // as it is.
        const Span& span = program.items[i].span();
        const std::size_t first_comment = next_comment_;
        comments_before(start_of(span));
        if (next_comment_ > first_comment && comments_[next_comment_ - 1].span.line + 1 < span.line) output += '\n';
        format_item(program.items[i]);
    }
    if (next_comment_ < comments_.size()) {
        // Comments after the last item follow a blank line, unless nothing has been printed yet.
        if (!output.empty()) output += '\n';
        while (next_comment_ < comments_.size()) write_comment_line(comments_[next_comment_++]);
    }
    // The result always ends in a newline; an empty program with no comments gives "\n".
    if (output.empty() || output.back() != '\n') output += '\n';
    return output;
}

void Formatter::format_params(const std::vector<Param>& params) {
    output += '(';
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i > 0) output += ", ";
        output += params[i].name;
        output += ": ";
        format_type(params[i].type_annotation);
    }
    output += ')';
}

void Formatter::format_return_type(const std::optional<TypeAnnotation>& type) {
    if (!type) return;
    output += " -> ";
    format_type(*type);
}

void Formatter::format_item(const Item& item) {
    const Span& span = item.span();
    // A top-level statement places its own leading comments in format_statement.
    if (const auto* stmt = item.as<Stmt>()) {
        format_statement(*stmt);
        return;
    }
    comments_before(start_of(span));
    begin_line();
    if (const auto* fn = item.as<FunctionDecl>()) {
        output += "fn ";
        output += fn->name;
        format_params(fn->params);
        format_return_type(fn->return_type);
        output += ':';
        end_line(span.line);
        // The body's closing comments are judged against the column where the item starts.
        format_body(fn->body, span.column);
    } else if (const auto* ext = item.as<ExternFunctionDecl>()) {
        output += "extern ";
        append_quoted(output, ext->abi);
        output += " fn ";
        output += ext->name;
        format_params(ext->params);
        format_return_type(ext->return_type);
        end_line(span.line);
    } else if (const auto* decl = item.as<StructDecl>()) {
        output += "struct ";
        output += decl->name;
        output += ':';
        end_line(span.line);
        format_struct_fields(*decl);
    } else if (const auto* include = item.as<IncludeDecl>()) {
        output += "include ";
        append_quoted(output, include->path);
        end_line(span.line);
    }
}

void Formatter::format_struct_fields(const StructDecl& decl) {
    ++indent;
    // An empty struct prints `pass`, so the header is never left without a body.
    if (decl.fields.empty()) {
        begin_line();
        output += "pass\n";
    }
    for (const StructField& field : decl.fields) {
        comments_before(start_of(field.span));
        begin_line();
        output += field.name;
        output += ": ";
        format_type(field.type_annotation);
        // A field's trailing comment is matched on the field's last source line.
        end_line(field.span.end_line);
    }
    // Comments inside the struct's span after the last field that are indented past the struct's
    // column stay with the fields.
    closing_comments(end_of(decl.span), decl.span.column);
    --indent;
}

void Formatter::format_body(const Block& block, std::uint64_t header_column) {
    ++indent;
    // An empty block likewise prints `pass`.
    if (block.statements.empty()) {
        begin_line();
        output += "pass\n";
    }
    for (const Stmt& stmt : block.statements) format_statement(stmt);
    closing_comments(end_of(block.span), header_column);
    --indent;
}

// ---------------------------------------------------------------- statements

void Formatter::format_statement(const Stmt& stmt) {
    const Span& span = stmt.span;
    switch (stmt.kind()) {
        case StmtKind::If: {
            const auto& s = *stmt.as<IfStmt>();
            // Flushing up to the condition's end moves a comment from inside a multi-line
            // condition above the `if` line. A comment trailing the condition's last line starts
            // after that end, so end_line keeps it on the header line.
            comments_before(end_of(s.condition.span));
            begin_line();
            output += "if ";
            format_expr(s.condition);
            output += ':';
            end_line(s.condition.span.end_line);
            format_body(s.then_block, span.column);
            const Block* previous = &s.then_block;
            for (const ElifBranch& branch : s.elif_branches) {
                comments_before(end_of(branch.condition.span));
                begin_line();
                output += "elif ";
                format_expr(branch.condition);
                output += ':';
                end_line(branch.condition.span.end_line);
                // Each elif body's closing comments are judged against that elif's own column, not
                // the column of the `if`.
                format_body(branch.body, branch.span.column);
                previous = &branch.body;
            }
            if (s.else_block) {
                // The block before `else` ends where the `else` line starts.
                comments_before(end_of(previous->span));
                begin_line();
                output += "else:";
                end_line(previous->span.end_line);
                format_body(*s.else_block, span.column);
            }
            return;
        }
        case StmtKind::While: {
            const auto& s = *stmt.as<WhileStmt>();
            comments_before(end_of(s.condition.span));
            begin_line();
            output += "while ";
            format_expr(s.condition);
            output += ':';
            end_line(s.condition.span.end_line);
            format_body(s.body, span.column);
            return;
        }
        case StmtKind::For: {
            const auto& s = *stmt.as<ForStmt>();
            comments_before(end_of(s.iterable.span));
            begin_line();
            output += "for ";
            output += s.variable;
            output += " in ";
            format_expr(s.iterable);
            output += ':';
            end_line(s.iterable.span.end_line);
            format_body(s.body, span.column);
            return;
        }
        case StmtKind::Try: {
            const auto& s = *stmt.as<TryStmt>();
            // Unlike the other compound statements, try has no header expression, so only the
            // comments before its start are moved above it.
            comments_before(start_of(span));
            begin_line();
            output += "try:";
            end_line(span.line);
            format_body(s.body, span.column);
            // The try block ends where the `catch` line starts.
            comments_before(end_of(s.body.span));
            begin_line();
            output += "catch";
            if (s.catch_variable) {
                output += ' ';
                output += *s.catch_variable;
            }
            output += ':';
            end_line(s.body.span.end_line);
            format_body(s.catch_body, span.column);
            return;
        }
        default:
            break;
    }

    // One line: comments inside the statement's own lines move before it.
    comments_before(end_of(span));
    begin_line();
    switch (stmt.kind()) {
        case StmtKind::Let: {
            const auto& s = *stmt.as<LetStmt>();
            output += "let ";
            output += s.name;
            if (s.type_annotation) {
                output += ": ";
                format_type(*s.type_annotation);
            }
            output += " = ";
            format_expr(s.value);
            break;
        }
        case StmtKind::Assign: {
            const auto& s = *stmt.as<AssignStmt>();
            output += s.name;
            output += " = ";
            format_expr(s.value);
            break;
        }
        case StmtKind::MemberAssign: {
            const auto& s = *stmt.as<MemberAssignStmt>();
            format_expr(s.object);
            output += '.';
            output += s.field;
            output += " = ";
            format_expr(s.value);
            break;
        }
        case StmtKind::IndexAssign: {
            const auto& s = *stmt.as<IndexAssignStmt>();
            format_expr(s.object);
            output += '[';
            format_expr(s.index);
            output += "] = ";
            format_expr(s.value);
            break;
        }
        case StmtKind::Return: {
            const auto& s = *stmt.as<ReturnStmt>();
            output += "return";
            if (s.value) {
                output += ' ';
                format_expr(*s.value);
            }
            break;
        }
        case StmtKind::Expr:
            format_expr(stmt.as<ExprStmt>()->expr);
            break;
        case StmtKind::Break:
            output += "break";
            break;
        case StmtKind::Continue:
            output += "continue";
            break;
        case StmtKind::Throw:
            output += "throw ";
            format_expr(stmt.as<ThrowStmt>()->value);
            break;
        default:
            break;
    }
    // The trailing comment is looked up on the statement's last source line, so one after a
    // multi-line statement ends the joined line.
    end_line(span.end_line);
}

// ---------------------------------------------------------------- expressions

void Formatter::format_literal(const Literal& literal) {
    switch (literal.kind()) {
        case LiteralKind::Int:
            // Int literals are printed as plain decimal digits.
            output += std::to_string(literal.as_int());
            return;
        case LiteralKind::Float:
            append_float_literal(output, literal.as_float());
            return;
        case LiteralKind::String:
            append_quoted(output, literal.as_string());
            return;
        case LiteralKind::Bool:
            output += literal.as_bool() ? "true" : "false";
            return;
        case LiteralKind::Null:
            output += "null";
            return;
    }
}

// Used for call arguments and the elements of lists and tuples, each printed with format_expr and
// separated by ", ".
template <typename T>
void Formatter::format_list(const std::vector<T>& elements) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) output += ", ";
        format_expr(elements[i]);
    }
}

// Every link of a chain (ast::chain_link) prints its operand first, so a
// chain of any length is printed with a loop: its first operand, then the
// rest of each link up from it.
void Formatter::format_expr(const Expr& expr) {
    // Example: for a.b(c), links holds the call, the member and a, outermost first. a is printed
    // first, then ".b", then "(c)".
    if (ast::chain_link(expr) == nullptr) return format_operand(expr);
    std::vector<const Expr*> links;
    ast::chain_links(expr, links);
    format_operand(*links.back());
    // `i-- > 0` visits indices size-2 down to 0, skipping the innermost operand that was already
    // printed.
    for (std::size_t i = links.size() - 1; i-- > 0;) format_link_rest(*links[i]);
}

void Formatter::format_link_rest(const Expr& expr) {
    switch (expr.kind()) {
        case ExprKind::Binary: {
            const auto& e = *expr.as<BinaryExpr>();
            // The operator text carries its own spaces, so a source a+b prints as a + b.
            output += kOperatorTexts[static_cast<std::size_t>(e.op)];
            format_expr(*e.right);
            return;
        }
        case ExprKind::Call:
            output += '(';
            format_list(expr.as<CallExpr>()->args);
            output += ')';
            return;
        case ExprKind::Member: {
            const auto& e = *expr.as<MemberExpr>();
            // `t.0` after digits would read as a Float ("x.0.1", "5.0"): a
            // blank keeps the dot a member access.
            if (is_tuple_index(e.field) && ends_in_number(*e.object)) {
                // For example, the element 1 of the literal 5 prints as 5 .1.
                output += ' ';
            }
            output += '.';
            output += e.field;
            return;
        }
        default:
            // Any link kind not matched above is taken as an Index.
            output += '[';
            format_expr(*expr.as<IndexExpr>()->index);
            output += ']';
            return;
    }
}

void Formatter::format_operand(const Expr& expr) {
    switch (expr.kind()) {
        case ExprKind::Literal:
            format_literal(*expr.as<Literal>());
            return;
        case ExprKind::Identifier:
            output += expr.as<IdentifierExpr>()->name;
            return;
        case ExprKind::Unary: {
            const auto& e = *expr.as<UnaryExpr>();
            // `-` takes no blank and `not` takes one: -x and not x.
            output += e.op == UnaryOp::Neg ? "-" : "not ";
            format_expr(*e.operand);
            return;
        }
        case ExprKind::List:
            output += '[';
            format_list(expr.as<ListExpr>()->elements);
            output += ']';
            return;
        case ExprKind::Map: {
            const auto& entries = expr.as<MapExpr>()->entries;
            output += '{';
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (i > 0) output += ", ";
                format_expr(entries[i].key);
                output += ": ";
                format_expr(entries[i].value);
            }
            output += '}';
            return;
        }
        case ExprKind::Tuple: {
            const auto& elements = expr.as<TupleExpr>()->elements;
            output += '(';
            format_list(elements);
            // A one-element tuple keeps its trailing comma, which sets (x,) apart from the
            // grouping (x).
            if (elements.size() == 1) output += ',';
            output += ')';
            return;
        }
        case ExprKind::Grouping:
            // Parentheses come only from Grouping nodes in the tree, so the printer never adds or
            // removes any by precedence.
            output += '(';
            format_expr(*expr.as<GroupingExpr>()->inner);
            output += ')';
            return;
        case ExprKind::Binary:
        case ExprKind::Call:
        case ExprKind::Member:
        case ExprKind::Index:
            // format_expr sends these kinds to the chain loop; a direct call with one prints
            // nothing.
            return;  // chain links: format_expr
    }
}

void Formatter::format_type(const TypeAnnotation& type) {
    output += type.name;
    if (type.args.empty()) return;
    // Type arguments recurse with ", " between them, so A[B, C[D]] prints as written.
    output += '[';
    for (std::size_t i = 0; i < type.args.size(); ++i) {
        if (i > 0) output += ", ";
        format_type(type.args[i]);
    }
    output += ']';
}

}  // namespace orlith
