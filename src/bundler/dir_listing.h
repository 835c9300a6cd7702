// Folder listings in name order, with each entry's own type (a link is a
// link, never what it points to), for walks that must give the same result
// on every host and never leave the folder they walk.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"

namespace orlith::bundler {

struct ListedEntry {
    std::filesystem::path path;
    std::string name;  // the file name as UTF-8 (invalid bytes as U+FFFD)
    std::filesystem::file_type type = std::filesystem::file_type::unknown;
};

// The folder's entries sorted by name bytes; the error is the system's reason.
Result<std::vector<ListedEntry>> list_dir_sorted(const std::filesystem::path& folder);

}  // namespace orlith::bundler
