// Helpers for checker tests: parse Orlith source and report the outcome of
// checking it as one comparable line.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "ast/ast.h"
#include "parse_source.h"
#include "semantics/type_checker.h"

namespace orlith::test {

// "ok", or the first error as "{span}: {message}".
std::string check_source(std::string_view source);

// Checks `prelude` with a fresh checker, then asks check_expr for the type of
// the single expression `expression` (spans are relative to its own line 1).
// Gives the type's display, or "{span}: {message}".
std::string type_of(std::string_view prelude, std::string_view expression);

// The same question asked of an already filled checker.
std::string type_of(const TypeChecker& checker, std::string_view expression);

// A program and the outcome of checking it: "ok" or "{span}: {message}".
struct ProgramCase {
    std::string source;
    std::string expected;
};
void expect_outcomes(std::initializer_list<ProgramCase> cases);

// An expression and its type's display, or "{span}: {message}".
struct TypeCase {
    const char* expression;
    const char* expected;
};
void expect_types(std::string_view prelude, std::initializer_list<TypeCase> cases);

}  // namespace orlith::test
