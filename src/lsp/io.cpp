/*
 * Implements the buffered reader over a ByteSource, plus the standard-stream source and sink. The
 * reader owns one heap buffer of `capacity` bytes, and its unread input is the window between
 * begin_ and end_. read_line, read_exact and skip each consume from that window and call fill only
 * once it is empty, so bytes left over by one call are the first ones the next call sees. Errors
 * from the source are passed on unchanged, and input that ends inside a body becomes
 * UnexpectedEof. The standard-stream classes wrap the platform calls and map their string errors
 * to IoErrorKind::Other.
 */
#include "lsp/io.h"

#include <algorithm>
#include <cstring>

#include "platform/std_streams.h"

namespace orlith::lsp {

namespace {

IoError ended_inside_body() {
    return io_error(IoErrorKind::UnexpectedEof, "Input ended inside a message body");
}

}  // namespace

BufferedReader::BufferedReader(ByteSource& source, std::size_t capacity)
    : source_(source), buffer_(std::make_unique<char[]>(capacity)), capacity_(capacity) {}

// Every caller checks begin_ == end_ first, so moving the window back to 0 never drops unread
// bytes.
IoResult<bool> BufferedReader::fill() {
    IoResult<std::size_t> got = source_.read_some(buffer_.get(), capacity_);
    if (!got) return err(std::move(got).error());
    begin_ = 0;
    end_ = got.value();
    return end_ > 0;
}

IoResult<BufferedReader::LineRead> BufferedReader::read_line(std::string& line, std::size_t limit) {
    LineRead read;
    for (;;) {
        if (begin_ == end_) {
            IoResult<bool> more = fill();
            if (!more) return err(std::move(more).error());
            // At the end of input, whatever this call gathered is returned; bytes stays 0 only if
            // nothing was consumed.
            if (!more.value()) return read;
        }
        const char* start = buffer_.get() + begin_;
        const std::size_t available = end_ - begin_;
        const void* newline = std::memchr(start, '\n', available);
        const std::size_t take =
            newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) + 1 : available;
        // room counts against the whole of `line`, including what the caller put there. With limit
        // 10, a line of 8 bytes and a piece of 5, 2 bytes are appended, too_long is set, and
        // begin_ still moves past all 5.
        const std::size_t room = line.size() < limit ? limit - line.size() : 0;
        if (take > room) read.too_long = true;
        line.append(start, std::min(take, room));
        begin_ += take;
        read.bytes += take;
        if (newline) return read;
    }
}

IoResult<void> BufferedReader::read_exact(std::string& out, std::size_t count) {
    out.resize(count);
    std::size_t done = 0;
    while (done < count) {
        if (begin_ == end_) {
            // Large remainders go straight into the target, past the buffer.
            if (count - done >= capacity_) {
                IoResult<std::size_t> got = source_.read_some(out.data() + done, count - done);
                if (!got) return err(std::move(got).error());
                if (got.value() == 0) break;
                done += got.value();
                continue;
            }
            IoResult<bool> more = fill();
            if (!more) return err(std::move(more).error());
            if (!more.value()) break;
        }
        const std::size_t take = std::min(end_ - begin_, count - done);
        std::memcpy(out.data() + done, buffer_.get() + begin_, take);
        begin_ += take;
        done += take;
    }
    // On a short input, `out` is shrunk to the bytes actually received before the error is
    // returned.
    if (done < count) {
        out.resize(done);
        return err(ended_inside_body());
    }
    return Ok{};
}

IoResult<void> BufferedReader::skip(std::uint64_t count, const std::function<void(std::string_view)>& see) {
    while (count > 0) {
        if (begin_ == end_) {
            IoResult<bool> more = fill();
            if (!more) return err(std::move(more).error());
            if (!more.value()) return err(ended_inside_body());
        }
        // The minimum is taken in 64 bits before casting, so a count above the size_t range cannot
        // be truncated; the result is at most end_ - begin_.
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(end_ - begin_, count));
        see(std::string_view(buffer_.get() + begin_, take));
        begin_ += take;
        count -= take;
    }
    return Ok{};
}

IoResult<std::size_t> StdinSource::read_some(char* buffer, std::size_t capacity) {
    Result<std::size_t> got = platform::read_stdin_some(buffer, capacity);
    if (!got) return err(io_error(IoErrorKind::Other, std::move(got).error()));
    return got.value();
}

IoResult<void> StdoutSink::write(std::string_view bytes) {
    Result<void> written = platform::write_stdout_all(bytes);
    if (!written) return err(io_error(IoErrorKind::Other, written.error()));
    return Ok{};
}

}  // namespace orlith::lsp
