// orlith_hash_flood COUNT LENGTH SEED FILE: writes COUNT texts of LENGTH
// bytes that share one std::hash value (hash_flood.h), one a line.
#include "hash_flood.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: orlith_hash_flood COUNT LENGTH SEED FILE\n");
        return 2;
    }
    // A number that does not parse reads as 0; COUNT 0 asks for no keys and so writes an empty
    // file.
    const auto count = static_cast<std::size_t>(std::strtoull(argv[1], nullptr, 10));
    const auto length = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
    const auto seed = static_cast<std::uint64_t>(std::strtoull(argv[3], nullptr, 10));
    const std::vector<std::string> keys = orlith::test::hash_flood::keys(count, length, seed);
    // keys gives back nothing when LENGTH is no multiple of 8 or too short for its stages: 16 keys
    // need two stages of 16 bytes each, so LENGTH must be at least 32.
    if (keys.size() != count) {
        std::fprintf(stderr, "LENGTH must be a multiple of 8 with room for the COUNT keys\n");
        return 2;
    }
    std::string text;
    for (const std::string& key : keys) {
        text += key;
        text += '\n';
    }
    // fclose is checked too, since a buffered write may fail only when it is flushed.
    std::FILE* out = std::fopen(argv[4], "wb");
    if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
