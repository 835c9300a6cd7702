// In-memory byte streams for driving the language server from tests.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "lsp/io.h"

namespace orlith::lsp::test_support {

// Hands out its input in the given pieces, one piece (or less, when the
// reader asks for less) per read.
class ChunkSource final : public ByteSource {
public:
    explicit ChunkSource(std::vector<std::string> chunks) : chunks_(std::move(chunks)) {}
    explicit ChunkSource(std::string all) : chunks_{std::move(all)} {}

    IoResult<std::size_t> read_some(char* buffer, std::size_t capacity) override {
        while (index_ < chunks_.size() && offset_ == chunks_[index_].size()) {
            ++index_;
            offset_ = 0;
        }
        if (index_ == chunks_.size()) {
            if (fail_at_end_) return err(io_error(IoErrorKind::Other, "device gone"));
            return std::size_t{0};
        }
        const std::string& chunk = chunks_[index_];
        const std::size_t n = std::min(capacity, chunk.size() - offset_);
        std::memcpy(buffer, chunk.data() + offset_, n);
        offset_ += n;
        return n;
    }

    // After the input, report a failure instead of the end of input.
    void fail_at_end() { fail_at_end_ = true; }

private:
    std::vector<std::string> chunks_;
    std::size_t index_ = 0;
    std::size_t offset_ = 0;
    bool fail_at_end_ = false;
};

// Collects what is written; fails every write once `fail` is set.
class StringSink final : public ByteSink {
public:
    IoResult<void> write(std::string_view bytes) override {
        if (fail) return err(io_error(IoErrorKind::Other, "Broken pipe"));
        text.append(bytes);
        ++writes;
        return Ok{};
    }
    IoResult<void> flush() override {
        ++flushes;
        return Ok{};
    }

    std::string text;
    int writes = 0;
    int flushes = 0;
    bool fail = false;
};

// `head`, then `count` bytes "x" made as they are read, then `tail`.
class PaddedSource final : public ByteSource {
public:
    PaddedSource(std::string head, std::uint64_t count, std::string tail)
        : head_(std::move(head)), tail_(std::move(tail)), count_(count) {}

    IoResult<std::size_t> read_some(char* buffer, std::size_t capacity) override {
        const std::uint64_t total = head_.size() + count_ + tail_.size();
        std::size_t n = 0;
        for (; n < capacity && at_ < total; ++n, ++at_) {
            buffer[n] = at_ < head_.size()            ? head_[at_]
                        : at_ < head_.size() + count_ ? 'x'
                                                      : tail_[at_ - head_.size() - count_];
        }
        return n;
    }

private:
    std::string head_;
    std::string tail_;
    std::uint64_t count_;
    std::uint64_t at_ = 0;
};

// "Content-Length: N\r\n\r\n" + body.
inline std::string frame(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace orlith::lsp::test_support
