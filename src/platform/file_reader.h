// An open file read from its start to its end: the part of read_file that
// speaks to the operating system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/result.h"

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

private:
    std::intptr_t handle_ = -1;  // a descriptor or a HANDLE
    std::string error_;
};

}  // namespace orlith::platform
