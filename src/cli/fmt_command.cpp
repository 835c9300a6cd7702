// `fmt`: formats source files in place, or with "--check" only reports the
// files that would change.
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/console_out.h"
#include "formatter/formatter.h"
#include "platform/file_walk.h"
#include "platform/fs.h"
#include "platform/utf8.h"

namespace orlith::cli {
namespace fs = std::filesystem;

void collect_ol_files_recursive(const fs::path& folder, std::vector<fs::path>& list) {
    // Build output ("target") and hidden folders (".git") hold no sources to
    // format, and dependencies ("orlith_modules") are not the project's own:
    // a Git checkout would turn dirty, an unpacked archive stop matching the
    // checksum the lock file records.
    const auto descend = [](const fs::path& sub) {
        const std::string name = platform::path_to_utf8(sub.filename());
        if (name.empty() || !utf8::is_valid(name)) return true;
        return name != "target" && name != "orlith_modules" && !name.starts_with('.');
    };
    platform::collect_files_recursive(folder, ".ol", descend, list);
}

std::uint8_t run_fmt(std::span<const std::string> arguments) {
    bool check = false;
    std::vector<std::string> paths;
    const SplitArguments split = split_at_double_dash(arguments);
    for (const std::string& argument : split.options) {
        if (argument == "--check") {
            check = true;
        } else {
            paths.push_back(argument);
        }
    }
    paths.insert(paths.end(), split.operands.begin(), split.operands.end());
    if (paths.empty()) paths.emplace_back(".");

    // Every path is looked at before any file is touched.
    std::vector<fs::path> work;
    for (const std::string& text : paths) {
        const fs::path path = platform::path_from_utf8(text);
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) {
            work.push_back(path);
        } else if (fs::is_directory(path, ec)) {
            collect_ol_files_recursive(path, work);
        } else {
            write_err_line("Error: Path '" + text + "' not found");
            return 1;
        }
    }

    std::size_t needing = 0;
    for (const fs::path& file : work) {
        Result<bool> changed = formatter::format_file(file, check);
        if (!changed) {
            write_err_line("Error formatting '" + platform::path_to_utf8(file) + "': " + changed.error());
            return 1;
        }
        if (!changed.value()) continue;
        if (check) {
            ++needing;
            write_out_line("Needs formatting: " + platform::path_to_utf8(file));
        } else {
            write_out_line("Formatted: " + platform::path_to_utf8(file));
        }
    }
    if (check && needing > 0) {
        write_err_line(std::to_string(needing) + " file(s) require formatting. Run 'orlith fmt' to format them.");
        return 1;
    }
    return 0;
}

}  // namespace orlith::cli
