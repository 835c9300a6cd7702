/*
 * Tests the tar builder and reader: the exact ustar header bytes for one member, block padding and
 * the two zero end blocks, long paths split into the prefix field, round trips, and the streaming
 * writer matching build_tar. It also covers how parse_tar treats size fields, truncation, trailing
 * data, control characters and invalid UTF-8 in names. Archives are built in memory and then
 * patched at fixed header offsets to make each bad input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tar/tar.h"

using namespace orlith;
using tar::TarEntry;

namespace {

std::string field(const std::string& block, std::size_t offset, std::size_t size) { return block.substr(offset, size); }

TEST(TarBuild, HeaderBytes) {
    // A backslash in the path is written as '/'. The archive is one header block, one block for
    // the two content bytes, and two end blocks.
    const std::string archive = tar::build_tar({TarEntry{"src\\main.ol", "hi"}}).value();
    ASSERT_EQ(archive.size(), 512u + 512u + 1024u);
    const std::string h = archive.substr(0, 512);
    EXPECT_EQ(field(h, 0, 100), "src/main.ol" + std::string(89, '\0'));
    EXPECT_EQ(field(h, 100, 8), std::string("0000644\0", 8));
    EXPECT_EQ(field(h, 108, 8), std::string("0000000\0", 8));
    EXPECT_EQ(field(h, 116, 8), std::string("0000000\0", 8));
    // The size field holds the content length in octal as eleven digits and a NUL: 2 bytes gives
    // 00000000002.
    EXPECT_EQ(field(h, 124, 12), std::string("00000000002\0", 12));
    EXPECT_EQ(field(h, 136, 12), std::string("00000000000\0", 12));
    EXPECT_EQ(h[156], '0');
    EXPECT_EQ(field(h, 157, 100), std::string(100, '\0'));
    EXPECT_EQ(field(h, 257, 6), std::string("ustar\0", 6));
    EXPECT_EQ(field(h, 263, 2), "00");
    EXPECT_EQ(field(h, 265, 247), std::string(247, '\0'));
    unsigned sum = 0;
    // The checksum sums all 512 bytes, counting its own eight bytes as spaces, and is stored as
    // six octal digits, a NUL and a space.
    for (std::size_t i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(h[i]);
    char expected[9];
    std::snprintf(expected, sizeof expected, "%06o", sum);
    EXPECT_EQ(field(h, 148, 8), std::string(expected) + std::string("\0 ", 2));
    EXPECT_EQ(archive.substr(512, 512), "hi" + std::string(510, '\0'));
    EXPECT_EQ(archive.substr(1024), std::string(1024, '\0'));
}

TEST(TarBuild, PaddingAndEnd) {
    EXPECT_EQ(tar::build_tar({}).value(), std::string(1024, '\0'));
    const std::string end_only(1024, '\0');
    EXPECT_TRUE(tar::parse_tar(end_only).value().empty());
    // Contents are padded to whole blocks after one header block: 0 bytes needs only the header,
    // 512 bytes needs one data block, and 513 bytes needs two.
    for (auto [size, blocks] : {std::pair{0u, 1u}, {512u, 2u}, {513u, 3u}}) {
        const std::string archive = tar::build_tar({TarEntry{"f", std::string(size, 'x')}}).value();
        EXPECT_EQ(archive.size(), blocks * 512 + 1024) << size;
        const auto back = tar::parse_tar(archive).value();
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].contents, std::string(size, 'x'));
    }
}

TEST(TarBuild, LongPathsUseThePrefixField) {
    const std::string dir(120, 'd');
    const std::string path = dir + "/" + std::string(90, 'f') + ".ol";
    const std::string archive = tar::build_tar({TarEntry{path, "x"}}).value();
    // The 120-byte folder goes to the prefix field at offset 345 and the 93-byte leaf to the name
    // field, because the whole path is too long for the name field alone.
    EXPECT_EQ(archive.substr(345, 120), dir);
    EXPECT_EQ(archive.substr(0, 93), std::string(90, 'f') + ".ol");
    const auto back = tar::parse_tar(archive).value();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].path, path);

    // Exactly 100 bytes still fits the name field alone.
    const std::string hundred(100, 'h');
    const std::string fits = tar::build_tar({TarEntry{hundred, ""}}).value();
    EXPECT_EQ(tar::parse_tar(fits).value()[0].path, hundred);

    // Each is refused: 101 bytes with no '/' cannot be split, a 156-byte folder is longer than the
    // 155-byte prefix field, and a 101-byte leaf is longer than the name field.
    for (const std::string& bad : {std::string(101, 'n'), std::string(156, 'p') + "/name", "a/" + std::string(101, 'n')}) {
        const auto refused = tar::build_tar({TarEntry{bad, ""}});
        ASSERT_FALSE(refused.ok()) << bad.size();
        EXPECT_EQ(refused.error(), "Archive member path too long: '" + bad + "'");
    }
}

TEST(TarBuild, RoundTripKeepsOrderNamesAndBytes) {
    const std::vector<TarEntry> entries = {
        {"b.ol", "second"}, {"a/x.bin", std::string("\0\x01\xff", 3)}, {"empty", ""}, {"dir/", "", '5'}};
    const std::string archive = tar::build_tar(entries).value();
    const auto back = tar::parse_tar(archive).value();
    ASSERT_EQ(back.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(back[i].path, entries[i].path);
        EXPECT_EQ(back[i].contents, entries[i].contents);
        EXPECT_EQ(back[i].type, entries[i].type);
    }
}

TEST(TarBuild, TheWriterGivesTheSameBytesWhateverItsSizeHint) {
    const std::vector<TarEntry> entries = {{"a.ol", std::string(5000, 'a')}, {"dir/", "", '5'}, {"b", "bb"}};
    const std::string built = tar::build_tar(entries).value();
    // Hints of 0, 1 and twice the final size must all produce the same bytes, so the hint cannot
    // change the output.
    for (std::size_t hint : {std::size_t{0}, std::size_t{1}, built.size() * 2}) {
        tar::TarWriter writer(hint);
        for (const TarEntry& e : entries) ASSERT_TRUE(writer.add(e.path, e.contents, e.type).ok());
        EXPECT_EQ(std::move(writer).finish(), built) << hint;
    }
    // The total length is the two 512-byte end blocks plus the archived_size of each member's
    // contents.
    std::size_t total = 2 * 512;
    for (const TarEntry& e : entries) total += tar::archived_size(e.contents.size());
    EXPECT_EQ(built.size(), total);
}

// Overwrites the 12-byte size field at offset 124 with the given text, padded with NULs.
std::string with_size_field(std::string archive, std::string_view size) {
    std::string field(size);
    field.resize(12, '\0');
    archive.replace(124, 12, field);
    return archive;
}

TEST(TarParse, SizeFieldsAndMessages) {
    const std::string one = tar::build_tar({TarEntry{"f.txt", std::string(1000, 'z')}}).value();
    // Both spell 1000, since octal 1750 is 1*512 + 7*64 + 5*8. The second shows that leading and
    // trailing NULs and blanks are ignored and that a leading '+' is accepted.
    for (const std::string& size : {std::string("00000001750\0", 12), std::string("\0 +1750 \0", 9)}) {
        const std::string archive = with_size_field(one, size);
        EXPECT_EQ(tar::parse_tar(archive).value()[0].contents, std::string(1000, 'z'));
    }

    struct Case {
        std::string size;
        const char* message;
    };
    // Blanks and NULs alone leave nothing to parse, '8' and 'a' are not octal digits, and a lone
    // '+' or a '-' sign is refused. 77777777777 octal parses but is far larger than the archive.
    const Case cases[] = {
        {std::string(12, '\0'), "Invalid tar size '' for 'f.txt': cannot parse integer from empty string"},
        {"          \0", "Invalid tar size '' for 'f.txt': cannot parse integer from empty string"},
        {"0000000a750", "Invalid tar size '0000000a750' for 'f.txt': invalid digit found in string"},
        {"00000001758", "Invalid tar size '00000001758' for 'f.txt': invalid digit found in string"},
        {"+", "Invalid tar size '+' for 'f.txt': invalid digit found in string"},
        {"-1", "Invalid tar size '-1' for 'f.txt': invalid digit found in string"},
        {"77777777777", "Corrupted tar: file 'f.txt' extends beyond archive"},
    };
    for (const Case& c : cases) {
        const std::string archive = with_size_field(one, c.size);
        const auto result = tar::parse_tar(archive);
        ASSERT_FALSE(result.ok()) << c.message;
        EXPECT_EQ(result.error(), c.message);
    }

    // This keeps the header plus 999 of the 1000 content bytes, so the member runs past the end.
    const auto cut = tar::parse_tar(std::string_view(one).substr(0, 512 + 999));
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error(), "Corrupted tar: file 'f.txt' extends beyond archive");
}

TEST(TarParse, StopsAtTheEndBlocks) {
    const std::string a = tar::build_tar({TarEntry{"a", "1"}}).value();
    const std::string b = tar::build_tar({TarEntry{"b", "2"}}).value();
    const std::string both = a + b;
    // a's own end blocks close the archive, so b's member after them is never read.
    EXPECT_EQ(tar::parse_tar(both).value().size(), 1u);
    const std::string short_tail = a + std::string(100, 'q');
    EXPECT_EQ(tar::parse_tar(short_tail).value().size(), 1u);
    // Less than one block is no archive: nothing in it, and no error.
    EXPECT_EQ(tar::parse_tar(std::string_view("short")).value().size(), 0u);
    const std::string almost_a_block(511, 'x'), zero_blocks(1024, '\0');
    EXPECT_EQ(tar::parse_tar(almost_a_block).value().size(), 0u);
    EXPECT_EQ(tar::parse_tar(zero_blocks).value().size(), 0u);
}

// An archive cut short reads like a whole one up to the cut; without its two
// empty end blocks it is refused instead of giving fewer members.
TEST(TarParse, MembersWithoutTheEndBlocksAreCorrupt) {
    // Two one-byte members take a header block and a data block each, four blocks in all, plus two
    // end blocks: 6 * 512 = 3072 bytes.
    const std::string two = tar::build_tar({TarEntry{"orlith.toml", "x"}, TarEntry{"src/main.ol", "y"}}).value();
    ASSERT_EQ(two.size(), 6u * 512);
    const std::string missing = "Corrupted tar: archive ends without its end-of-archive blocks";
    // After the first member, inside the second header, after the second
    // member, after one end block, inside the second end block.
    for (std::size_t cut : {1024u, 1024u + 100u, 2048u, 2560u, 3071u}) {
        const auto result = tar::parse_tar(std::string_view(two).substr(0, cut));
        ASSERT_FALSE(result.ok()) << cut;
        EXPECT_EQ(result.error(), missing) << cut;
    }
    // One member cut inside its contents is the older message.
    EXPECT_EQ(tar::parse_tar(std::string_view(two).substr(0, 512)).error(),
              "Corrupted tar: file 'orlith.toml' extends beyond archive");
    EXPECT_EQ(tar::parse_tar(two).value().size(), 2u);
}

TEST(TarParse, MessagesEscapeControlCharacters) {
    std::string archive = tar::build_tar({TarEntry{"x", "1"}}).value();
    const std::string name = "\x1b[2J\x1b]0;t\x07";
    archive.replace(0, name.size(), name);
    // Overwriting the first four bytes of the size field "00000000001" leaves the escape byte,
    // "[H7" and then "0000001", which is the quoted size in the expected message.
    archive.replace(124, 4, "\x1b[H7");
    const auto result = tar::parse_tar(archive);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(),
              "Invalid tar size '\\u001b[H70000001' for '\\u001b[2J\\u001b]0;t\\u0007': invalid digit found in string");
}

TEST(TarParse, InvalidUtf8NamesAreReplacedAndFoldersKeepTheirFlag) {
    std::string archive = tar::build_tar({TarEntry{"x", ""}}).value();
    // 0xff is not valid UTF-8, so the name comes back as U+FFFD, the bytes EF BF BD.
    archive[0] = '\xff';
    EXPECT_EQ(tar::parse_tar(archive).value()[0].path, "\xEF\xBF\xBD");
    // Typeflag '5' at offset 156 turns the member into a folder, which still reads back with empty
    // contents.
    archive[156] = '5';
    const auto folder = tar::parse_tar(archive).value();
    EXPECT_EQ(folder[0].type, '5');
    EXPECT_TRUE(folder[0].contents.empty());
}

}  // namespace
