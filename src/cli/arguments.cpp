#include "cli/arguments.h"

#include <algorithm>

namespace orlith::cli {

std::optional<std::string_view> first_non_flag(std::span<const std::string> rest) {
    for (const std::string& arg : rest) {
        if (arg.empty() || arg.front() != '-') return arg;
    }
    return std::nullopt;
}

std::optional<std::string_view> first_argument(std::span<const std::string> rest) {
    if (rest.empty()) return std::nullopt;
    return rest.front();
}

bool has_argument(std::span<const std::string> rest, std::string_view word) {
    return std::any_of(rest.begin(), rest.end(), [&](const std::string& arg) { return arg == word; });
}

}  // namespace orlith::cli
