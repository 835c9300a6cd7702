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
// As path_to_utf8, for a name read as a program's text: what is not Unicode
// reads as U+FFFD instead of failing (POSIX: each byte that is not part of
// valid UTF-8; Windows: each half of a surrogate pair alone).
std::string path_to_text(const std::filesystem::path& path);

// The most read_file loads: no source, manifest or image comes near it, and a
// file that never ends (/dev/zero) stops here instead of filling memory.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

// The most bytes a read may bring, by what is known of the file beforehand.
// A regular file that reports its size is read into one buffer of that size,
// so its limit costs nothing until the file is that large. A file whose size
// is known only at its end (a pipe, a device, a procfs file reporting 0) is
// held in memory chunk by chunk up to the refusal: its own limit says how
// long a stream without end (/dev/zero) is read before it is refused.
struct ReadLimits {
    std::uint64_t sized = kMaxFileBytes;
    std::uint64_t unsized = kMaxFileBytes;
};

// Reads a whole file as bytes, to its end whatever size it reports, so pipes,
// FIFOs and procfs files load like any other. A folder or an unreadable file
// is an error whose text is the operating system's reason (e.g. "No such file
// or directory"); more than the limit is the error "file is too large".
Result<std::string> read_file(const std::filesystem::path& path, ReadLimits limits);
inline Result<std::string> read_file(const std::filesystem::path& path, std::uint64_t max_bytes = kMaxFileBytes) {
    return read_file(path, ReadLimits{max_bytes, max_bytes});
}

// Writes bytes to a file, replacing it.
Result<void> write_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace orlith::platform
