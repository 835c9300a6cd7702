// The byte streams the language server talks over: a source to read from, a
// buffered reader on top of it, and a sink to write to. The server runs them
// on the standard streams; tests run them on strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/result.h"
#include "json/json_value.h"

namespace orlith::lsp {

enum class IoErrorKind {
    InvalidData,    // framing or decoding failed; the offending input is consumed
    UnexpectedEof,  // the input ended inside a message body
    Other,          // the stream itself failed
};

struct IoError {
    IoErrorKind kind = IoErrorKind::Other;
    std::string message;
    // The JSON-RPC error code a client is answered with for this error (a
    // body that is no JSON, or JSON that is no message); 0 when none.
    int rpc_code = 0;
    // The id of the request that error answer goes to; null when the
    // message's id is not known.
    JsonValue id;
    // A notification too large to read that names a document
    // (params.textDocument.uri): its method and that URI, so that the client
    // can be told the document was not updated. Empty otherwise.
    std::string passed_method;
    std::string passed_document;
};

// An error of `kind` with `message` and nothing else.
inline IoError io_error(IoErrorKind kind, std::string message) {
    IoError error;
    error.kind = kind;
    error.message = std::move(message);
    return error;
}

template <typename T>
using IoResult = Result<T, IoError>;

// Something bytes are read from. read_some waits for at least one byte and
// returns how many it stored (at most `capacity`); 0 means the end of input.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual IoResult<std::size_t> read_some(char* buffer, std::size_t capacity) = 0;
};

// Something bytes are written to.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual IoResult<void> write(std::string_view bytes) = 0;
    virtual IoResult<void> flush() = 0;
};

// A reader with its own buffer over a source, carrying unread input from one
// call to the next.
class BufferedReader {
public:
    static constexpr std::size_t kDefaultCapacity = 8192;

    explicit BufferedReader(ByteSource& source, std::size_t capacity = kDefaultCapacity);

    struct LineRead {
        std::size_t bytes = 0;  // bytes consumed, the line end included; 0 at the end of input
        bool too_long = false;  // the line ran past the limit; what was past it is not stored
    };

    // Reads one line up to and including "\n" (or to the end of input) and
    // appends it to `line`, storing at most `limit` bytes of it; the rest of
    // a longer line is consumed and dropped.
    IoResult<LineRead> read_line(std::string& line, std::size_t limit);

    // Replaces `out` by exactly `count` bytes; the input ending first is an
    // UnexpectedEof error.
    IoResult<void> read_exact(std::string& out, std::size_t count);

    // Consumes exactly `count` bytes without keeping them, showing each
    // piece to `see` as it passes (at most a buffer's worth at a time); the
    // input ending first is an UnexpectedEof error.
    IoResult<void> skip(std::uint64_t count, const std::function<void(std::string_view)>& see);

private:
    // Refills the empty buffer; false at the end of input.
    IoResult<bool> fill();

    ByteSource& source_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

// Standard input and output of the process, unbuffered underneath.
class StdinSource final : public ByteSource {
public:
    IoResult<std::size_t> read_some(char* buffer, std::size_t capacity) override;
};

class StdoutSink final : public ByteSink {
public:
    IoResult<void> write(std::string_view bytes) override;
    IoResult<void> flush() override { return Ok{}; }
};

}  // namespace orlith::lsp
