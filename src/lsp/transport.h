// Framing of language-server messages: each body is one JSON value, preceded
// by header lines of which only "Content-Length:" is read, and an empty line.
//
//   BufferedReader in(source);
//   IoResult<std::optional<LspMessage>> next = LspTransport::read_message(in);
//   // a message; nullopt at the end of input; or an error
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "json/json_value.h"
#include "lsp/io.h"
#include "lsp/message.h"

namespace orlith::lsp {

class LspTransport {
public:
    // Bounds on what one frame may make the reader hold: a longer header line
    // or a larger body is consumed without being stored.
    static constexpr std::size_t kMaxHeaderLine = 8 * 1024;
    static constexpr std::size_t kMaxBody = 64 * 1024 * 1024;

    // JSON-RPC codes of bodies the reader refuses.
    static constexpr int kParseErrorCode = -32700;
    static constexpr int kInvalidRequestCode = -32600;

    // Reads one framed message. Nothing is returned at the end of input, also
    // in the middle of a header block. Every error consumes what was read up
    // to it, so the next call starts at the next line; a body over
    // `max_body` bytes is consumed whole, and when it is a request the error
    // carries its id and a JSON-RPC code to answer it with.
    static IoResult<std::optional<LspMessage>> read_message(BufferedReader& in,
                                                            std::uint64_t max_body = kMaxBody);

    // Writes "Content-Length: N\r\n\r\n" and the compact body in one write,
    // then flushes.
    static IoResult<void> write_message(ByteSink& out, const LspMessage& message);

    // Sends textDocument/publishDiagnostics with `params` (the only other
    // notification the server sends is window/showMessage).
    static IoResult<void> send_notification(ByteSink& out, JsonValue params);
};

}  // namespace orlith::lsp
