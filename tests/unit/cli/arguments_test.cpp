// How commands read their arguments: "--" ends the flags, and after it every
// word is a file, a folder or a name, whatever it begins with.
#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orlith::cli {
namespace {

std::vector<std::string> words(std::span<const std::string> span) { return {span.begin(), span.end()}; }

struct ArgumentsCase {
    std::vector<std::string> rest;
    std::vector<std::string> options;
    std::vector<std::string> operands;
    std::optional<std::string> first_non_flag;  // the input of run, build, compile, package
    std::optional<std::string> first_argument;  // the input of check
    std::size_t before_input;                   // how many arguments stand before run's input
    bool usage;                                 // a help word among the flags
    std::vector<std::string> after_input;       // the words of run's program
};

TEST(CommandArguments, DoubleDashEndsTheFlags) {
    const ArgumentsCase cases[] = {
        {{}, {}, {}, std::nullopt, std::nullopt, 0, false, {}},
        {{"app.ol"}, {"app.ol"}, {}, "app.ol", "app.ol", 0, false, {}},
        {{"-n", "app.ol", "--help"}, {"-n", "app.ol", "--help"}, {}, "app.ol", "-n", 1, true, {"--help"}},
        {{"--", "--help"}, {}, {"--help"}, "--help", "--help", 0, false, {}},
        {{"--", "-h"}, {}, {"-h"}, "-h", "-h", 0, false, {}},
        {{"-n", "--", "-h", "x"}, {"-n"}, {"-h", "x"}, "-h", "-n", 1, false, {"x"}},
        {{"-h", "--", "app.ol"}, {"-h"}, {"app.ol"}, "app.ol", "-h", 1, true, {}},
        // Only the first "--" ends the flags; a later one is an operand.
        {{"--", "--", "x"}, {}, {"--", "x"}, "--", "--", 0, false, {"x"}},
        {{"--"}, {}, {}, std::nullopt, std::nullopt, 0, false, {}},
        // A flag before "--" does not take it as its value.
        {{"-o", "--", "out"}, {"-o"}, {"out"}, "out", "-o", 1, false, {}},
        // An input before "--" comes first; the words after it are the program's.
        {{"app.ol", "--", "--help"}, {"app.ol"}, {"--help"}, "app.ol", "app.ol", 0, false, {"--", "--help"}},
        {{"", "--"}, {""}, {}, "", "", 0, false, {"--"}},
        // run's flags stand before its input; after it every word is the program's.
        {{"head.ol", "-n", "2", "in.txt"}, {"head.ol", "-n", "2", "in.txt"}, {}, "head.ol", "head.ol", 0, false,
         {"-n", "2", "in.txt"}},
        {{"--native", "-h", "app.ol", "a", "--native"}, {"--native", "-h", "app.ol", "a", "--native"}, {}, "app.ol",
         "--native", 2, true, {"a", "--native"}},
        {{"-n", "--", "-app.ol", "-n", "--", "b"}, {"-n"}, {"-app.ol", "-n", "--", "b"}, "-app.ol", "-n", 1, false,
         {"-n", "--", "b"}},
    };
    for (const ArgumentsCase& c : cases) {
        std::string shown;
        for (const std::string& word : c.rest) shown += "[" + word + "]";
        SCOPED_TRACE(shown);
        const SplitArguments split = split_at_double_dash(c.rest);
        EXPECT_EQ(words(split.options), c.options);
        EXPECT_EQ(words(split.operands), c.operands);
        const std::optional<std::string_view> input = first_non_flag(c.rest);
        EXPECT_EQ(input ? std::optional<std::string>(*input) : std::nullopt, c.first_non_flag);
        const std::optional<std::string_view> checked = first_argument(c.rest);
        EXPECT_EQ(checked ? std::optional<std::string>(*checked) : std::nullopt, c.first_argument);
        EXPECT_EQ(before_first_non_flag(c.rest).size(), c.before_input);
        EXPECT_EQ(asks_for_usage(c.rest), c.usage);
        EXPECT_EQ(words(after_first_non_flag(c.rest)), c.after_input);
    }
}

// compile's and package's flags that take a value: the value is never the
// input. After "--" the words besides the input are ones a command that
// takes one file cannot use.
TEST(CommandArguments, FlagValuesAndSurplusWords) {
    constexpr std::string_view kValueFlags[] = {"-o", "--target"};
    const struct {
        std::vector<std::string> rest;
        std::optional<std::string> input;
        std::vector<std::string> surplus;  // besides the input, after "--"
        std::vector<std::string> check_surplus;
    } cases[] = {
        {{"--target", "web", "app.ol"}, "app.ol", {}, {}},
        {{"-o", "out", "--emit-c"}, std::nullopt, {}, {}},
        {{"--target", "linux", "--", "-x.ol"}, "-x.ol", {}, {"-x.ol"}},
        {{"--", "-x.ol", "--emit-c", "b"}, "-x.ol", {"--emit-c", "b"}, {"--emit-c", "b"}},
        {{"app.ol", "--", "b"}, "app.ol", {"b"}, {"b"}},
        {{"--emit-c", "--", "-x.ol"}, "-x.ol", {}, {"-x.ol"}},
        // A value flag at the end, or before "--", takes nothing from after it.
        {{"-o", "--", "app.ol"}, "app.ol", {}, {"app.ol"}},
        {{"--", "--"}, "--", {}, {}},
        {{}, std::nullopt, {}, {}},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& word : c.rest) shown += "[" + word + "]";
        SCOPED_TRACE(shown);
        const std::optional<std::string_view> input = first_non_flag(c.rest, kValueFlags);
        EXPECT_EQ(input ? std::optional<std::string>(*input) : std::nullopt, c.input);
        EXPECT_EQ(words(operands_besides_input(c.rest, kValueFlags)), c.surplus);
        EXPECT_EQ(words(operands_besides_first(c.rest)), c.check_surplus);
    }
}

}  // namespace
}  // namespace orlith::cli
