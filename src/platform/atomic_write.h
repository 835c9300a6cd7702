// Whole-file replacement: the new contents appear under the target name all
// at once, or not at all.
#pragma once

#include <filesystem>
#include <string_view>

#include "common/result.h"

namespace orlith::platform {

// Whether the bytes reach the disk before the rename (a crash then leaves the
// old or the new contents, never an empty file), or only the rename is atomic:
// for many files rebuilt from a source kept elsewhere, such as an extracted
// archive, where one disk flush per file would cost far more than the write.
enum class Durability { flushed, unflushed };

// Writes `bytes` to a fresh temporary file in the target's folder and renames
// it over the target. The temporary file is created exclusively under an
// unpredictable name and never through a link, so nobody with write access
// to the folder can make the write land in another file. With `owner_only`
// the file is readable and writable by its owner alone from the moment it
// exists. A failure removes the temporary file and leaves the target as it
// was; the error text is the operating system's reason.
Result<void> write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                               bool owner_only = false, Durability durability = Durability::flushed);

// The same for a program: the file may be executed (POSIX: mode 0777 less
// the umask; on Windows a program is known by its name).
Result<void> write_executable_atomic(const std::filesystem::path& target, std::string_view bytes);

// Creates the file and writes `bytes`, failing when anything (a link
// included) already has that name, so the write can land nowhere else. Not
// atomic: a failure part-way removes the file.
Result<void> write_new_file(const std::filesystem::path& target, std::string_view bytes);

// Replaces the contents of an existing file the same way. A symbolic link is
// followed, so the link stays a link and the file it names changes; the new
// file keeps the permission bits of the one it replaces from the moment it
// exists.
Result<void> rewrite_file_atomic(const std::filesystem::path& existing, std::string_view bytes);

}  // namespace orlith::platform
