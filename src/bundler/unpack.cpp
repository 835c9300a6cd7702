// Unpacking an archive file, compressed or bare.
#include <system_error>

#include "bundler/bundler.h"
#include "pelloc/pelloc.h"
#include "platform/fs.h"
#include "tar/tar.h"

namespace orlith::bundler {

namespace fs = std::filesystem;

Result<std::string> read_archive_file(const fs::path& archive) {
    std::error_code ec;
    const std::string where = platform::path_to_utf8(archive);
    if (!fs::is_regular_file(archive, ec)) return err("Archive file '" + where + "' not found");
    auto bytes = platform::read_file(archive);
    if (!bytes) return err("Could not read archive '" + where + "': " + bytes.error());
    return bytes;
}

Result<std::size_t> unpack_package_bytes(std::string_view bytes, const fs::path& destination) {
    std::string plain;
    if (pelloc::is_pelloc_archive(bytes)) {
        auto decompressed = pelloc::decompress_plc(bytes);
        if (!decompressed) return err(std::move(decompressed).error());
        plain = std::move(*decompressed);
        bytes = plain;
    }
    auto entries = tar::parse_tar(bytes);
    if (!entries) return err(std::move(entries).error());
    return tar::extract_tar_to_dir(*entries, destination);
}

Result<std::size_t> unpack_package(const fs::path& archive, const fs::path& destination) {
    auto bytes = read_archive_file(archive);
    if (!bytes) return err(std::move(bytes).error());
    return unpack_package_bytes(*bytes, destination);
}

Result<bool> is_pelloc_package(const fs::path& archive) {
    auto bytes = read_archive_file(archive);
    if (!bytes) return err(std::move(bytes).error());
    return pelloc::is_pelloc_archive(*bytes);
}

}  // namespace orlith::bundler
