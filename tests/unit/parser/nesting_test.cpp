// Deeply nested input fails with a parse error instead of exhausting the stack.
#include <gtest/gtest.h>

#include "ast/equality.h"
#include "tree_dump.h"

namespace orlith {
namespace {

using testing::parse;

std::string repeat(const std::string& s, std::size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

std::string error_of(const std::string& source) {
    auto program = parse(source);
    return program.ok() ? "parsed" : program.error();
}

constexpr std::size_t kMillion = 1000000;
constexpr std::size_t kDeep = 100000;

TEST(ParserNesting, MillionOpenParentheses) {
    EXPECT_EQ(error_of(repeat("(", kMillion)), "Parse error at 1:201: Expression nested too deeply");
}

TEST(ParserNesting, DeepBracketsAndUnaryOperators) {
    const std::string cases[] = {
        repeat("not ", kDeep) + "x", repeat("-", kDeep) + "x",     repeat("[", kDeep),
        repeat("{", kDeep),          "x = " + repeat("f(", kDeep), "x = a" + repeat("[a", kDeep),
    };
    for (const auto& source : cases) {
        EXPECT_NE(error_of(source).find("Expression nested too deeply"), std::string::npos)
            << source.substr(0, 20);
    }
}

// Operator chains of one level and postfix chains are loops, not nesting:
// they parse at any length, and only real nesting inside them counts.
TEST(ParserNesting, LongChainsAreNotNesting) {
    const std::string cases[] = {
        "x = 1" + repeat(" + 1", 10000),     "x = a" + repeat(".b", 2000),   "x = f" + repeat("()", 2000),
        "x = a" + repeat("[0]", 2000),       "x = a" + repeat(" or a", 10000), "x = a" + repeat(".f(1)", 1000),
        "x = 1" + repeat(" * 2 + 3", 5000), "x = a" + repeat(" + (b)", 5000),
    };
    for (const auto& source : cases) EXPECT_EQ(error_of(source), "parsed") << source.substr(0, 20);
    EXPECT_NE(error_of("x = 1" + repeat(" + (1", 300) + repeat(")", 300)).find("Expression nested too deeply"),
              std::string::npos);
}

// The tree's copy, comparison and destruction follow a chain with a loop,
// on the main thread's stack (1 MiB on Windows).
TEST(ParserNesting, LongChainsCopyCompareAndDestroy) {
    const std::string cases[] = {
        "x = 1" + repeat(" + 1", kMillion),         "x = \" a \"" + repeat(".trim()", kDeep),
        "x = a" + repeat("[0]", kDeep),             "x = f" + repeat("(1)", kDeep),
        "x = a" + repeat(".b", kDeep),              "x = a" + repeat(" - b.c(d)[0]", kDeep),
    };
    for (const auto& source : cases) {
        auto program = parse(source);
        ASSERT_TRUE(program.ok()) << source.substr(0, 20);
        const Program copy = program.value().clone();
        EXPECT_TRUE(ast::same_structure(copy, program.value())) << source.substr(0, 20);
        // The chain's first operand, at its far end, differs.
        std::string changed = source;
        changed[source[4] == '"' ? 6 : 4] = 'z';
        EXPECT_FALSE(ast::same_structure(copy, parse(changed).value())) << source.substr(0, 20);
    }
}

TEST(ParserNesting, DeepTypes) {
    EXPECT_NE(error_of("let x: " + repeat("List[", kDeep)).find("Expression nested too deeply"),
              std::string::npos);
    EXPECT_NE(error_of("let x: " + repeat("[", kDeep)).find("Expression nested too deeply"),
              std::string::npos);
    EXPECT_NE(error_of("let x: " + repeat("(", kDeep)).find("Expression nested too deeply"),
              std::string::npos);
}

TEST(ParserNesting, DeepBlocks) {
    std::string source;
    for (std::size_t i = 0; i < 1000; ++i) source += std::string(i * 2, ' ') + "if x:\n";
    source += std::string(2000, ' ') + "y\n";
    EXPECT_NE(error_of(source).find("Expression nested too deeply"), std::string::npos);
}

TEST(ParserNesting, ModerateNestingParses) {
    EXPECT_EQ(error_of("x = " + repeat("(", 150) + "1" + repeat(")", 150)), "parsed");
    EXPECT_EQ(error_of("x = " + repeat("not ", 150) + "y"), "parsed");
    EXPECT_EQ(error_of("x = 1" + repeat(" + 1", 150)), "parsed");
    std::string source;
    for (std::size_t i = 0; i < 100; ++i) source += std::string(i * 2, ' ') + "while x:\n";
    source += std::string(200, ' ') + "y\n";
    EXPECT_EQ(error_of(source), "parsed");
}

// Nesting is counted per statement: many shallow statements never add up.
TEST(ParserNesting, DepthIsRestoredBetweenStatements) {
    std::string source;
    for (int i = 0; i < 1000; ++i) source += "x = " + repeat("(", 100) + "1" + repeat(")", 100) + "\n";
    EXPECT_EQ(error_of(source), "parsed");
}

}  // namespace
}  // namespace orlith
