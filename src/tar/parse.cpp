/*
 * Reads a ustar archive held in memory into a list of members whose contents are views into the
 * archive's own bytes. parse_tar walks it one 512-byte block at a time: each non-empty header
 * gives a name (joined with the prefix field when the magic is ustar), an octal size read by
 * parse_octal once its NULs and blanks are trimmed, and the type flag. The contents that follow
 * are skipped together with their padding. A zero block stops the walk, and the archive counts as
 * properly ended only when a second zero block follows it.
 */
#include <algorithm>

#include "platform/utf8.h"
#include "tar/header.h"
#include "tar/tar.h"

namespace orlith::tar {

namespace {

using namespace header;

// The field's text up to its first NUL, or the whole field when it holds none, as a name that
// fills all 100 bytes does.
std::string_view field_text(std::string_view block, Field field) {
    const std::string_view raw = block.substr(field.offset, field.size);
    return raw.substr(0, raw.find('\0'));
}

// An optional "+" and one or more octal digits; the error is the reason
// shown in the message.
Result<std::uint64_t> parse_octal(std::string_view text) {
    if (text.empty()) return err("cannot parse integer from empty string");
    std::string_view digits = text;
    if (digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return err("invalid digit found in string");
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '7') return err("invalid digit found in string");
        // Checked before shifting, because a larger value would lose its top bits: after 21 digits
        // of '7' the value is 2^63-1, so a 22nd digit fails here.
        if (value > (UINT64_MAX >> 3)) return err("number too large to fit in target type");
        value = (value << 3) | static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

constexpr std::string_view kMissingEnd = "Corrupted tar: archive ends without its end-of-archive blocks";

bool all_zero(std::string_view block) {
    return std::all_of(block.begin(), block.end(), [](char c) { return c == '\0'; });
}

}  // namespace

Result<std::vector<TarMember>> parse_tar(std::string_view archive) {
    std::vector<TarMember> entries;
    std::size_t pos = 0;
    bool ended = false;
    // Only a whole block is read as a header; a tail shorter than 512 bytes ends the loop.
    while (archive.size() - pos >= kBlock) {
        const std::string_view block = archive.substr(pos, kBlock);
        if (all_zero(block)) {
            // One zero block that is the last block of the data leaves ended false, so the archive
            // is reported as cut short.
            ended = archive.size() - pos >= 2 * kBlock && all_zero(archive.substr(pos + kBlock, kBlock));
            break;
        }

        std::string name = utf8::sanitize(field_text(block, kName));
        // All six bytes, the NUL included, must match; any other magic keeps the name field alone
        // and ignores the prefix.
        if (block.substr(kMagic.offset, kMagic.size) == std::string_view("ustar\0", 6)) {
            const std::string_view prefix = field_text(block, kPrefix);
            if (!prefix.empty()) name = utf8::sanitize(prefix) + "/" + name;
        }

        // The whole field is read, so "00000001750\0" and a size padded with leading NULs or
        // blanks both reduce to "1750", which is octal for 1000 bytes.
        const std::string size_field = utf8::sanitize(block.substr(kSize.offset, kSize.size));
        std::string_view size_text = size_field;
        while (!size_text.empty() && size_text.front() == '\0') size_text.remove_prefix(1);
        while (!size_text.empty() && size_text.back() == '\0') size_text.remove_suffix(1);
        size_text = utf8::trim(size_text);
        const auto size = parse_octal(size_text);
        if (!size) {
            return err("Invalid tar size '" + utf8::escape_controls(size_text) + "' for '" + utf8::escape_controls(name) +
                       "': " + size.error());
        }
        const std::size_t start = pos + kBlock;
        // Compared against the bytes left rather than by adding size to start, which could
        // overflow for a huge size.
        if (*size > archive.size() - start) {
            return err("Corrupted tar: file '" + utf8::escape_controls(name) + "' extends beyond archive");
        }
        const auto length = static_cast<std::size_t>(*size);
        entries.push_back(TarMember{std::move(name), archive.substr(start, length), block[kTypeFlag]});
        pos = start + length;
        // The padding is clamped to what remains: a last member of 100 bytes needs 412 bytes of
        // padding, and if fewer follow, pos stops at the end instead of passing it and wrapping
        // the loop's subtraction.
        pos += std::min(padding(length), archive.size() - pos);
    }
    // An archive cut at a block boundary reads like a whole one but for its
    // two empty end blocks; data shorter than one block holds no member.
    if (!entries.empty() && !ended) return err(std::string(kMissingEnd));
    return entries;
}

}  // namespace orlith::tar
