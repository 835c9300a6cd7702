// The hash of text keys: SipHash computed as its authors' reference and
// CPython compute it, under a key each process draws for itself, and out of
// reach of texts made to share the C++ library's hash.
#include "runtime/text_hash.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "common/siphash.h"
#include "hash_flood.h"
#include "platform/random_source.h"

namespace orlith {
namespace {

// The reference vectors of SipHash-2-4 (key 00 01 .. 0f, messages 00 01 ..
// of each length), checking the code SipHash-1-3 shares with it, and
// SipHash-1-3 under the zero key against CPython's hash of bytes with
// PYTHONHASHSEED=0.
TEST(TextHash, SipHashGivesTheReferenceValues) {
    const siphash::Key reference{0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL};
    std::array<unsigned char, 16> message{};
    for (std::size_t i = 0; i < message.size(); ++i) message[i] = static_cast<unsigned char>(i);
    struct Case {
        std::size_t length;
        std::uint64_t hash;
    };
    for (const Case& c : {Case{0, 0x726fdb47dd0e0e31ULL}, Case{1, 0x74f839c593dc67fdULL},
                          Case{8, 0x93f5f5799a932462ULL}, Case{15, 0xa129ca6149be45e5ULL}}) {
        EXPECT_EQ((siphash::sip<2, 4>(reference, message.data(), c.length)), c.hash) << c.length;
    }
    struct Text {
        const char* text;
        std::int64_t hash;
    };
    for (const Text& t : {Text{"a", 4644417185603328019LL}, Text{"hello", -2096571579003691106LL},
                          Text{"abcdefghijklmnopqrstuvwxyz", 3619993805786647007LL}}) {
        EXPECT_EQ(static_cast<std::int64_t>(siphash::hash({}, t.text, std::strlen(t.text))), t.hash)
            << t.text;
    }
}

// Two keys (two processes) give unrelated hashes: no text of a thousand
// hashes alike under both, and the process's own key is one of them.
TEST(TextHash, TwoKeysGiveDifferentHashes) {
    const siphash::Key one{1, 2}, other{1, 3};
    for (int i = 0; i < 1000; ++i) {
        const std::string text = "word" + std::to_string(i);
        EXPECT_NE(siphash::hash(one, text.data(), text.size()),
                  siphash::hash(other, text.data(), text.size()))
            << text;
        EXPECT_EQ(runtime::hash_text(text),
                  siphash::hash(runtime::text_hash_key(), text.data(), text.size()));
    }
}

// The process's key comes from the system's random source: not zero, and
// two draws from the source differ.
TEST(TextHash, TheKeyIsDrawnFromTheSystem) {
    const siphash::Key& key = runtime::text_hash_key();
    EXPECT_FALSE(key.k0 == 0 && key.k1 == 0);
    EXPECT_EQ(&key, &runtime::text_hash_key()) << "drawn once";
    std::array<std::uint64_t, 2> a{}, b{};
    ASSERT_TRUE(platform::system_random(a.data(), sizeof a));
    ASSERT_TRUE(platform::system_random(b.data(), sizeof b));
    EXPECT_NE(a, b);
    std::array<unsigned char, 1000> large{};
    ASSERT_TRUE(platform::system_random(large.data(), large.size()));  // more than one getentropy call
    EXPECT_GT(std::set<unsigned char>(large.begin(), large.end()).size(), 100u);
}

// The flooding generator of the map tests: its texts share one std::hash
// value (where the library's hash is the one it inverts), and the text hash
// tells every one of them apart.
TEST(TextHash, FloodedKeysShareTheLibraryHashButNotTheKeyedOne) {
    namespace flood = test::hash_flood;
    for (const std::string& probe : {std::string(), std::string("a"), std::string("abcdefgh"),
                                     std::string("abcdefghijk"), std::string(300, 'x')}) {
        if (std::hash<std::string>{}(probe) != flood::murmur(probe)) {
            GTEST_SKIP() << "this C++ library's std::hash is not the one the generator inverts";
        }
    }
    for (const std::size_t length : {std::size_t{96}, std::size_t{256}}) {
        const auto keys = flood::keys(3000, length, length);
        ASSERT_EQ(keys.size(), 3000u);
        std::set<std::size_t> library;
        std::set<std::uint64_t> keyed;
        std::set<std::string> distinct;
        for (const std::string& k : keys) {
            ASSERT_EQ(k.size(), length);
            for (const char c : k) ASSERT_TRUE(c > ' ' && c <= '~') << k;
            library.insert(std::hash<std::string>{}(k));
            keyed.insert(runtime::hash_text(k));
            distinct.insert(k);
        }
        EXPECT_EQ(distinct.size(), keys.size());
        EXPECT_EQ(library.size(), 1u) << length;
        EXPECT_EQ(keyed.size(), keys.size()) << length;
    }
}

}  // namespace
}  // namespace orlith
