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

// A member read from an archive: its contents are a span of the archive's
// bytes, which must outlive it.
struct TarMember {
    std::string path;
    std::string_view contents;
    char type = '0';
};

// The largest member the eleven octal digits of the size field can hold.
inline constexpr std::uint64_t kMaxMemberSize = (std::uint64_t{1} << 33) - 1;

// The archive: one header per member (backslashes in paths written as "/";
// a path over 100 bytes is split into the prefix and name fields at a "/"),
// the contents padded to 512 bytes, and two empty blocks. Fails for a path
// that fits neither way and for a member of 8 GiB or more.
Result<std::string> build_tar(const std::vector<TarEntry>& entries);

// Builds an archive one member at a time, as build_tar does, so that the
// members' contents need not all be held at once.
class TarWriter {
public:
    // `contents_hint`: the bytes the members will take (archived_size of
    // each), reserved at once; more still fits.
    explicit TarWriter(std::size_t contents_hint = 0);
    Result<void> add(std::string_view path, std::string_view contents, char type = '0');
    // The archive, closed by its two empty blocks.
    std::string finish() &&;

private:
    std::string out_;
    std::string path_;
};

// The bytes a member of `contents_size` bytes takes: header and padding.
std::size_t archived_size(std::size_t contents_size);

// Every member up to the first empty block or the end of the data, with its
// path (prefix joined back when the header is POSIX ustar), contents and
// type flag. Fails on an unreadable size, a member cut short, or members
// not followed by the two empty end blocks. Messages quote names and sizes
// with control characters escaped.
Result<std::vector<TarMember>> parse_tar(std::string_view archive);
// The members would point into a string about to be destroyed.
Result<std::vector<TarMember>> parse_tar(std::string&& archive) = delete;

// Writes the members below `folder` (created if missing) and returns how
// many were handled. Paths are split at "/" and "\" on every host; a path
// that is absolute, starts with a separator, or has a component "..",
// ".git" (in any spelling Windows maps onto it: any case, trailing dots or
// blanks, "GIT~1") or one that is not a valid file name is refused, and
// nothing is written through or onto a symbolic link. Folder members create folders;
// link, device and FIFO members are refused. Stops at the first failure;
// what was written stays.
Result<std::size_t> extract_tar_to_dir(const std::vector<TarMember>& entries, const std::filesystem::path& folder);

}  // namespace orlith::tar
