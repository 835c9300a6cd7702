#include "platform/fs.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/bounded_read.h"
#include "platform/file_reader.h"
#include "platform/memory.h"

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

Result<void> check_readable(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec) return err(ec.message());
    if (std::filesystem::is_directory(status)) return err(reason(std::errc::is_a_directory));
    if (!std::filesystem::exists(status)) return err(reason(std::errc::no_such_file_or_directory));
    return Ok{};
}

Result<std::string> read_to_end(FileReader& reader, ReadLimits limits) {
    // A regular file is read into one buffer of the size it reports. That
    // size is only a hint: the file may shrink or grow meanwhile, and procfs
    // files report 0 whatever they hold, so reading goes on to the end, under
    // the limit of files of unknown size when none was reported.
    auto read_some = [&reader](char* into, std::size_t capacity) { return reader.read_some(into, capacity); };
    std::string data;
    const std::optional<std::uint64_t> size = reader.regular_size();
    if (!size || *size == 0) return read_rest(read_some, std::move(data), limits.unsized);
    if (*size > limits.sized) return err(kTooLarge);
    data.reserve(static_cast<std::size_t>(*size));
    prefer_large_pages(data.data(), data.capacity());
    data.resize(static_cast<std::size_t>(*size));
    auto filled = fill(read_some, data.data(), data.size());
    if (!filled) return err(std::move(filled).error());
    if (*filled < data.size()) {
        data.resize(*filled);
        return data;
    }
    return read_rest(read_some, std::move(data), limits.sized);
}

Result<std::string> read_file(const std::filesystem::path& path, ReadLimits limits) {
    if (auto readable = check_readable(path); !readable) return err(readable.error());
    FileReader reader(path);
    if (!reader.error().empty()) return err(reader.error());
    return read_to_end(reader, limits);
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
