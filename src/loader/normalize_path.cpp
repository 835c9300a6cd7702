#include <string_view>
#include <system_error>

#include "loader/file_checks.h"
#include "loader/loader.h"
#include "platform/fs.h"

namespace orlith::loader {

std::filesystem::path normalize_path(const std::filesystem::path& path) {
    if (detail::holds_nul(path)) return path;
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::canonical(path, ec);
    if (ec) return path;
    // Windows may hand canonical paths back in extended-length form; users
    // and path comparisons expect the plain one.
    constexpr std::string_view kExtendedPrefix = "\\\\?\\";
    const std::string text = platform::path_to_utf8(canonical);
    if (text.starts_with(kExtendedPrefix)) {
        return platform::path_from_utf8(std::string_view(text).substr(kExtendedPrefix.size()));
    }
    return canonical;
}

}  // namespace orlith::loader
