#include <algorithm>
#include <system_error>

#include "common/file_name.h"
#include "platform/atomic_write.h"
#include "platform/fs.h"
#include "platform/host.h"
#include "platform/utf8.h"
#include "tar/tar.h"

namespace orlith::tar {

namespace fs = std::filesystem;

namespace {

enum class Kind { file, folder, unsupported };

Kind kind_of(const TarMember& e) {
    switch (e.type) {
        case '5': return Kind::folder;
        case '1':  // hard link
        case '2':  // symbolic link
        case '3':  // character device
        case '4':  // block device
        case '6':  // FIFO
            return Kind::unsupported;
        default: break;
    }
    if (e.contents.empty() && !e.path.empty() && e.path.back() == '/') return Kind::folder;
    return Kind::file;
}

// ".git" in every spelling Windows resolves to it: any letter case, with
// trailing dots and blanks (which Windows drops), and its short name
// "GIT~N".
bool is_git_folder(std::string_view name) {
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    auto starts_with_word = [&](std::string_view word) {
        if (name.size() < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (lower(name[i]) != word[i]) return false;
        }
        return true;
    };
    if (name.size() == 4 && starts_with_word(".git")) return true;
    if (name.size() <= 4 || !starts_with_word("git~")) return false;
    return std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The path's components, or false when the path may not be written: absolute
// or starting with a separator, or holding "..", ".git" or an invalid name.
// Empty and "." components are dropped.
bool components_of(std::string_view path, std::vector<std::string_view>& out) {
    out.clear();
    if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return false;
    const bool reserved = platform::reserves_device_names();
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == ".." || is_git_folder(part) || !is_valid_file_name(part, reserved)) return false;
        out.push_back(part);
    }
    return true;
}

// Member names are outside text: quoted with their control characters escaped.
std::string illegal(const TarMember& e) { return "Illegal path in archive: '" + utf8::escape_controls(e.path) + "'"; }

std::string cannot_create(const fs::path& dir, const std::string& reason) {
    return "Could not create directory '" + utf8::escape_controls(platform::path_to_utf8(dir)) + "': " + reason;
}

}  // namespace

Result<std::size_t> extract_tar_to_dir(const std::vector<TarMember>& entries, const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(folder, ec) || ec) {
        fs::create_directories(folder, ec);
        if (ec) return err(cannot_create(folder, ec.message()));
    }
    std::vector<std::string_view> parts;
    for (const TarMember& e : entries) {
        const Kind kind = kind_of(e);
        if (kind == Kind::unsupported) return err("Unsupported archive member '" + utf8::escape_controls(e.path) + "'");
        if (!components_of(e.path, parts)) return err(illegal(e));
        if (parts.empty() && kind == Kind::file) return err(illegal(e));

        // Walk down one component at a time so that no link is followed.
        fs::path target = folder;
        const std::size_t folders = kind == Kind::folder ? parts.size() : parts.size() - 1;
        for (std::size_t i = 0; i < folders; ++i) {
            target /= platform::path_from_utf8(parts[i]);
            const fs::file_status status = fs::symlink_status(target, ec);
            if (fs::is_symlink(status)) return err(illegal(e));
            if (fs::is_directory(status)) continue;
            if (fs::exists(status)) return err(cannot_create(target, std::make_error_code(std::errc::not_a_directory).message()));
            fs::create_directory(target, ec);
            if (ec) return err(cannot_create(target, ec.message()));
        }
        if (kind == Kind::folder) continue;

        target /= platform::path_from_utf8(parts.back());
        const fs::file_status status = fs::symlink_status(target, ec);
        if (fs::is_symlink(status)) return err(illegal(e));
        // A new file is created exclusively (never through a link that
        // appears meanwhile); an existing one is replaced whole.
        const auto written = fs::exists(status) ? platform::write_file_atomic(target, e.contents, false,
                                                                              platform::Durability::unflushed)
                                                : platform::write_new_file(target, e.contents);
        if (!written) {
            return err("Could not write file '" + utf8::escape_controls(platform::path_to_utf8(target)) + "': " +
                       written.error());
        }
    }
    return entries.size();
}

}  // namespace orlith::tar
