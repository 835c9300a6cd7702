// SHA-256 of a 256 MiB buffer: our sha256_hex in memory against the system's
// sha256sum reading the same bytes from a file (warm in the page cache), in
// one run. Prints the best of five for each and the ratio.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "checksum/sha256.h"
#include "platform/fs.h"
#include "platform/spawn.h"

using namespace orlith;
using Clock = std::chrono::steady_clock;

namespace {

// 256 MiB, a multiple of 8, so the fill loop's eight-byte steps end exactly at the buffer's end.
constexpr std::size_t kSize = std::size_t{256} << 20;
constexpr int kRounds = 5;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
    std::string data(kSize, '\0');
    // A fixed seed for the xorshift steps below, so the buffer, and with it both digests, are the
    // same on every run.
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < kSize; i += 8) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        // Spreads each 64-bit state over eight bytes, lowest byte first.
        for (int k = 0; k < 8; ++k) data[i + k] = static_cast<char>(x >> (8 * k));
    }
    // The process id keeps two runs at once from writing the same file.
    const auto file = std::filesystem::temp_directory_path() / ("orlith_sha_bench_" + std::to_string(::getpid()));
    if (!platform::write_file(file, data)) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return 1;
    }

    // Starts far above any real time so the first round's measurement always wins the min.
    double ours = 1e9, theirs = 1e9;
    std::string our_digest, their_digest;
    platform::SpawnOptions capture;
    capture.capture_output = true;
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        our_digest = checksum::sha256_hex(data);
        ours = std::min(ours, seconds_since(start));

        start = Clock::now();
        // This time includes starting the process and reading the file as well as hashing.
        auto run = platform::run_process({"sha256sum", file.string()}, capture);
        theirs = std::min(theirs, seconds_since(start));
        if (!run || run->exit_code != 0) {
            std::fprintf(stderr, "sha256sum failed\n");
            std::filesystem::remove(file);
            return 1;
        }
        // sha256sum's line starts with the 64 hex digits, followed by the file name; only the
        // digits are compared.
        their_digest = run->out.substr(0, 64);
    }
    std::filesystem::remove(file);
    if (our_digest != their_digest) {
        std::fprintf(stderr, "digests differ: %s vs %s\n", our_digest.c_str(), their_digest.c_str());
        return 1;
    }
    const double mib = static_cast<double>(kSize) / (1 << 20);
    std::printf("sha256_hex  %7.3f s  %7.1f MiB/s\n", ours, mib / ours);
    std::printf("sha256sum   %7.3f s  %7.1f MiB/s\n", theirs, mib / theirs);
    // A ratio above 1 means sha256_hex was slower.
    std::printf("ratio (ours / sha256sum): %.2f\n", ours / theirs);
    return 0;
}
