// Recursive search for files by extension, as the tools that take folders
// (fmt, test) walk them.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace orlith::platform {

// Appends to `out` every file under `folder` whose extension is exactly
// `extension` (".ol": case-sensitive), in the order the file system lists
// the entries, descending depth first into each sub-folder whose path
// `descend` accepts. Links are followed, but no folder is entered twice (by
// its canonical path), so a link loop ends. A folder or entry that cannot be
// read is skipped without a word.
void collect_files_recursive(const std::filesystem::path& folder, std::string_view extension,
                             const std::function<bool(const std::filesystem::path&)>& descend,
                             std::vector<std::filesystem::path>& out);

}  // namespace orlith::platform
