// Every source file of the repository that parses (end-to-end cases,
// examples, standard-library modules) formats to text that parses to the
// same tree, keeps every comment once and in order, and is stable.
#include <gtest/gtest.h>

#include <filesystem>

#include "ast/equality.h"
#include "formatter/formatter.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "platform/fs.h"
#include "platform/utf8.h"

namespace fs = std::filesystem;
using namespace orlith;

namespace {

// The parsed tree together with every comment's text in lexer order, so a round trip can compare
// both.
struct Parsed {
    Program program;
    std::vector<std::string> comments;
};

// Returns nullopt if lexing or parsing fails, which lets the corpus walk skip files that are not
// valid programs.
std::optional<Parsed> parse(const std::string& source) {
    auto lexed = Lexer(source).tokenize_with_comments();
    if (!lexed) return std::nullopt;
    Parsed out;
    for (const Comment& c : lexed->comments) out.comments.push_back(c.text);
    auto program = Parser(std::move(lexed->tokens)).parse_program();
    if (!program) return std::nullopt;
    out.program = std::move(program).value();
    return out;
}

TEST(FormatCorpus, RepositorySourcesRoundTrip) {
    // ORLITH_SOURCE_DIR must be defined by the build as the repository root.
    const fs::path root = ORLITH_SOURCE_DIR;
    std::vector<fs::path> files;
    for (const char* folder : {"tests/e2e", "examples", "src/stdlib/modules"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".ol") files.push_back(entry.path());
        }
    }
    // More than 50 .ol files must be found, so a wrong root cannot let the test pass with nothing
    // checked.
    ASSERT_GT(files.size(), 50u);
    std::size_t formatted = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::string source = platform::read_file(file).value();
        // Files that are not valid UTF-8 or do not parse are skipped; the final count still
        // requires more than 50 formatted.
        if (!utf8::is_valid(source)) continue;
        const std::optional<Parsed> original = parse(source);
        if (!original) continue;
        Result<std::string> text = formatter::format_source(source);
        ASSERT_TRUE(text.ok()) << text.error();
        const std::optional<Parsed> again = parse(text.value());
        ASSERT_TRUE(again.has_value()) << text.value();
        EXPECT_TRUE(ast::same_structure(original->program, again->program));
        EXPECT_EQ(again->comments, original->comments);
        // Formatting the output again must leave it unchanged.
        Result<std::string> twice = formatter::format_source(text.value());
        ASSERT_TRUE(twice.ok()) << twice.error();
        EXPECT_EQ(twice.value(), text.value());
        ++formatted;
    }
    EXPECT_GT(formatted, 50u);
}

}  // namespace
