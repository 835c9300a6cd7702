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

}  // namespace orlith::platform
