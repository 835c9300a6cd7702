/*
 * Lists a folder through the error_code overloads, so nothing throws: a failure to open, advance
 * or read a status ends the listing with the system's message. Types come from symlink_status, and
 * sorting compares native file names.
 */
#include "bundler/dir_listing.h"

#include <algorithm>
#include <system_error>

#include "platform/fs.h"
#include "platform/utf8.h"

namespace orlith::bundler {

Result<std::vector<ListedEntry>> list_dir_sorted(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return err(ec.message());
    std::vector<ListedEntry> entries;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return err(ec.message());
        ListedEntry entry;
        entry.path = it->path();
        entry.name = utf8::sanitize(platform::path_to_utf8(entry.path.filename()));
        const std::filesystem::file_status status = it->symlink_status(ec);
        if (ec) return err(ec.message());
        entry.type = status.type();
        entries.push_back(std::move(entry));
    }
    // An error from the final increment is reported here as well.
    if (ec) return err(ec.message());
    std::sort(entries.begin(), entries.end(),
              [](const ListedEntry& a, const ListedEntry& b) { return a.path.filename() < b.path.filename(); });
    return entries;
}

}  // namespace orlith::bundler
