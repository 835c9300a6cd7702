#include "cli/arguments.h"

#include <algorithm>

namespace orlith::cli {

namespace {

bool is_non_flag(const std::string& arg) { return arg.empty() || arg.front() != '-'; }

}  // namespace

std::optional<std::string_view> first_non_flag(std::span<const std::string> rest) {
    auto found = std::find_if(rest.begin(), rest.end(), is_non_flag);
    if (found == rest.end()) return std::nullopt;
    return *found;
}

std::span<const std::string> before_first_non_flag(std::span<const std::string> rest) {
    return rest.first(static_cast<std::size_t>(std::find_if(rest.begin(), rest.end(), is_non_flag) - rest.begin()));
}

std::optional<std::string_view> first_argument(std::span<const std::string> rest) {
    if (rest.empty()) return std::nullopt;
    return rest.front();
}

bool has_argument(std::span<const std::string> rest, std::string_view word) {
    return std::any_of(rest.begin(), rest.end(), [&](const std::string& arg) { return arg == word; });
}

}  // namespace orlith::cli
