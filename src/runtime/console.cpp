#include "runtime/console.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/utf8.h"

namespace orlith::runtime {

namespace {

// SIGPIPE stays ignored (sockets must see a closed peer as a failed send),
// so a closed pipe on standard output shows here as EPIPE.
[[noreturn]] void stdout_failed(int error) {
    if (error == EPIPE) std::_Exit(kClosedPipeStatus);
    const std::string line =
        "Error: cannot write to standard output: " + std::string(std::strerror(error ? error : EIO)) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    // Other threads may still be running: end without running destructors.
    std::_Exit(1);
}

}  // namespace

void write_stdout(std::string_view bytes) {
    errno = 0;
    // One fwrite holds the stream's lock for the whole text.
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    if (written != bytes.size() || std::ferror(stdout)) stdout_failed(errno);
}

void flush_stdout() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) stdout_failed(errno);
}

void write_stdout_line(std::string line) {
    line += '\n';
    write_stdout(line);
}

void write_stderr(std::string_view text) {
    flush_stdout();
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void write_stderr_line(std::span<const std::string_view> parts) noexcept {
    flush_stdout();
    constexpr std::size_t kLine = 4096;
    char line[kLine];
    std::size_t used = 0;
    for (const std::string_view part : parts) {
        if (part.size() > kLine - 1 - used) {
            used = kLine;
            break;
        }
        std::memcpy(line + used, part.data(), part.size());
        used += part.size();
    }
    if (used < kLine) {
        line[used++] = '\n';
        std::fwrite(line, 1, used, stderr);
    } else {
        static std::mutex long_lines;
        const std::lock_guard<std::mutex> one_at_a_time(long_lines);
        for (const std::string_view part : parts) std::fwrite(part.data(), 1, part.size(), stderr);
        std::fwrite("\n", 1, 1, stderr);
    }
    std::fflush(stderr);
}

void write_stdout_prompt(std::string_view prompt) {
    write_stdout(prompt);
    flush_stdout();
}

std::string_view strip_line_end(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

std::optional<std::string> read_raw_line(std::FILE* in) {
    std::string line;
    int c = std::getc(in);
    if (c == EOF) return std::nullopt;
    for (; c != EOF && c != '\n'; c = std::getc(in)) line += static_cast<char>(c);
    return line;
}

std::string read_line(std::FILE* in) {
    std::string line = read_raw_line(in).value_or(std::string());
    line.resize(strip_line_end(line).size());
    // A program's texts are always UTF-8; bytes typed in another encoding
    // must not slip into a String.
    if (!utf8::is_valid(line)) line = utf8::sanitize(line);
    return line;
}

std::string read_stdin_line() {
    // Whatever a program printed so far must be visible before it waits.
    flush_stdout();
    return read_line(stdin);
}

std::string read_char(std::FILE* in) {
    const int lead = std::fgetc(in);
    if (lead == EOF) return std::string(1, '\0');
    std::string bytes(1, static_cast<char>(lead));
    const std::size_t length = utf8::sequence_length(static_cast<unsigned char>(lead));
    // Only bytes that can continue a sequence are taken: any other byte
    // starts what the next read gives, and is put back.
    while (bytes.size() < length) {
        const int c = std::fgetc(in);
        if (c == EOF) break;
        if ((c & 0xC0) != 0x80) {
            std::ungetc(c, in);
            break;
        }
        bytes.push_back(static_cast<char>(c));
    }
    if (!utf8::is_valid(bytes)) return utf8::sanitize(bytes);
    return bytes;
}

std::string read_stdin_char() {
    flush_stdout();
    return read_char(stdin);
}

std::string first_character(std::string_view line) {
    if (line.empty()) return {};
    std::size_t pos = 0;
    const char32_t cp = utf8::decode(line, pos);
    return utf8::encode(cp);
}

}  // namespace orlith::runtime
