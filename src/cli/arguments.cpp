/*
 * Picks a command's input and operands from the arguments after the command word. Each function
 * splits at the first "--", and input_index counts the "--" in its index, so that index can be
 * used on the unsplit arguments.
 */
#include "cli/arguments.h"

#include <algorithm>

namespace orlith::cli {

namespace {

constexpr std::string_view kEndOfOptions = "--";

// An empty argument counts as input, not as a flag.
bool is_non_flag(const std::string& arg) { return arg.empty() || arg.front() != '-'; }

// Where first_non_flag's word stands in `rest`; nothing when there is none.
std::optional<std::size_t> input_index(std::span<const std::string> rest, ValueFlags value_flags = {}) {
    const SplitArguments split = split_at_double_dash(rest);
    for (std::size_t i = 0; i < split.options.size(); ++i) {
        const std::string& word = split.options[i];
        if (is_non_flag(word)) return i;
        // Skips a value flag's value; a value flag standing last moves i past the end, which ends
        // the loop.
        if (std::find(value_flags.begin(), value_flags.end(), word) != value_flags.end()) ++i;
    }
    // The + 1 steps over "--" itself. With value flag "-o", in "-o out -- a.ol" the word "out" is
    // skipped and this gives 3, the index of "a.ol".
    if (!split.operands.empty()) return split.options.size() + 1;
    return std::nullopt;
}

}  // namespace

SplitArguments split_at_double_dash(std::span<const std::string> rest) {
    const auto end = std::find(rest.begin(), rest.end(), kEndOfOptions);
    const auto count = static_cast<std::size_t>(end - rest.begin());
    // Without "--", every argument is an option.
    if (end == rest.end()) return {rest, {}};
    return {rest.first(count), rest.subspan(count + 1)};
}

std::optional<std::string_view> first_non_flag(std::span<const std::string> rest, ValueFlags value_flags) {
    const std::optional<std::size_t> input = input_index(rest, value_flags);
    if (!input) return std::nullopt;
    return rest[*input];
}

std::span<const std::string> before_first_non_flag(std::span<const std::string> rest) {
    const std::span<const std::string> options = split_at_double_dash(rest).options;
    // An input past "--" has an index above the options' count, so min keeps every option.
    return options.first(std::min(input_index(rest).value_or(options.size()), options.size()));
}

std::span<const std::string> after_first_non_flag(std::span<const std::string> rest) {
    const std::optional<std::size_t> input = input_index(rest);
    if (!input) return {};
    // Taken from the unsplit arguments, so a later "--" stays among the program's words.
    return rest.subspan(*input + 1);
}

std::span<const std::string> operands_besides_input(std::span<const std::string> rest, ValueFlags value_flags) {
    const SplitArguments split = split_at_double_dash(rest);
    const std::optional<std::size_t> input = input_index(rest, value_flags);
    // An index past the options means the input was the first operand, which is dropped.
    if (input && *input > split.options.size()) return split.operands.subspan(1);
    return split.operands;
}

std::span<const std::string> operands_besides_first(std::span<const std::string> rest) {
    if (rest.empty()) return {};
    // min covers a lone "--", which leaves nothing.
    if (rest.front() == kEndOfOptions) return rest.subspan(std::min<std::size_t>(2, rest.size()));
    // The first word is the argument; only words after a later "--" are operands.
    return split_at_double_dash(rest.subspan(1)).operands;
}

std::optional<std::string_view> first_argument(std::span<const std::string> rest) {
    if (!rest.empty() && rest.front() == kEndOfOptions) rest = rest.subspan(1);
    if (rest.empty()) return std::nullopt;
    return rest.front();
}

bool has_argument(std::span<const std::string> rest, std::string_view word) {
    return std::any_of(rest.begin(), rest.end(), [&](const std::string& arg) { return arg == word; });
}

bool has_help_word(std::span<const std::string> rest) {
    return has_argument(rest, "-h") || has_argument(rest, "--help");
}

// Only the options are searched, so a file named "--help" after "--" is not a request for usage.
bool asks_for_usage(std::span<const std::string> rest) { return has_help_word(split_at_double_dash(rest).options); }

}  // namespace orlith::cli
