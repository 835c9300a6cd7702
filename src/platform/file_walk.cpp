/*
 * Collects every regular file with a given extension under a folder, depth first, asking the
 * descend callback before entering each subfolder. An error on a folder or an entry skips it
 * rather than failing the walk.
 */
#include "platform/file_walk.h"

#include <set>
#include <system_error>

namespace orlith::platform {
namespace {

namespace fs = std::filesystem;

void walk(const fs::path& folder, std::string_view extension, const std::function<bool(const fs::path&)>& descend,
          std::set<fs::path>& entered, std::vector<fs::path>& out) {
    std::error_code ec;
    const fs::path real = fs::canonical(folder, ec);
    // Folders are remembered by canonical path, so a link back to an ancestor, or a second way
    // into the same folder, is walked only once.
    if (ec || !entered.insert(real).second) return;
    fs::directory_iterator it(folder, ec);
    if (ec) return;
    // The extension must include its dot, such as ".txt", to match what path::extension returns.
    const fs::path wanted(extension);
    while (it != fs::directory_iterator()) {
        const fs::directory_entry entry = *it;
        std::error_code kind_error;
        if (entry.is_directory(kind_error)) {
            if (descend(entry.path())) walk(entry.path(), extension, descend, entered, out);
        } else if (!kind_error && entry.is_regular_file(kind_error) && entry.path().extension() == wanted) {
            out.push_back(entry.path());
        }
        it.increment(ec);
        if (ec) break;
    }
}

}  // namespace

void collect_files_recursive(const fs::path& folder, std::string_view extension,
                             const std::function<bool(const fs::path&)>& descend, std::vector<fs::path>& out) {
    std::set<fs::path> entered;
    walk(folder, extension, descend, entered, out);
}

}  // namespace orlith::platform
