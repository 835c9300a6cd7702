// How commands pick their input from the arguments after the command word.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orlith::cli {

// A command's arguments split at the first "--". Before it stand flags and
// operands; after it every word is an operand (a file, a folder, a name),
// whatever it begins with, so a file may be named "--help".
struct SplitArguments {
    std::span<const std::string> options;   // before the first "--"; all of them without one
    std::span<const std::string> operands;  // after it
};
SplitArguments split_at_double_dash(std::span<const std::string> rest);

// The flags of a command that take the next argument as their value ("-o",
// "--target"): that value is never the command's input.
using ValueFlags = std::span<const std::string_view>;

// run, build, compile, package: the first argument before "--" that is empty
// or does not begin with "-" and is no value of one of `value_flags`, else
// the first one after "--".
std::optional<std::string_view> first_non_flag(std::span<const std::string> rest, ValueFlags value_flags = {});
// The arguments before that one and before "--" (all of them when there is
// neither).
std::span<const std::string> before_first_non_flag(std::span<const std::string> rest);
// The arguments after that one, whatever they begin with, a later "--"
// included (none when there is no such argument): for run, the program's
// own words.
std::span<const std::string> after_first_non_flag(std::span<const std::string> rest);

// build, compile, package: the words after "--" other than the input
// first_non_flag picks (all of them when the input stands before "--"). A
// command that takes one file cannot use them.
std::span<const std::string> operands_besides_input(std::span<const std::string> rest, ValueFlags value_flags = {});

// check: the argument right after the command word, whatever it is; after a
// leading "--", the one after that.
std::optional<std::string_view> first_argument(std::span<const std::string> rest);
// ... and the words after "--" other than that one.
std::span<const std::string> operands_besides_first(std::span<const std::string> rest);

// True when the argument begins with "-".
inline bool is_flag(std::string_view arg) { return !arg.empty() && arg.front() == '-'; }

// True when any argument equals `word`.
bool has_argument(std::span<const std::string> rest, std::string_view word);

// True when "-h" or "--help" is among the arguments.
bool has_help_word(std::span<const std::string> rest);

// True when "-h" or "--help" stands before any "--".
bool asks_for_usage(std::span<const std::string> rest);

}  // namespace orlith::cli
