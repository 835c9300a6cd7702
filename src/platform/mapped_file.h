// A whole file held read-only in memory without a copy of its own: a
// regular file is mapped, so its bytes are the pages the system caches
// anyway, and reading it clears and fills no fresh memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"
#include "platform/fs.h"

namespace orlith::platform {

class MappedFile {
public:
    // The bytes of `path`: mapped when it is a non-empty regular file the
    // system can map, else read as read_file reads them, with read_file's
    // errors. A mapped file replaced by renaming another over it keeps its
    // bytes, one written in place by another process shows the new bytes,
    // and one cut short meanwhile makes reading the lost part end the
    // process. (Windows reads every file: it refuses to replace a mapped one.)
    static Result<MappedFile> load(const std::filesystem::path& path, std::uint64_t max_bytes = kMaxFileBytes);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::string_view bytes() const {
        return view_ ? std::string_view(static_cast<const char*>(view_), size_) : std::string_view(read_);
    }

private:
    MappedFile() = default;
    void release();

    void* view_ = nullptr;
    std::size_t size_ = 0;
    std::string read_;  // the bytes when they were read instead
};

}  // namespace orlith::platform
