#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "checksum/adler32.h"
#include "pelloc/pelloc.h"
#include "platform/memory.h"

namespace orlith::pelloc {

namespace {

constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kWindow = 4096;
constexpr int kMaxCandidates = 64;
constexpr std::size_t kNone = SIZE_MAX;

void put_le(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string header(std::uint8_t flags, std::uint8_t method, std::uint64_t length, std::uint64_t payload,
                   std::uint32_t check) {
    std::string h(kHeaderSize, '\0');
    h[0] = 'p', h[1] = 'l', h[2] = 'c';
    h[3] = static_cast<char>(kVersion);
    h[4] = static_cast<char>(flags);
    h[5] = static_cast<char>(method);
    put_le(h, 6, length, 8);
    put_le(h, 14, payload, 8);
    put_le(h, 22, check, 4);
    return h;
}

// Head table and previous-position chain. Only candidates inside the 4096-byte
// window are ever followed, and a position's chain entry is overwritten only
// by the position 8192 bytes later, so a ring of 8192 chain entries gives the
// same walks as one entry per input byte.
class MatchFinder {
public:
    explicit MatchFinder(const unsigned char* b) : b_(b), chain_(kChainSize, kNone) { head_.fill(kNone); }

    void insert(std::size_t p) {
        const std::size_t h = hash(p);
        chain_[p & (kChainSize - 1)] = head_[h];
        head_[h] = p;
    }

    // Longest match for position k (k + 3 <= n) as (length, distance); the
    // nearest of equally long candidates wins.
    std::pair<std::size_t, std::size_t> find(std::size_t k, std::size_t n) const {
        const std::size_t limit = std::min(n - k, kMaxMatch);
        std::size_t best_len = 0, best_dist = 0;
        std::size_t c = head_[hash(k)];
        for (int examined = 0; c != kNone && examined < kMaxCandidates; ++examined) {
            if (k - c > kWindow) break;
            std::size_t len = 0;
            while (len < limit && b_[c + len] == b_[k + len]) ++len;
            if (len > best_len) {
                best_len = len;
                best_dist = k - c;
                if (len >= kMaxMatch) break;
            }
            c = chain_[c & (kChainSize - 1)];
        }
        return {best_len, best_dist};
    }

private:
    static constexpr std::size_t kChainSize = 2 * kWindow;
    std::size_t hash(std::size_t p) const {
        return (((std::size_t{b_[p]} << 10) ^ (std::size_t{b_[p + 1]} << 5)) & 0xFE0) ^ b_[p + 2];
    }

    const unsigned char* b_;
    std::array<std::size_t, 4096> head_;
    std::vector<std::size_t> chain_;
};

// One token of the stream: a literal byte, or a match copying `length`
// bytes (3 to 273) from `distance` bytes back (1 to 4096).
struct Token {
    std::uint16_t distance = 0;
    std::uint16_t length = 0;  // 0: a literal
    unsigned char literal = 0;

    static Token byte(unsigned char b) { return Token{0, 0, b}; }
    static Token match(std::size_t distance, std::size_t length) {
        return Token{static_cast<std::uint16_t>(distance), static_cast<std::uint16_t>(length), 0};
    }
};

// Encodes tokens as they are made, in groups of eight behind one flag byte
// each, so no token list is held.
class StreamWriter {
public:
    explicit StreamWriter(std::string& out) : out_(out) {}

    void put(const Token& t) {
        start_token(t.length != 0);
        if (t.length == 0) {
            out_.push_back(static_cast<char>(t.literal));
            return;
        }
        const std::size_t d = t.distance - 1u;
        const std::size_t nibble = t.length < 18 ? t.length - kMinMatch : 15;
        out_.push_back(static_cast<char>((nibble << 4) | (d >> 8)));
        out_.push_back(static_cast<char>(d & 0xFF));
        if (nibble == 15) out_.push_back(static_cast<char>(t.length - 18));
    }

private:
    void start_token(bool is_match) {
        if (count_ == 8 || flag_at_ == kNone) {
            flag_at_ = out_.size();
            out_.push_back('\0');
            count_ = 0;
        }
        if (is_match) out_[flag_at_] = static_cast<char>(out_[flag_at_] | (1 << count_));
        ++count_;
    }

    std::string& out_;
    std::size_t flag_at_ = kNone;
    int count_ = 0;
};

}  // namespace

std::string compress_plc(std::string_view data) {
    const std::size_t n = data.size();
    const std::uint32_t check = checksum::adler32(data);
    auto stored = [&] {
        std::string out = header(kFlagChecksum, 0, n, n, check);
        out.append(data);
        return out;
    };
    if (n < kMinMatch) return stored();

    // The stream is written straight after the header; once it is as long as
    // the data it can no longer win and the data is stored instead.
    std::string out = header(kFlagChecksum | kFlagCompressed, 1, n, 0, check);
    out.reserve(kHeaderSize + n + 8);
    platform::prefer_large_pages(out.data(), out.capacity());
    const auto* b = reinterpret_cast<const unsigned char*>(data.data());
    MatchFinder finder(b);
    StreamWriter writer(out);
    std::size_t k = 0;
    while (k < n) {
        if (out.size() - kHeaderSize >= n) return stored();
        if (k + kMinMatch > n) {
            writer.put(Token::byte(b[k]));
            ++k;
            continue;
        }
        const auto [length, distance] = finder.find(k, n);
        if (length >= kMinMatch) {
            writer.put(Token::match(distance, length));
            for (std::size_t p = k; p < k + length && p + kMinMatch <= n; ++p) finder.insert(p);
            k += length;
        } else {
            finder.insert(k);
            writer.put(Token::byte(b[k]));
            ++k;
        }
    }
    const std::size_t stream = out.size() - kHeaderSize;
    if (stream >= n) return stored();
    put_le(out, 14, stream, 8);
    return out;
}

bool is_pelloc_archive(std::string_view data) { return data.size() >= 3 && data.substr(0, 3) == "plc"; }

}  // namespace orlith::pelloc
