// The questions the loader asks the file system. Include texts and manifest
// values may hold a NUL character, which the system calls would take as the
// end of the path: "a.ol<NUL>x" would stand for "a.ol". Such a path names no
// file at all.
#pragma once

#include <filesystem>
#include <system_error>

namespace orlith::loader::detail {

inline bool holds_nul(const std::filesystem::path& path) {
    return path.native().find(std::filesystem::path::value_type{}) != std::filesystem::path::string_type::npos;
}

// A file or folder exists at `path`.
inline bool path_exists(const std::filesystem::path& path) {
    std::error_code ec;
    return !holds_nul(path) && std::filesystem::exists(path, ec);
}

inline bool is_regular_file(const std::filesystem::path& path) {
    std::error_code ec;
    return !holds_nul(path) && std::filesystem::is_regular_file(path, ec);
}

}  // namespace orlith::loader::detail
