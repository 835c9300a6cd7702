/*
 * Loads a file for MappedFile either as a mapping of its pages or as a string read to the end, and
 * keeps one of the two. bytes() reads the mapping when view_ is set and the string otherwise;
 * release unmaps with the size the mapping was made with.
 */
#include "platform/mapped_file.h"

#include <cstdint>
#include <utility>

#include "platform/file_reader.h"

namespace orlith::platform {

Result<MappedFile> MappedFile::load(const std::filesystem::path& path, std::uint64_t max_bytes) {
    if (auto readable = check_readable(path); !readable) return err(readable.error());
    FileReader reader(path);
    if (!reader.error().empty()) return err(reader.error());
    MappedFile file;
    // What cannot be mapped (and a file over the ceiling, refused there) is
    // read as read_file reads it.
    const auto size = reader.regular_size();
    // A reported size of 0 (an empty or procfs file), one over max_bytes, or one that size_t
    // cannot hold is never mapped: read_to_end then refuses it or reads what is really there.
    if (size && *size > 0 && *size <= max_bytes && *size <= SIZE_MAX) {
        file.view_ = reader.map(static_cast<std::size_t>(*size));
        if (file.view_) {
            file.size_ = static_cast<std::size_t>(*size);
            return file;
        }
    }
    auto read = read_to_end(reader, ReadLimits{max_bytes, max_bytes});
    if (!read) return err(std::move(read).error());
    file.read_ = std::move(*read);
    return file;
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : view_(std::exchange(other.view_, nullptr)), size_(std::exchange(other.size_, 0)), read_(std::move(other.read_)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        // This object's own mapping is unmapped before other's is taken over, so it is not leaked.
        release();
        view_ = std::exchange(other.view_, nullptr);
        size_ = std::exchange(other.size_, 0);
        read_ = std::move(other.read_);
    }
    return *this;
}

MappedFile::~MappedFile() { release(); }

void MappedFile::release() {
    if (view_) FileReader::unmap(view_, size_);
    view_ = nullptr;
    size_ = 0;
}

}  // namespace orlith::platform
