// Internal steps of the JSON reader. They share one peekable stream of
// characters decoded from UTF-8 (invalid bytes read as U+FFFD).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/result.h"
#include "json/json_value.h"
#include "platform/utf8.h"

namespace orlith::json {

class CharStream {
public:
    static constexpr char32_t kEnd = 0xFFFFFFFF;

    explicit CharStream(std::string_view text) : text_(text) {}

    bool at_end() const { return pos_ >= text_.size(); }

    // The next character without consuming it, or kEnd.
    char32_t peek() const {
        if (pos_ >= text_.size()) return kEnd;
        const auto b = static_cast<unsigned char>(text_[pos_]);
        if (b < 0x80) return b;
        std::size_t p = pos_;
        return utf8::decode(text_, p);
    }

    // Consumes and returns the next character, or kEnd.
    char32_t next() {
        if (pos_ >= text_.size()) return kEnd;
        const auto b = static_cast<unsigned char>(text_[pos_]);
        if (b < 0x80) {
            ++pos_;
            return b;
        }
        return utf8::decode(text_, pos_);
    }

    // Raw access for the fast path over plain ASCII runs inside strings.
    std::string_view rest() const { return text_.substr(pos_); }
    void advance(std::size_t bytes) { pos_ += bytes; }

    // Nesting depth of the arrays and objects being read.
    std::size_t depth = 0;

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

void skip_ws(CharStream& in);
Result<JsonValue> parse_value(CharStream& in);
Result<std::string> parse_string(CharStream& in);

}  // namespace orlith::json
