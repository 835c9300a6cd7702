// Reading a stream whose length is known only at its end (a pipe, a device,
// a socket) into one text, under a ceiling.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/result.h"

namespace orlith::platform {

inline constexpr const char* kTooLarge = "file is too large";

// Fills `into` up to `capacity` bytes through `read_some(char*, std::size_t)
// -> Result<std::size_t>` (0 at the end), stopping early only at the end.
template <typename ReadSome>
Result<std::size_t> fill(ReadSome& read_some, char* into, std::size_t capacity) {
    std::size_t filled = 0;
    while (filled < capacity) {
        auto got = read_some(into + filled, capacity - filled);
        if (!got) return err(std::move(got).error());
        if (*got == 0) break;
        filled += *got;
    }
    return filled;
}

// Reads to the end after the bytes already in `data`. The chunks start small,
// for the short texts pipes and sockets usually bring, and double up to a
// size that keeps system calls and allocations few on a stream without end.
// They are never zero-filled and never moved while reading, so no more than
// the stream's bytes and one chunk are held, and they are joined once at the
// end. Reading stops one byte past `max_bytes`, with kTooLarge.
template <typename ReadSome>
Result<std::string> read_rest(ReadSome read_some, std::string data, std::uint64_t max_bytes) {
    constexpr std::size_t kFirstChunk = std::size_t{64} << 10;
    constexpr std::size_t kLargestChunk = std::size_t{16} << 20;
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        std::size_t size;
    };
    std::vector<Chunk> chunks;
    std::uint64_t total = data.size();
    std::size_t chunk_size = kFirstChunk;
    for (;;) {
        const std::uint64_t left = max_bytes - total;
        const std::size_t capacity = left < chunk_size ? static_cast<std::size_t>(left) + 1 : chunk_size;
        auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
        auto filled = fill(read_some, bytes.get(), capacity);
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

}  // namespace orlith::platform
