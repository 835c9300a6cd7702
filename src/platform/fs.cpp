#include "platform/fs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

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
constexpr const char* kTooLarge = "file is too large";

std::string reason(std::errc code) { return std::make_error_code(code).message(); }

// Reads of a file whose size is not known in advance go into chunks that
// start small, for the short texts pipes usually bring, and double up to a
// size that keeps system calls and allocations few on a stream without end.
constexpr std::size_t kFirstChunk = std::size_t{64} << 10;
constexpr std::size_t kLargestChunk = std::size_t{16} << 20;

struct Chunk {
    std::unique_ptr<char[]> bytes;
    std::size_t size;
};

// Fills `into` up to `capacity` bytes, stopping early only at the end.
Result<std::size_t> fill(FileReader& reader, char* into, std::size_t capacity) {
    std::size_t filled = 0;
    while (filled < capacity) {
        auto got = reader.read_some(into + filled, capacity - filled);
        if (!got) return err(std::move(got).error());
        if (*got == 0) break;
        filled += *got;
    }
    return filled;
}

// Reads the rest of the file after the bytes in `data`. The chunks are never
// zero-filled and never moved while reading, so no more than the file's
// bytes and one chunk are held; reading stops one byte past the ceiling.
Result<std::string> read_rest(FileReader& reader, std::string data, std::uint64_t max_bytes) {
    std::vector<Chunk> chunks;
    std::uint64_t total = data.size();
    std::size_t chunk_size = kFirstChunk;
    for (;;) {
        const std::uint64_t left = max_bytes - total;
        const std::size_t capacity = left < chunk_size ? static_cast<std::size_t>(left) + 1 : chunk_size;
        auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
        auto filled = fill(reader, bytes.get(), capacity);
        if (!filled) return err(std::move(filled).error());
        total += *filled;
        if (total > max_bytes) return err(kTooLarge);
        if (*filled > 0) chunks.push_back(Chunk{std::move(bytes), *filled});
        if (*filled < capacity) break;
        chunk_size = std::min(2 * chunk_size, kLargestChunk);
    }
    if (chunks.empty()) return data;
    data.reserve(static_cast<std::size_t>(total));
    for (Chunk& chunk : chunks) {
        data.append(chunk.bytes.get(), chunk.size);
        chunk.bytes.reset();
    }
    return data;
}
}  // namespace

Result<void> check_readable(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec) return err(ec.message());
    if (std::filesystem::is_directory(status)) return err(reason(std::errc::is_a_directory));
    if (!std::filesystem::exists(status)) return err(reason(std::errc::no_such_file_or_directory));
    return Ok{};
}

Result<std::string> read_to_end(FileReader& reader, std::uint64_t max_bytes) {
    // A regular file is read into one buffer of the size it reports. That
    // size is only a hint: the file may shrink or grow meanwhile, and procfs
    // files report 0 whatever they hold, so reading goes on to the end.
    std::string data;
    if (const auto size = reader.regular_size()) {
        if (*size > max_bytes) return err(kTooLarge);
        data.reserve(static_cast<std::size_t>(*size));
        prefer_large_pages(data.data(), data.capacity());
        data.resize(static_cast<std::size_t>(*size));
        auto filled = fill(reader, data.data(), data.size());
        if (!filled) return err(std::move(filled).error());
        if (*filled < data.size()) {
            data.resize(*filled);
            return data;
        }
    }
    return read_rest(reader, std::move(data), max_bytes);
}

Result<std::string> read_file(const std::filesystem::path& path, std::uint64_t max_bytes) {
    if (auto readable = check_readable(path); !readable) return err(readable.error());
    FileReader reader(path);
    if (!reader.error().empty()) return err(reader.error());
    return read_to_end(reader, max_bytes);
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
