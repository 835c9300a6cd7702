// File metadata that std::filesystem does not give.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace orlith::platform {

// The size recorded in the path's metadata, following links; for a folder
// that is what the file system reports for it. nullopt when the metadata
// cannot be read.
std::optional<std::uint64_t> metadata_size(const std::filesystem::path& path);

// Whether both paths name the same file (the same device and file number),
// links followed; false when either cannot be read.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace orlith::platform
