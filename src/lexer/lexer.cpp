/*
 * Turns program source into a token list for an indentation-sensitive language. Lexer hands its
 * source to a Scanner, whose run loop dispatches on the next byte to the rule for blanks, line
 * ends, comments, strings, numbers, names or operators, each appending tokens with their spans.
 * Indentation at the start of each line is compared with a stack of open levels to emit Indent and
 * Dedent tokens. finish closes the stream with a Newline, the remaining Dedents and Eof. The first
 * error stops the scan and is returned in place of the tokens.
 */
#include "lexer/lexer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/utf8.h"

namespace orlith {

std::string LexError::to_string() const {
    return "Lexer error at " + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

namespace {

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_alpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_ident_char(unsigned char c) { return is_alpha(c) || is_digit(c); }

// Text forms of every kind; the first kKeywordCount are the keywords' spellings.
constexpr std::string_view kKeywords[kTokenTypeCount] = {
#define ORLITH_KEYWORD_TEXT(kind, text) text,
    ORLITH_TOKEN_TYPES(ORLITH_KEYWORD_TEXT)
#undef ORLITH_KEYWORD_TEXT
};

// Keywords are 2 to 8 lower-case letters; anything else is a name at once.
std::optional<TokenType> keyword(std::string_view word) {
    // The length and first-letter checks reject most names before the linear scan. The index found
    // is cast straight to TokenType, which relies on kKeywords listing the kinds in enum order.
    if (word.size() < 2 || word.size() > 8 || word[0] < 'a' || word[0] > 'z') return std::nullopt;
    for (int i = 0; i < kKeywordCount; ++i) {
        if (kKeywords[i] == word) return static_cast<TokenType>(i);
    }
    return std::nullopt;
}

// One tokenization: walks the UTF-8 bytes once. ASCII bytes are characters;
// anything else is decoded (invalid bytes become U+FFFD) and counts as one
// column, so positions are in code points without a separate decoded copy.
class Scanner {
public:
    // With `comments`, every comment skipped is appended to it.
    explicit Scanner(std::string_view src, std::vector<Comment>* comments = nullptr)
        : src_(src), comments_(comments) {
        // About one token per three bytes plus four, capped at kFirstReserve; a 300-byte source
        // reserves 104 tokens.
        tokens_.reserve(std::min<std::size_t>(src.size() / 3 + 4, kFirstReserve));
    }

    Result<std::vector<Token>, LexError> run();

private:
    bool at_end() const { return pos_ >= src_.size(); }
    unsigned char byte(std::size_t at) const { return static_cast<unsigned char>(src_[at]); }
    // The byte `offset` past the current one, or 0 past the end (no token
    // rule looks ahead for a NUL).
    unsigned char peek(std::size_t offset = 0) const {
        return pos_ + offset < src_.size() ? byte(pos_ + offset) : 0;
    }

    // Consumes one character and returns it.
    char32_t bump() {
        const unsigned char c = byte(pos_);
        if (c < 0x80) {
            ++pos_;
            if (c == '\n') {
                ++line_;
                column_ = 1;
            } else {
                ++column_;
            }
            return c;
        }
        // A non-ASCII character counts as one column whatever its byte length, and decode moves
        // pos_ past its bytes. Only '\n' ends a line, so line_ stays the same.
        ++column_;
        return utf8::decode(src_, pos_);
    }
    // Consumes `n` ASCII bytes of one line.
    void bump_ascii(std::size_t n) {
        pos_ += n;
        column_ += n;
    }

    void add(Token&& token) {
        // Calling grow before the push replaces the vector's own doubling with an estimate taken
        // from the source.
        if (tokens_.size() == tokens_.capacity()) grow();
        tokens_.push_back(std::move(token));
    }
    void push(TokenType type, Span span) { add(Token{type, span, {}, 0, 0.0}); }
    void grow();
    Span here() const { return Span::at(line_, column_); }

    bool fail(std::string message, std::uint64_t line, std::uint64_t column) {
        error_ = LexError{std::move(message), line, column};
        return false;
    }

    bool measure_indentation();
    void newline();
    void comment();
    bool string_literal();
    bool number();
    void identifier();
    bool operator_token();
    bool unexpected_character();
    void finish();

    // Tokens room is first made for: a source of a few hundred kilobytes
    // and more grows from there by what it holds.
    static constexpr std::size_t kFirstReserve = 1 << 16;

    std::string_view src_;
    std::size_t pos_ = 0;
    std::uint64_t line_ = 1;
    std::uint64_t column_ = 1;
    // Open indentation widths in spaces. The bottom 0 is never popped during the scan, since no
    // count is below it, so back() is always valid.
    std::vector<std::uint64_t> indents_{0};
    // Set by newline, so the next loop turn measures indentation before anything else.
    bool at_line_start_ = true;
    std::vector<Token> tokens_;
    std::vector<Comment>* comments_;
    LexError error_;
};

Result<std::vector<Token>, LexError> Scanner::run() {
    while (!at_end()) {
        if (at_line_start_) {
            // measure_indentation may consume the source's last spaces, hence the second end
            // check.
            if (!measure_indentation()) return err(std::move(error_));
            if (at_end()) break;
        }
        const unsigned char c = peek();
        bool ok = true;
        // Carriage returns are skipped like spaces, so a CRLF line end reaches newline through its
        // '\n'.
        if (c == ' ' || c == '\t' || c == '\r') {
            bump_ascii(1);
        } else if (c == '\n') {
            newline();
        } else if (c == '#') {
            comment();
        } else if (c == '"' || c == '\'') {
            ok = string_literal();
        } else if (is_digit(c)) {
            ok = number();
        } else if (is_alpha(c)) {
            identifier();
        } else {
            ok = operator_token();
        }
        if (!ok) return err(std::move(error_));
    }
    finish();
    return std::move(tokens_);
}

// The token list is full. What is asked for follows what the source holds:
// the tokens per byte met so far, carried over the rest of the source with an
// eighth to spare, so an even source grows once, and one of comments or long
// strings asks for little. Never less than half again, so uneven sources
// still grow in few steps.
void Scanner::grow() {
    const std::size_t have = tokens_.size();
    std::size_t want = have + have / 2 + 16;
    if (pos_ > 0) {
        const double per_byte = static_cast<double>(have) / static_cast<double>(pos_);
        // With 1000 tokens after 4000 of 10000 bytes: 0.25 per byte over the 6000 bytes left,
        // times 1.125, asks for 1000+1687+16 = 2703, above the 1516 of half again.
        const double rest = static_cast<double>(src_.size() - pos_) * per_byte * 1.125;
        want = std::max(want, have + static_cast<std::size_t>(rest) + 16);
    }
    tokens_.reserve(want);
}

bool Scanner::measure_indentation() {
    const std::size_t start = pos_;
    while (!at_end() && peek() == ' ') ++pos_;
    const std::uint64_t count = pos_ - start;
    column_ += count;
    if (at_end()) {
        at_line_start_ = false;
        return true;
    }
    const unsigned char c = peek();
    // Only spaces count as indentation; a tab right after them is an error at the tab's own
    // column.
    if (c == '\t') return fail("Tabs are not permitted in indentation; use spaces", line_, column_);
    at_line_start_ = false;
    // Blank, carriage-return and comment-only lines change no level and push no token.
    if (c == '\n' || c == '\r' || c == '#') return true;

    // The span covers indentation columns 1 to count, or only column 1 when there is no
    // indentation.
    const Span span{line_, 1, line_, count == 0 ? 1 : count};
    if (count > indents_.back()) {
        indents_.push_back(count);
        push(TokenType::Indent, span);
        return true;
    }
    // Levels are closed one at a time, one Dedent each: with levels 0, 4, 8, a line at 0 gives two
    // Dedents.
    while (count < indents_.back()) {
        indents_.pop_back();
        push(TokenType::Dedent, span);
    }
    // A width still above the new top lies between two levels. With levels 0, 4, 8, a width of 6
    // pops 8 and then exceeds 4, so it matches none.
    if (count > indents_.back()) {
        return fail("Inconsistent dedent: indentation of " + std::to_string(count) +
                        " spaces does not match any outer level",
                    line_, 1);
    }
    return true;
}

void Scanner::newline() {
    // A Newline follows only a real token. Blank lines and lines ending right after an Indent or
    // Dedent add none, and leading blank lines give no Newline.
    if (!tokens_.empty()) {
        const TokenType last = tokens_.back().token_type;
        if (last != TokenType::Newline && last != TokenType::Indent && last != TokenType::Dedent) {
            push(TokenType::Newline, here());
        }
    }
    bump();
    at_line_start_ = true;
}

void Scanner::comment() {
    // The comment runs to the next '\n' or to the end of the source; the line end itself is left
    // for the run loop, so newline handles it.
    const void* nl = std::memchr(src_.data() + pos_, '\n', src_.size() - pos_);
    const std::size_t end =
        nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - src_.data()) : src_.size();
    const std::uint64_t start_column = column_;
    // Columns advance by code points in the comment, the same way bump counts non-ASCII
    // characters.
    column_ += utf8::length(src_.substr(pos_, end - pos_));
    if (comments_) {
        std::string_view text = src_.substr(pos_, end - pos_);
        // Carriage returns before the line end are line-end noise, not text.
        while (text.ends_with('\r')) text.remove_suffix(1);
        // The recorded span ends at the comment's last code point, with trailing carriage returns
        // left out.
        const std::uint64_t end_column = start_column + utf8::length(text) - 1;
        comments_->push_back(Comment{std::string(text), Span{line_, start_column, line_, end_column}});
    }
    pos_ = end;
}

bool Scanner::string_literal() {
    const unsigned char quote = peek();
    const std::uint64_t open_line = line_;
    const std::uint64_t open_column = column_;
    // Only the opening quote, single or double, closes the string; the other kind of quote is
    // plain text inside it.
    bump_ascii(1);
    std::string value;
    for (;;) {
        if (at_end()) return fail("Unterminated string literal at end of file", open_line, open_column);
        // Copy the longest run of plain ASCII in one go.
        std::size_t run = pos_;
        while (run < src_.size()) {
            const unsigned char c = byte(run);
            if (c == quote || c == '\\' || c == '\n' || c >= 0x80) break;
            ++run;
        }
        if (run > pos_) {
            value.append(src_.data() + pos_, run - pos_);
            bump_ascii(run - pos_);
            continue;
        }
        const unsigned char c = peek();
        if (c == quote) {
            bump_ascii(1);
            break;
        }
        // A literal cannot span lines, and both unterminated errors point at the opening quote.
        if (c == '\n') return fail("Unterminated string literal before newline", open_line, open_column);
        if (c >= 0x80) {
            // Non-ASCII text is decoded and re-encoded one character at a time rather than copied
            // in runs.
            utf8::append(value, bump());
            continue;
        }
        // A backslash.
        bump_ascii(1);
        if (at_end()) return fail("Unterminated escape sequence in string literal", line_, column_);
        const std::uint64_t esc_line = line_;
        const std::uint64_t esc_column = column_;
        // An escape takes one whole character after the backslash, so an unknown non-ASCII escape
        // is reported whole at its own position.
        const char32_t e = bump();
        switch (e) {
            case 'n':
                value += '\n';
                break;
            case 'r':
                value += '\r';
                break;
            case 't':
                value += '\t';
                break;
            case '\\':
                value += '\\';
                break;
            case '"':
                value += '"';
                break;
            case '\'':
                value += '\'';
                break;
            default:
                return fail("Unknown escape sequence '\\" + utf8::escape_controls(utf8::encode(e)) + "' in string literal", esc_line,
                            esc_column);
        }
    }
    // The span ends on the closing quote, one column before column_ now.
    Token tok{TokenType::StringLiteral, Span{open_line, open_column, line_, column_ - 1}, std::move(value), 0,
              0.0};
    add(std::move(tok));
    return true;
}

bool Scanner::number() {
    const std::size_t start = pos_;
    const std::uint64_t start_column = column_;
    std::size_t end = pos_;
    while (end < src_.size() && is_digit(byte(end))) ++end;
    bool is_float = false;
    // A point joins the number only when a digit follows it, so "1.x" lexes as IntLiteral 1, Dot
    // and Identifier x. No sign is read here; '-' is its own token.
    if (end + 1 < src_.size() && byte(end) == '.' && is_digit(byte(end + 1))) {
        is_float = true;
        ++end;
        while (end < src_.size() && is_digit(byte(end))) ++end;
    }
    const std::string_view text = src_.substr(start, end - start);
    bump_ascii(end - start);
    const Span span{line_, start_column, line_, column_ - 1};

    if (!is_float) {
        std::uint64_t value = 0;
        constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        for (const char ch : text) {
            const std::uint64_t digit = static_cast<std::uint64_t>(ch - '0');
            // Checks, before multiplying, that value*10+digit stays within the int64 maximum. At
            // 922337203685477580, a last digit of 7 passes and 8 fails.
            if (value > (kMax - digit) / 10) {
                return fail("Invalid integer literal '" + std::string(text) +
                                "': number too large to fit in target type",
                            line_, start_column);
            }
            value = value * 10 + digit;
        }
        Token tok{TokenType::IntLiteral, span, {}, static_cast<std::int64_t>(value), 0.0};
        add(std::move(tok));
        return true;
    }

    double value = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero: a nonzero digit
        // before the point can only mean the value overflowed.
        const bool large = text.find_first_not_of('0') < text.find('.');
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
        return fail("Invalid float literal '" + std::string(text) + "': invalid float literal", line_,
                    start_column);
    }
    Token tok{TokenType::FloatLiteral, span, {}, 0, value};
    add(std::move(tok));
    return true;
}

void Scanner::identifier() {
    std::size_t end = pos_;
    while (end < src_.size() && is_ident_char(byte(end))) ++end;
    const std::string_view word = src_.substr(pos_, end - pos_);
    const Span span{line_, column_, line_, column_ + word.size() - 1};
    bump_ascii(word.size());
    if (auto kw = keyword(word)) {
        push(*kw, span);
    } else {
        add(Token{TokenType::Identifier, span, std::string(word), 0, 0.0});
    }
}

bool Scanner::operator_token() {
    const unsigned char c = peek();
    const unsigned char next = peek(1);
    TokenType type;
    std::size_t len = 1;
    switch (c) {
        case '(':
            type = TokenType::LeftParen;
            break;
        case ')':
            type = TokenType::RightParen;
            break;
        case '[':
            type = TokenType::LeftBracket;
            break;
        case ']':
            type = TokenType::RightBracket;
            break;
        case '{':
            type = TokenType::LeftBrace;
            break;
        case '}':
            type = TokenType::RightBrace;
            break;
        case ',':
            type = TokenType::Comma;
            break;
        case '.':
            type = TokenType::Dot;
            break;
        case ':':
            type = TokenType::Colon;
            break;
        case '+':
            type = TokenType::Plus;
            break;
        case '*':
            type = TokenType::Star;
            break;
        case '/':
            type = TokenType::Slash;
            break;
        case '%':
            type = TokenType::Percent;
            break;
        case '=':
            // Two-character operators are found with one byte of lookahead; past the end peek
            // gives 0, which matches no second character.
            type = next == '=' ? TokenType::EqualEqual : TokenType::Equal;
            break;
        case '<':
            type = next == '=' ? TokenType::LessEqual : TokenType::Less;
            break;
        case '>':
            type = next == '=' ? TokenType::GreaterEqual : TokenType::Greater;
            break;
        case '-':
            type = next == '>' ? TokenType::Arrow : TokenType::Minus;
            break;
        case '!':
            if (next != '=')
                return fail("Unexpected character '!'; did you mean '!=' or 'not'?", line_, column_);
            type = TokenType::NotEqual;
            break;
        default:
            return unexpected_character();
    }
    // Only the combined kinds take two bytes, and both the span and the bump use len.
    if (type == TokenType::EqualEqual || type == TokenType::LessEqual || type == TokenType::GreaterEqual ||
        type == TokenType::Arrow || type == TokenType::NotEqual) {
        len = 2;
    }
    push(type, Span{line_, column_, line_, column_ + len - 1});
    bump_ascii(len);
    return true;
}

bool Scanner::unexpected_character() {
    const std::uint64_t line = line_;
    const std::uint64_t column = column_;
    const char32_t c = bump();
    // The offending character is consumed and escaped for the message, which reports the position
    // where it started.
    return fail("Unexpected character: '" + utf8::escape_controls(utf8::encode(c)) + "'", line, column);
}

void Scanner::finish() {
    const Span end = here();
    if (!tokens_.empty()) {
        const TokenType last = tokens_.back().token_type;
        // A Newline ends the last line unless a Newline or Dedent already did. Every open level is
        // then closed, so each Indent has a matching Dedent before Eof.
        if (last != TokenType::Newline && last != TokenType::Dedent) push(TokenType::Newline, end);
    }
    while (indents_.size() > 1) {
        indents_.pop_back();
        push(TokenType::Dedent, end);
    }
    push(TokenType::Eof, end);
}

}  // namespace

Lexer::Lexer(std::string source) : source_(std::move(source)) {}

// Callable only on an rvalue Lexer: the source is cleared after the scan, since tokens carry their
// own copies of text.
Result<std::vector<Token>, LexError> Lexer::tokenize() && {
    Result<std::vector<Token>, LexError> result = Scanner(source_).run();
    source_ = std::string();
    return result;
}

Result<TokensAndComments, LexError> Lexer::tokenize_with_comments() && {
    TokensAndComments out;
    // Comments are gathered into out during the scan; on a lex error they are dropped along with
    // out.
    auto tokens = Scanner(source_, &out.comments).run();
    source_ = std::string();
    if (!tokens) return err(std::move(tokens).error());
    out.tokens = std::move(tokens).value();
    return out;
}

}  // namespace orlith
