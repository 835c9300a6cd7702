// Unpacking an archive file, compressed or bare.
#include <optional>
#include <system_error>

#include "bundler/bundler.h"
#include "pelloc/pelloc.h"
#include "platform/fs.h"
#include "platform/utf8.h"
#include "tar/tar.h"

namespace orlith::bundler {

namespace fs = std::filesystem;

Result<platform::MappedFile> read_archive_file(const fs::path& archive) {
    std::error_code ec;
    const std::string where = platform::path_to_utf8(archive);
    // Checking for a regular file first gives a missing path or a directory a 'not found' message
    // rather than a load error; passing ec keeps the query from throwing.
    if (!fs::is_regular_file(archive, ec)) return err("Archive file '" + where + "' not found");
    auto bytes = platform::MappedFile::load(archive);
    if (!bytes) return err("Could not read archive '" + where + "': " + bytes.error());
    return bytes;
}

namespace {

// True when a member is the manifest at the top of the archive.
bool holds_manifest(const std::vector<tar::TarMember>& entries) {
    for (const tar::TarMember& e : entries) {
        // Leading "./" prefixes are stripped repeatedly, so "././orlith.toml" also counts, but a
        // directory entry (tar type '5') with that name does not.
        std::string_view path = e.path;
        while (path.starts_with("./")) path.remove_prefix(2);
        if (path == "orlith.toml" && e.type != '5') return true;
    }
    return false;
}

// With `package` set, the archive must hold a manifest; the text names the
// archive in the message.
Result<std::size_t> unpack_bytes(std::string_view bytes, const fs::path& destination,
                                 std::optional<std::string_view> package) {
    std::string plain;
    // For a compressed archive, bytes is rebound to view the local string plain, so plain must
    // outlive every use of bytes below, parsing and extraction included.
    if (pelloc::is_pelloc_archive(bytes)) {
        auto decompressed = pelloc::decompress_plc(bytes);
        if (!decompressed) return err(std::move(decompressed).error());
        plain = std::move(*decompressed);
        bytes = plain;
    }
    auto entries = tar::parse_tar(bytes);
    if (!entries) return err(std::move(entries).error());
    // Only dependency unpacking passes a package text, so only it demands a manifest; the text is
    // escaped before it goes into the message.
    if (package && !holds_manifest(*entries)) {
        return err("Archive '" + utf8::escape_controls(*package) + "' holds no orlith.toml: it is not a package");
    }
    return tar::extract_tar_to_dir(*entries, destination);
}

}  // namespace

Result<std::size_t> unpack_package_bytes(std::string_view bytes, const fs::path& destination) {
    // Passing no package text skips the manifest check, so an archive unpacks here even without
    // orlith.toml.
    return unpack_bytes(bytes, destination, std::nullopt);
}

Result<std::size_t> unpack_dependency_bytes(std::string_view bytes, const fs::path& destination,
                                            std::string_view shown) {
    // The shown text only names the archive in the missing-manifest message; it plays no part in
    // where the files go.
    return unpack_bytes(bytes, destination, shown);
}

Result<std::size_t> unpack_package(const fs::path& archive, const fs::path& destination) {
    auto bytes = read_archive_file(archive);
    if (!bytes) return err(std::move(bytes).error());
    // The mapped file lives until this call returns, so the byte view handed down stays valid for
    // the whole unpack.
    return unpack_package_bytes(bytes->bytes(), destination);
}

Result<bool> is_pelloc_package(const fs::path& archive) {
    auto bytes = read_archive_file(archive);
    if (!bytes) return err(std::move(bytes).error());
    // A file that is missing or unreadable is an error here, not a false answer.
    return pelloc::is_pelloc_archive(bytes->bytes());
}

}  // namespace orlith::bundler
