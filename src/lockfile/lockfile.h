// The lock file "orlith.lock": for every installed dependency, where it came
// from and which revision or archive was used. A small line-based text in the
// manner of TOML, read and written only here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace orlith::lockfile {

// One dependency. `source` is "path+", "git+", "archive+" or "registry+"
// followed by where it came from; `commit` holds a Git hash or an archive
// checksum, `tag` a Git tag or "v" and a registry version.
struct LockedPackage {
    std::string name;
    std::string source;
    std::optional<std::string> commit = std::nullopt;
    std::optional<std::string> tag = std::nullopt;
    std::optional<std::string> branch = std::nullopt;

    bool operator==(const LockedPackage&) const = default;
};

struct OrlithLockfile {
    // In the order read or added; written sorted by name.
    std::vector<LockedPackage> packages;
    std::uint32_t lockfile_version = 1;

    // A path that does not exist (or cannot be examined) gives an empty lock
    // file; an unreadable file (a link to nothing among them) or a
    // malformed line is an error.
    static Result<OrlithLockfile> from_file(const std::filesystem::path& path);
    static Result<OrlithLockfile> parse(std::string_view text);

    // Replaces the file as a whole (a reader sees the old or the new text);
    // when it is a link, the file it names, whose permission bits stay.
    Result<void> save_to_file(const std::filesystem::path& path) const;
    std::string to_lockfile_string() const;

    // The first entry with exactly this name, or null.
    const LockedPackage* find_package(std::string_view name) const;
    // Replaces the first entry of that name in place, else appends.
    void upsert_package(LockedPackage entry);
    // Removes every entry of that name; true when one was removed.
    bool remove_package(std::string_view name);
};

}  // namespace orlith::lockfile
