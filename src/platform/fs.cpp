#include "platform/fs.h"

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
std::string reason(std::errc code) { return std::make_error_code(code).message(); }
}  // namespace

Result<std::string> read_file(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec) return err(ec.message());
    if (std::filesystem::is_directory(status)) return err(reason(std::errc::is_a_directory));
    if (!std::filesystem::exists(status)) return err(reason(std::errc::no_such_file_or_directory));
    std::ifstream in(path, std::ios::binary);
    if (!in) return err(errno ? std::string(std::strerror(errno)) : reason(std::errc::permission_denied));
    std::string data;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size > 0) {
        data.resize(static_cast<std::size_t>(size));
        in.seekg(0, std::ios::beg);
        in.read(data.data(), size);
        data.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return err(reason(std::errc::io_error));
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
