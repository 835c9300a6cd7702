/*
 * Turns checker results into one line that tests can compare. Source is parsed and checked by a
 * TypeChecker, and the result is "ok", an expression's type display, or the first error as span,
 * colon and message. The prelude form of type_of fills a fresh checker with check_program, then
 * passes it to the overload that takes a filled checker. The expect_ helpers run each case through
 * these and attach the input to any mismatch.
 */
#include "check_support.h"

#include <gtest/gtest.h>


namespace orlith::test {

namespace {

std::string describe(const TypeError& error) { return error.span.to_string() + ": " + error.message; }

}  // namespace

std::string check_source(std::string_view source) {
    Program program = parse(source);
    TypeChecker checker;
    auto result = checker.check_program(program);
    return result ? "ok" : describe(result.error());
}

std::string type_of(const TypeChecker& checker, std::string_view expression) {
    Program program = parse(expression);
    // Only a lone expression statement is asked about; "let x = 1" yields "not an expression"
    // instead of a type.
    if (program.items.size() != 1) return "not one item";
    const Stmt* stmt = program.items[0].as<Stmt>();
    const ExprStmt* expr_stmt = stmt == nullptr ? nullptr : stmt->as<ExprStmt>();
    if (expr_stmt == nullptr) return "not an expression";
    auto type = checker.check_expr(expr_stmt->expr);
    return type ? type.value().to_string() : describe(type.error());
}

std::string type_of(std::string_view prelude, std::string_view expression) {
    TypeChecker checker;
    auto filled = checker.check_program(parse(prelude));
    if (!filled) return "prelude: " + describe(filled.error());
    return type_of(checker, expression);
}

void expect_outcomes(std::initializer_list<ProgramCase> cases) {
    for (const ProgramCase& c : cases) EXPECT_EQ(check_source(c.source), c.expected) << c.source;
}

void expect_types(std::string_view prelude, std::initializer_list<TypeCase> cases) {
    for (const TypeCase& c : cases) EXPECT_EQ(type_of(prelude, c.expression), c.expected) << c.expression;
}

}  // namespace orlith::test
