#include "platform/fs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace orlith::platform {

std::filesystem::path path_from_utf8(std::string_view utf8) {
    std::u8string u8(utf8.begin(), utf8.end());
    return std::filesystem::path(u8);
}

std::string path_to_utf8(const std::filesystem::path& path) {
    const std::u8string u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

namespace {
constexpr const char* kTooLarge = "file is too large";

std::string reason(std::errc code) { return std::make_error_code(code).message(); }
}  // namespace

Result<std::string> read_file(const std::filesystem::path& path, std::uint64_t max_bytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec) return err(ec.message());
    if (std::filesystem::is_directory(status)) return err(reason(std::errc::is_a_directory));
    if (!std::filesystem::exists(status)) return err(reason(std::errc::no_such_file_or_directory));
    // The size a regular file reports is only a hint for the first read: it
    // may grow meanwhile, and special files report 0 whatever they hold.
    std::uint64_t hint = 0;
    if (std::filesystem::is_regular_file(status)) {
        hint = std::filesystem::file_size(path, ec);
        if (ec) hint = 0;
    }
    if (hint > max_bytes) return err(kTooLarge);
    std::ifstream in(path, std::ios::binary);
    if (!in) return err(errno ? std::string(std::strerror(errno)) : reason(std::errc::permission_denied));

    constexpr std::uint64_t kMinChunk = 64 * 1024;
    std::string data;
    // Reads until the end; one byte past the ceiling is enough to know the
    // file is too large.
    while (data.size() <= max_bytes) {
        const std::uint64_t room = max_bytes + 1 - data.size();
        const std::uint64_t wanted = std::max<std::uint64_t>({kMinChunk, hint + 1, data.size()});
        const std::size_t chunk = static_cast<std::size_t>(std::min(room, wanted));
        const std::size_t old_size = data.size();
        data.resize(old_size + chunk);
        in.read(data.data() + old_size, static_cast<std::streamsize>(chunk));
        data.resize(old_size + static_cast<std::size_t>(in.gcount()));
        if (!in) break;
    }
    if (in.bad()) return err(reason(std::errc::io_error));
    if (data.size() > max_bytes) return err(kTooLarge);
    return data;
}

Result<void> write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return err(errno ? std::string(std::strerror(errno)) : reason(std::errc::permission_denied));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return err(reason(std::errc::io_error));
    return Ok{};
}

}  // namespace orlith::platform
