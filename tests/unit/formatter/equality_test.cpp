/*
 * Checks ast::same_structure on pairs of freshly parsed sources. The first list differs only in
 * spacing, blank lines, the default extern ABI, [T] against List[T], a trailing comma or float
 * digits, and must compare equal; the second changes a value, name, operator, parenthesis, branch,
 * catch variable, type, field, item count, map order or tuple index, and must not.
 */
#include "ast/equality.h"

#include <gtest/gtest.h>

#include "lexer/lexer.h"
#include "parser/parser.h"

using namespace orlith;

namespace {

// Records a test failure through EXPECT if the source does not lex or parse.
Program parse(const std::string& source) {
    auto tokens = Lexer(source).tokenize();
    EXPECT_TRUE(tokens.ok());
    auto program = Parser(std::move(tokens).value()).parse_program();
    EXPECT_TRUE(program.ok()) << program.error().to_string();
    return std::move(program).value();
}

TEST(SameStructure, IgnoresSpansOnly) {
    const std::pair<const char*, const char*> same[] = {
        {"x = 1+2\n", "x   =   1 + 2\n"},
        {"fn f(a: Int) -> Int:\n  return a\n", "\n\nfn f(a: Int)->Int:\n        return a\n"},
        {"extern fn f()\n", "extern \"C\" fn f()\n"},
        {"let t: [Int] = [1,]\n", "let t: List[Int] = [1]\n"},
        {"x = 0.5\n", "x = 0.50\n"},
    };
    for (const auto& [a, b] : same) EXPECT_TRUE(ast::same_structure(parse(a), parse(b))) << a << " / " << b;

    const std::pair<const char*, const char*> different[] = {
        {"x = 1\n", "x = 2\n"},
        {"x = 1\n", "y = 1\n"},
        {"x = 1\n", "x = 1.0\n"},
        {"x = (1)\n", "x = 1\n"},
        {"x = a + b\n", "x = a - b\n"},
        {"x = \"a\"\n", "x = \"b\"\n"},
        {"if a:\n  b()\n", "if a:\n  b()\nelse:\n  c()\n"},
        {"try:\n  a()\ncatch e:\n  b()\n", "try:\n  a()\ncatch:\n  b()\n"},
        {"fn f(a: Int):\n  pass\n", "fn f(a: Float):\n  pass\n"},
        {"x = 1\n", "x = 1\ny = 2\n"},
        {"struct S:\n  a: Int\n", "struct S:\n  b: Int\n"},
        {"include \"a\"\n", "include \"b\"\n"},
        {"m = {1: 2}\n", "m = {2: 1}\n"},
        {"t.0\n", "t.1\n"},
    };
    for (const auto& [a, b] : different) EXPECT_FALSE(ast::same_structure(parse(a), parse(b))) << a << " / " << b;
}

}  // namespace
