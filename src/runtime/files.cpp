/*
 * Runs each file and directory operation for the fs built-ins and turns every failure into a plain
 * fallback value. Each public function first turns its text into a path through to_path, then runs
 * its work inside with_path or with_paths. Those helpers catch any exception and return the
 * fallback: false, -1, the empty text or an empty list. Text read from disk or from directory
 * entries comes back as valid UTF-8.
 */
#include "runtime/files.h"

#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/file_copy.h"
#include "platform/file_meta.h"
#include "platform/fs.h"
#include "platform/utf8.h"
#include "runtime/outside_names.h"

namespace orlith::runtime {

namespace fs = std::filesystem;

namespace {

// Gives nullopt when names_something rejects the text or the platform conversion throws, so the
// public functions give their fallback for such text without touching the disk.
std::optional<fs::path> to_path(std::string_view text) {
    if (!names_something(text)) return std::nullopt;
    try {
        return platform::path_from_utf8(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Runs `op` on the path, giving `fallback` for a bad path or any exception
// (allocation failures included) so none crosses into an engine.
template <typename T, typename Op>
T with_path(std::string_view text, T fallback, Op op) {
    const auto path = to_path(text);
    if (!path) return fallback;
    try {
        return op(*path);
    } catch (const std::exception&) {
        return fallback;
    }
}

// The same for a built-in of two paths; false on any failure.
template <typename Op>
bool with_paths(std::string_view from, std::string_view to, Op op) {
    const auto source = to_path(from);
    const auto target = to_path(to);
    if (!source || !target) return false;
    try {
        return op(*source, *target);
    } catch (const std::exception&) {
        return false;
    }
}

// Binary mode writes the bytes exactly as given. Success is judged only after close, because close
// flushes, and a failed flush sets failbit.
bool write_stream(const fs::path& path, std::string_view content, std::ios::openmode mode) {
    std::ofstream out(path, std::ios::binary | mode);
    if (!out) return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    return !out.fail();
}

}  // namespace

// An unreadable file gives the empty text, the same as an empty file. Invalid UTF-8 sequences are
// replaced by sanitize, so the result is always valid text.
std::string fs_read_to_string(std::string_view path) {
    return with_path(path, std::string(), [](const fs::path& p) {
        auto bytes = platform::read_file(p);
        if (!bytes) return std::string();
        if (!utf8::is_valid(*bytes)) return utf8::sanitize(*bytes);
        return std::move(bytes).value();
    });
}

bool fs_write_to_string(std::string_view path, std::string_view content) {
    return with_path(path, false, [&](const fs::path& p) { return write_stream(p, content, std::ios::trunc); });
}

bool fs_append_to_string(std::string_view path, std::string_view content) {
    return with_path(path, false, [&](const fs::path& p) { return write_stream(p, content, std::ios::app); });
}

bool fs_file_exists(std::string_view path) {
    return with_path(path, false, [](const fs::path& p) {
        std::error_code ec;
        // status follows symbolic links, so a link whose target is gone reads as not existing. A
        // status error gives false.
        const auto st = fs::status(p, ec);
        return !ec && fs::exists(st);
    });
}

bool fs_remove_file(std::string_view path) {
    return with_path(path, false, [](const fs::path& p) {
        std::error_code ec;
        // symlink_status does not follow links, so a link is removed itself and its target is left
        // alone. Directories are refused, even empty ones.
        const auto st = fs::symlink_status(p, ec);
        if (ec || !fs::exists(st) || fs::is_directory(st)) return false;
        return fs::remove(p, ec) && !ec;
    });
}

bool fs_create_dir(std::string_view path) {
    return with_path(path, false, [](const fs::path& p) {
        std::error_code ec;
        // The result of create_directories is ignored, since it is false when the directory
        // already exists. Success means a directory is there afterwards.
        fs::create_directories(p, ec);
        return fs::is_directory(p, ec) && !ec;
    });
}

std::vector<std::string> fs_list_dir(std::string_view path) {
    return with_path(path, std::vector<std::string>(), [](const fs::path& p) {
        std::vector<std::string> names;
        std::error_code ec;
        fs::directory_iterator it(p, ec);
        // The loop stops at the first iteration error and returns the names gathered so far. Names
        // come in the iterator's order, unsorted.
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            // What is not Unicode reads as U+FFFD, as in a file's text: the
            // entry is listed, though the name so read opens nothing.
            names.push_back(platform::path_to_text(it->path().filename()));
        }
        return names;
    });
}

bool fs_copy_file(std::string_view from, std::string_view to) {
    return with_paths(from, to, [](const fs::path& source, const fs::path& target) {
        std::error_code ec;
        // is_regular_file follows links, so a link to a regular file may be copied. A missing
        // source or a directory gives false.
        if (!fs::is_regular_file(source, ec)) return false;
        // Opening the destination for writing would empty the source first.
        if (platform::same_file(source, target)) return false;
        return platform::copy_file_replacing(source, target).ok();
    });
}

bool fs_move_file(std::string_view from, std::string_view to) {
    return with_paths(from, to, [](const fs::path& source, const fs::path& target) {
        std::error_code ec;
        fs::rename(source, target, ec);
        return !ec;
    });
}

std::int64_t fs_file_size(std::string_view path) {
    return with_path(path, std::int64_t{-1}, [](const fs::path& p) {
        const auto size = platform::metadata_size(p);
        // A size above the largest int64 gives -1 instead of wrapping to a negative count. For
        // example, 2^63 bytes would otherwise read as -2^63.
        if (!size || *size > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::int64_t{-1};
        return static_cast<std::int64_t>(*size);
    });
}

bool fs_is_dir(std::string_view path) {
    return with_path(path, false, [](const fs::path& p) {
        std::error_code ec;
        return fs::is_directory(p, ec);
    });
}

bool fs_is_file(std::string_view path) {
    return with_path(path, false, [](const fs::path& p) {
        std::error_code ec;
        return fs::is_regular_file(p, ec);
    });
}

}  // namespace orlith::runtime
