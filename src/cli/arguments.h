// How commands pick their input from the arguments after the command word.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orlith::cli {

// run, build, compile, package: the first argument that is empty or does not
// begin with "-". A flag's value is an argument like any other.
std::optional<std::string_view> first_non_flag(std::span<const std::string> rest);
// The arguments before that one (all of them when there is none).
std::span<const std::string> before_first_non_flag(std::span<const std::string> rest);

// check: the argument right after the command word, whatever it is.
std::optional<std::string_view> first_argument(std::span<const std::string> rest);

// True when any argument equals `word`.
bool has_argument(std::span<const std::string> rest, std::string_view word);

}  // namespace orlith::cli
