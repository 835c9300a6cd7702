// File-system helpers shared by every subsystem. Paths cross our interfaces
// as UTF-8 text and become std::filesystem::path only here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"

namespace orlith::platform {

std::filesystem::path path_from_utf8(std::string_view utf8);
std::string path_to_utf8(const std::filesystem::path& path);

// The most read_file loads: no source, manifest or image comes near it, and a
// file that never ends (/dev/zero) stops here instead of filling memory.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

// Reads a whole file as bytes, to its end whatever size it reports, so pipes,
// FIFOs and procfs files load like any other. A folder or an unreadable file
// is an error whose text is the operating system's reason (e.g. "No such file
// or directory"); more than `max_bytes` is the error "file is too large".
Result<std::string> read_file(const std::filesystem::path& path, std::uint64_t max_bytes = kMaxFileBytes);

// Writes bytes to a file, replacing it.
Result<void> write_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace orlith::platform
