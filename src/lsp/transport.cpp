#include "lsp/transport.h"

#include <array>
#include <string>
#include <string_view>

#include "common/decimal.h"
#include "platform/utf8.h"

namespace orlith::lsp {

namespace {

constexpr std::string_view kContentLength = "Content-Length:";

IoError invalid_data(std::string message, int rpc_code = 0) {
    IoError error = io_error(IoErrorKind::InvalidData, std::move(message));
    error.rpc_code = rpc_code;
    return error;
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

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What a body too large to keep tells of itself as it passes: whether it is
// a request (its first "method" member a string, an "id" member present) and
// the request's id, or a notification with its method and the document its
// params name ("params" then "textDocument" then "uri"). Only the members of
// the top-level object, of its "params" object and of that one's
// "textDocument" object count, and only their outline is followed (strings,
// brackets, member separators); a body that breaks that outline tells
// nothing. Holds a few bytes, never the body.
class PassingBody {
public:
    void see(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (place_ == Place::Broken) return;
            if (place_ == Place::InValue && in_string_ && !escaped_ && !capturing_) {
                // The long run inside a document's text: straight to the
                // next quote or backslash.
                while (i < bytes.size() && bytes[i] != '"' && bytes[i] != '\\') ++i;
                if (i == bytes.size()) return;
            }
            step(bytes[i]);
        }
    }

    // The id to answer with an error, null when the id is too long to have
    // been kept; nothing when the body is not a request.
    std::optional<JsonValue> request_id() const {
        if (place_ != Place::End || !method_is_text_ || !seen_[member_index(Member::Id)]) return std::nullopt;
        if (!id_kept_) return JsonValue::null();
        Result<JsonValue> id = JsonValue::parse(id_text_);
        if (!id) return std::nullopt;
        return std::move(id).value();
    }

    // A notification's method and the URI of the document it names; nothing
    // for a request, or when either is unknown or too long to have been kept.
    std::optional<std::pair<std::string, std::string>> notification_document() const {
        if (place_ != Place::End || seen_[member_index(Member::Id)] || !method_ || !uri_) return std::nullopt;
        return std::pair(*method_, *uri_);
    }

private:
    static constexpr std::size_t kKeptBytes = 1024;
    static constexpr std::size_t kKeptUriBytes = 64 * 1024;

    enum class Place { Start, ExpectKey, InKey, ExpectColon, ExpectValue, InValue, AfterObject, End, Broken };
    // The members looked at: "id" and "method" of the body, "params" of the
    // body, "textDocument" of the params, "uri" of that.
    enum class Member { Id, Method, Params, TextDocument, Uri, Other };
    static constexpr std::size_t member_index(Member m) { return static_cast<std::size_t>(m); }
    // The objects followed member by member, outermost first.
    enum Level { kBody = 0, kParams = 1, kTextDocument = 2 };

    void step(char c) {
        switch (place_) {
            case Place::Start:
                if (is_json_space(c)) return;
                place_ = c == '{' ? Place::ExpectKey : Place::Broken;
                return;
            case Place::ExpectKey:
                if (is_json_space(c)) return;
                if (c == '}') {
                    close_object();
                } else if (c == '"') {
                    place_ = Place::InKey;
                    kept_.assign(1, c);
                    kept_whole_ = true;
                } else {
                    place_ = Place::Broken;
                }
                return;
            case Place::InKey:
                keep(c, kKeptBytes);
                if (escaped_) {
                    escaped_ = false;
                } else if (c == '\\') {
                    escaped_ = true;
                } else if (c == '"') {
                    member_ = Member::Other;
                    if (kept_whole_) {
                        Result<JsonValue> key = JsonValue::parse(kept_);
                        const std::string* text = key ? key->as_string() : nullptr;
                        if (text) member_ = member_named(*text);
                    }
                    place_ = Place::ExpectColon;
                }
                return;
            case Place::ExpectColon:
                if (is_json_space(c)) return;
                place_ = c == ':' ? Place::ExpectValue : Place::Broken;
                return;
            case Place::ExpectValue:
                if (is_json_space(c)) return;
                if (start_value(c)) return;
                place_ = Place::InValue;
                [[fallthrough]];
            case Place::InValue:
                in_value(c);
                return;
            case Place::AfterObject:
                if (is_json_space(c)) return;
                if (c == ',') {
                    place_ = Place::ExpectKey;
                } else if (c == '}') {
                    close_object();
                } else {
                    place_ = Place::Broken;
                }
                return;
            case Place::End:
                if (!is_json_space(c)) place_ = Place::Broken;
                return;
            case Place::Broken:
                return;
        }
    }

    // The member a key names at the current level.
    Member member_named(std::string_view key) const {
        switch (level_) {
            case kBody:
                if (key == "id") return Member::Id;
                if (key == "method") return Member::Method;
                if (key == "params") return Member::Params;
                return Member::Other;
            case kParams:
                return key == "textDocument" ? Member::TextDocument : Member::Other;
            default:
                return key == "uri" ? Member::Uri : Member::Other;
        }
    }

    // Starts a member's value with its first character; true when that
    // character opens an object followed member by member. The first
    // member of a name counts; later ones are passed over.
    bool start_value(char c) {
        const bool first = member_ != Member::Other && !seen_[member_index(member_)];
        seen_[member_index(member_)] = true;
        if (first && (member_ == Member::Params || member_ == Member::TextDocument) && c == '{') {
            ++level_;
            place_ = Place::ExpectKey;
            return true;
        }
        capturing_ = first && (member_ == Member::Id || member_ == Member::Method || member_ == Member::Uri);
        kept_.clear();
        kept_whole_ = true;
        depth_ = 0;
        return false;
    }

    void close_object() {
        if (level_ == kBody) {
            place_ = Place::End;
        } else {
            --level_;
            place_ = Place::AfterObject;
        }
    }

    void in_value(char c) {
        const std::size_t bound = member_ == Member::Uri ? kKeptUriBytes : kKeptBytes;
        if (in_string_) {
            if (escaped_) {
                escaped_ = false;
            } else if (c == '\\') {
                escaped_ = true;
            } else if (c == '"') {
                in_string_ = false;
            }
            if (capturing_) keep(c, bound);
            return;
        }
        if (depth_ == 0 && (c == ',' || c == '}')) {
            end_member();
            if (c == ',') {
                place_ = Place::ExpectKey;
            } else {
                close_object();
            }
            return;
        }
        if (c == '"') {
            in_string_ = true;
        } else if (c == '{' || c == '[') {
            ++depth_;
        } else if (c == '}' || c == ']') {
            if (depth_ == 0) {
                place_ = Place::Broken;
                return;
            }
            --depth_;
        }
        if (capturing_) keep(c, bound);
    }

    void end_member() {
        if (!capturing_) return;
        capturing_ = false;
        if (member_ == Member::Id) {
            id_kept_ = kept_whole_;
            id_text_ = std::move(kept_);
            return;
        }
        if (member_ == Member::Method) method_is_text_ = !kept_.empty() && kept_[0] == '"';
        std::optional<std::string>& text = member_ == Member::Method ? method_ : uri_;
        if (!kept_whole_) return;
        Result<JsonValue> value = JsonValue::parse(kept_);
        if (std::string* string = value ? value->as_string() : nullptr) text = std::move(*string);
    }

    void keep(char c, std::size_t bound) {
        if (kept_.size() < bound) {
            kept_ += c;
        } else {
            kept_whole_ = false;
        }
    }

    Place place_ = Place::Start;
    int level_ = kBody;
    Member member_ = Member::Other;
    bool in_string_ = false;
    bool escaped_ = false;
    std::uint64_t depth_ = 0;
    bool capturing_ = false;
    std::string kept_;
    bool kept_whole_ = true;
    std::array<bool, static_cast<std::size_t>(Member::Other) + 1> seen_{};  // the members met so far, by member_index
    bool method_is_text_ = false;
    bool id_kept_ = false;
    std::string id_text_;
    std::optional<std::string> method_;
    std::optional<std::string> uri_;
};

}  // namespace

IoResult<std::optional<LspMessage>> LspTransport::read_message(BufferedReader& in, std::uint64_t max_body) {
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
    if (*length > max_body) {
        // Passed over unstored, so the next message is read from its start;
        // a request among such bodies is still answered.
        PassingBody passing;
        if (IoResult<void> skipped = in.skip(*length, [&](std::string_view bytes) { passing.see(bytes); });
            !skipped) {
            return err(std::move(skipped).error());
        }
        IoError error = invalid_data("Content-Length " + std::to_string(*length) + " exceeds the limit of " +
                                     std::to_string(max_body) + " bytes");
        if (std::optional<JsonValue> id = passing.request_id()) {
            error.rpc_code = kInvalidRequestCode;
            error.id = answerable_id(std::move(*id));
        } else if (auto named = passing.notification_document()) {
            error.passed_method = std::move(named->first);
            error.passed_document = std::move(named->second);
        }
        return err(std::move(error));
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
