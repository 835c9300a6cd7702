// An open file read from its start to its end: the part of read_file that
// speaks to the operating system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/result.h"
#include "platform/fs.h"

namespace orlith::platform {

class FileReader {
public:
    // Opens `path` for reading; error() tells whether that worked.
    explicit FileReader(const std::filesystem::path& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Empty when the file is open, else the system's reason.
    const std::string& error() const { return error_; }

    // The size a regular file's metadata reports; nullopt for pipes, devices
    // and everything else whose size is known only at its end.
    std::optional<std::uint64_t> regular_size() const;

    // Reads at most `capacity` bytes where the last read stopped; 0 at the
    // end. The error is the system's reason.
    Result<std::size_t> read_some(char* into, std::size_t capacity);

    // Maps the first `size` bytes of a regular file (not 0, not past its
    // end) read-only into memory, or returns null when the system cannot.
    // The view stays valid after the reader closes, until unmap.
    void* map(std::size_t size) const;
    static void unmap(void* view, std::size_t size);

private:
    std::intptr_t handle_ = -1;  // a descriptor or a HANDLE
    std::string error_;
};

// read_file in its steps, for callers that do more with the open file: the
// checks before opening (a folder or a missing file is an error with the
// system's reason), and reading from where the reader stands to the end.
Result<void> check_readable(const std::filesystem::path& path);
Result<std::string> read_to_end(FileReader& reader, ReadLimits limits);

}  // namespace orlith::platform
