#include "lsp/transport.h"

#include <string>
#include <string_view>

#include "common/decimal.h"
#include "platform/utf8.h"

namespace orlith::lsp {

namespace {

constexpr std::string_view kContentLength = "Content-Length:";

IoError invalid_data(std::string message, int rpc_code = 0) {
    return IoError{IoErrorKind::InvalidData, std::move(message), rpc_code};
}

// The byte offset of the first byte that does not start a well-formed UTF-8
// sequence; none when the whole text is valid.
std::optional<std::size_t> first_invalid_utf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        // A genuine U+FFFD takes three bytes; a decoding failure takes one.
        if (utf8::decode(text, pos) == utf8::kReplacement && pos - start != 3) return start;
    }
    return std::nullopt;
}

}  // namespace

IoResult<std::optional<LspMessage>> LspTransport::read_message(BufferedReader& in) {
    std::optional<std::uint64_t> length;
    std::string line;
    for (;;) {
        line.clear();
        IoResult<BufferedReader::LineRead> read = in.read_line(line, kMaxHeaderLine);
        if (!read) return err(std::move(read).error());
        if (read->bytes == 0) return std::optional<LspMessage>();
        if (read->too_long) {
            return err(
                invalid_data("LSP header line longer than " + std::to_string(kMaxHeaderLine) + " bytes"));
        }
        if (!utf8::is_valid(line)) return err(invalid_data("LSP header line is not valid UTF-8"));
        const std::string_view trimmed = utf8::trim(line);
        if (trimmed.empty()) break;
        if (trimmed.starts_with(kContentLength)) {
            // The last Content-Length line of a block decides; an invalid one
            // cancels what an earlier one announced.
            length = parse_unsigned_decimal(utf8::trim(trimmed.substr(kContentLength.size())));
        }
    }
    if (!length) return err(invalid_data("Missing Content-Length in LSP message header"));
    if (*length > kMaxBody) {
        return err(invalid_data("Content-Length " + std::to_string(*length) + " exceeds the limit of " +
                                std::to_string(kMaxBody) + " bytes"));
    }

    std::string body;
    if (IoResult<void> read = in.read_exact(body, static_cast<std::size_t>(*length)); !read) {
        return err(std::move(read).error());
    }
    if (const std::optional<std::size_t> bad = first_invalid_utf8(body)) {
        return err(invalid_data(
            "Invalid UTF-8 in LSP message: invalid byte sequence at offset " + std::to_string(*bad),
            kParseErrorCode));
    }
    Result<JsonValue> json = JsonValue::parse(body);
    if (!json) {
        return err(invalid_data("Failed to parse JSON in LSP message: " + json.error(), kParseErrorCode));
    }
    Result<LspMessage> message = LspMessage::parse(std::move(json).value());
    if (!message) return err(invalid_data("Invalid LSP structure: " + message.error(), kInvalidRequestCode));
    return std::optional<LspMessage>(std::move(message).value());
}

IoResult<void> LspTransport::write_message(ByteSink& out, const LspMessage& message) {
    std::string body;
    message.to_json().write_json(body);
    std::string frame = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    frame += body;
    if (IoResult<void> written = out.write(frame); !written) return written;
    return out.flush();
}

IoResult<void> LspTransport::send_notification(ByteSink& out, JsonValue params) {
    return write_message(out,
                         LspMessage(LspNotification{"textDocument/publishDiagnostics", std::move(params)}));
}

}  // namespace orlith::lsp
