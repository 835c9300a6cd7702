// POSIX ustar archives held wholly in memory: building one from a list of
// members, reading the members back, and writing members under a folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace orlith::tar {

// One archive member: a relative path with "/" between its components, the
// contents, and the header's type flag ('0' a file, '5' a folder, ...).
struct TarEntry {
    std::string path;
    std::string contents;
    char type = '0';
};

// The largest member the eleven octal digits of the size field can hold.
inline constexpr std::uint64_t kMaxMemberSize = (std::uint64_t{1} << 33) - 1;

// The archive: one header per member (backslashes in paths written as "/";
// a path over 100 bytes is split into the prefix and name fields at a "/"),
// the contents padded to 512 bytes, and two empty blocks. Fails for a path
// that fits neither way and for a member of 8 GiB or more.
Result<std::string> build_tar(const std::vector<TarEntry>& entries);

// Every member up to the first empty block or the end of the data, with its
// path (prefix joined back when the header is POSIX ustar), contents and
// type flag. Fails on an unreadable size, a member cut short, or members
// not followed by the two empty end blocks. Messages quote names and sizes
// with control characters escaped.
Result<std::vector<TarEntry>> parse_tar(std::string_view archive);

// Writes the members below `folder` (created if missing) and returns how
// many were handled. Paths are split at "/" and "\" on every host; a path
// that is absolute, starts with a separator, or has a component "..",
// ".git" (in any spelling Windows maps onto it: any case, trailing dots or
// blanks, "GIT~1") or one that is not a valid file name is refused, and
// nothing is written through or onto a symbolic link. Folder members create folders;
// link, device and FIFO members are refused. Stops at the first failure;
// what was written stays.
Result<std::size_t> extract_tar_to_dir(const std::vector<TarEntry>& entries, const std::filesystem::path& folder);

}  // namespace orlith::tar
