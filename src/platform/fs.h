// File-system helpers shared by every subsystem. Paths cross our interfaces
// as UTF-8 text and become std::filesystem::path only here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"

namespace orlith::platform {

std::filesystem::path path_from_utf8(std::string_view utf8);
std::string path_to_utf8(const std::filesystem::path& path);

// Reads a whole file as bytes. A folder or an unreadable file is an error
// whose text is the operating system's reason (e.g. "No such file or directory").
Result<std::string> read_file(const std::filesystem::path& path);

// Writes bytes to a file, replacing it.
Result<void> write_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace orlith::platform
