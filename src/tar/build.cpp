/*
 * Builds a ustar archive in one growing string: each member is a header block, its contents and
 * zero padding, and finish appends two zero blocks to end the archive. add turns backslashes into
 * slashes, divides a long path between the prefix and name fields, writes fixed mode, owner and
 * time values and then the header checksum. build_tar first adds up archived_size for every entry,
 * so the writer's reservation covers each header, contents, padding and the end blocks.
 */
#include <cstring>

#include "platform/memory.h"
#include "tar/header.h"
#include "tar/tar.h"

namespace orlith::tar {

namespace {

using namespace header;

void put(char* block, Field field, std::string_view text) {
    // The block is zero-filled when appended, so text shorter than its field leaves the rest of
    // the field zero.
    if (!text.empty()) std::memcpy(block + field.offset, text.data(), text.size());
}

// `value` as `digits` octal digits, zero-padded on the left.
void put_octal(char* block, std::size_t offset, std::uint64_t value, int digits) {
    // Written from the rightmost digit leftward: a size of 1000 bytes becomes "00000001750" in 11
    // digits.
    for (int i = digits - 1; i >= 0; --i) {
        block[offset + i] = static_cast<char>('0' + (value & 7));
        value >>= 3;
    }
}

// Where the path goes: the whole path in the name field, or the part before
// a "/" in the prefix field and the rest in the name field. The split is the
// first "/" that leaves a name of at most 100 bytes.
bool split_path(std::string_view path, std::string_view& prefix, std::string_view& name) {
    if (path.size() <= kName.size) {
        prefix = {};
        name = path;
        return true;
    }
    // Slashes are tried left to right; once one lies past the prefix field's size every later one
    // does too, so the split fails.
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1)) {
        if (slash > kPrefix.size) return false;
        const std::string_view rest = path.substr(slash + 1);
        // A rest that is empty (a path ending in "/") or still over 100 bytes moves on to the next
        // slash.
        if (rest.size() <= kName.size && !rest.empty()) {
            prefix = path.substr(0, slash);
            name = rest;
            return true;
        }
    }
    return false;
}

}  // namespace

TarWriter::TarWriter(std::size_t contents_hint) {
    out_.reserve(contents_hint + 2 * kBlock);
    platform::prefer_large_pages(out_.data(), out_.capacity());
}

Result<void> TarWriter::add(std::string_view member_path, std::string_view contents, char type) {
    // Both refusals come before anything is appended, so a failed add leaves the archive
    // unchanged.
    if (contents.size() > kMaxMemberSize) return err("Archive member too large: '" + std::string(member_path) + "'");
    // prefix and name point into path_, which stays intact until the next add.
    path_.assign(member_path);
    for (char& c : path_) {
        if (c == '\\') c = '/';
    }
    std::string_view prefix, name;
    if (!split_path(path_, prefix, name)) return err("Archive member path too long: '" + std::string(member_path) + "'");

    // The block pointer is taken after the append, which may move the buffer.
    const std::size_t at = out_.size();
    out_.append(kBlock, '\0');
    char* block = out_.data() + at;
    // Type '5' is a ustar directory; any other type is written as a regular file, '0'.
    const bool folder = type == '5';
    put(block, kName, name);
    put(block, kMode, folder ? "0000755" : "0000644");
    put(block, kUid, "0000000");
    put(block, kGid, "0000000");
    put_octal(block, kSize.offset, contents.size(), 11);
    put(block, kMtime, "00000000000");
    block[kTypeFlag] = folder ? '5' : '0';
    put(block, kMagic, std::string_view("ustar\0", 6));
    put(block, kVersion, "00");
    put(block, kPrefix, prefix);
    // The sum is taken with the checksum field read as eight spaces, then stored as six octal
    // digits, a NUL and a space.
    std::memset(block + kChecksum.offset, ' ', kChecksum.size);
    unsigned sum = 0;
    for (std::size_t i = 0; i < kBlock; ++i) sum += static_cast<unsigned char>(block[i]);
    put_octal(block, kChecksum.offset, sum, 6);
    block[kChecksum.offset + 6] = '\0';
    block[kChecksum.offset + 7] = ' ';

    out_.append(contents);
    out_.append(padding(contents.size()), '\0');
    return Ok{};
}

std::string TarWriter::finish() && {
    // Consumes the writer and hands out the buffer.
    out_.append(2 * kBlock, '\0');
    return std::move(out_);
}

// Matches exactly what add appends for one member.
std::size_t archived_size(std::size_t contents_size) { return kBlock + contents_size + padding(contents_size); }

Result<std::string> build_tar(const std::vector<TarEntry>& entries) {
    std::size_t total = 0;
    for (const TarEntry& e : entries) total += archived_size(e.contents.size());
    TarWriter writer(total);
    for (const TarEntry& e : entries) {
        // The first refused entry fails the whole build and the partial archive is dropped.
        if (auto added = writer.add(e.path, e.contents, e.type); !added) return err(added.error());
    }
    return std::move(writer).finish();
}

}  // namespace orlith::tar
