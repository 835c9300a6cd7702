// orlith_test_child: a child program for the process tests that behaves the
// same on every host, so the tests need no shell or text tools of the host.
//
//   orlith_test_child echo-both   standard input to standard output and error
//   orlith_test_child cat         standard input to standard output
//   orlith_test_child count       prints how many bytes standard input held
//   orlith_test_child head N      copies N bytes, then ends without reading on
//   orlith_test_child exit N      ends at once with status N
//   orlith_test_child             prints "prepared program" and ends with the
//                                 status in TEST_CHILD_STATUS (0 when unset);
//                                 a build step's fake compiler copies it into
//                                 place as the program it built
//
// A copy whose file name starts with "gcc" is a fake C compiler instead: it
// appends its arguments to the file FAKE_LOG (one a line, then a line "--"),
// writes the file FAKE_STDERR_FILE to standard error, copies FAKE_OUTPUT_FROM
// to its -o path when the status is 0, and ends with FAKE_STATUS (0 when
// unset; a number above 2^31 names a Windows exception status).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void write_all(std::FILE* to, const char* data, std::size_t size) {
    if (size > 0 && std::fwrite(data, 1, size, to) != size) std::exit(3);
}

// Copies standard input to each of `outputs`, at most `limit` bytes.
std::size_t copy_input(const std::vector<std::FILE*>& outputs, std::size_t limit = SIZE_MAX) {
    char buf[1 << 15];
    std::size_t total = 0;
    while (total < limit) {
        const std::size_t want = std::min(sizeof buf, limit - total);
        const std::size_t got = std::fread(buf, 1, want, stdin);
        if (got == 0) break;
        for (std::FILE* out : outputs) write_all(out, buf, got);
        total += got;
    }
    for (std::FILE* out : outputs) std::fflush(out);
    return total;
}

int fake_compiler(int argc, char** argv) {
    const std::string log_path = env("FAKE_LOG");
    if (!log_path.empty()) {
        std::ofstream log(log_path, std::ios::binary | std::ios::app);
        for (int i = 1; i < argc; ++i) log << argv[i] << '\n';
        log << "--\n";
    }
    if (const std::string err_path = env("FAKE_STDERR_FILE"); !err_path.empty()) {
        std::ifstream in(err_path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        write_all(stderr, text.data(), text.size());
        std::fflush(stderr);
    }
    const std::string status_text = env("FAKE_STATUS");
    const unsigned long status = status_text.empty() ? 0 : std::strtoul(status_text.c_str(), nullptr, 10);
    const std::string output_from = env("FAKE_OUTPUT_FROM");
    if (status == 0 && !output_from.empty()) {
        for (int i = 1; i + 1 < argc; ++i) {
            if (std::string_view(argv[i]) == "-o") {
                // Replaced as a linker does: the old file goes first (the
                // C++ library's overwriting copy refuses an existing file
                // under wine).
                std::error_code ec;
                std::filesystem::remove(argv[i + 1], ec);
                std::filesystem::copy_file(output_from, argv[i + 1], ec);
                if (ec) return 4;
            }
        }
    }
    return static_cast<int>(status);
}

}  // namespace

int main(int argc, char** argv) {
    orlith::platform::init_process();
    if (std::filesystem::path(argv[0]).filename().string().rfind("gcc", 0) == 0) return fake_compiler(argc, argv);
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const auto number = [&] { return argc > 2 ? std::strtoll(argv[2], nullptr, 10) : 0; };
    if (mode.empty()) {
        std::printf("prepared program\n");
        const std::string status = env("TEST_CHILD_STATUS");
        return status.empty() ? 0 : std::atoi(status.c_str());
    }
    if (mode == "echo-both") copy_input({stdout, stderr});
    else if (mode == "cat") copy_input({stdout});
    else if (mode == "count") std::printf("%zu\n", copy_input({}));
    else if (mode == "head") copy_input({stdout}, static_cast<std::size_t>(number()));
    else if (mode == "exit") return static_cast<int>(number());
    else {
        std::fprintf(stderr, "orlith_test_child: unknown mode\n");
        return 2;
    }
    return 0;
}
