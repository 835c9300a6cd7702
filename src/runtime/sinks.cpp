#include "runtime/sinks.h"

#include <cstdio>

#include "platform/utf8.h"
#include "runtime/console.h"

namespace orlith::runtime {

void write_line(const OutputSink& sink, std::string line) {
    if (sink) {
        sink->push_back(std::move(line));
    } else {
        write_stdout_line(std::move(line));
    }
}

void write_prompt(const OutputSink& sink, std::string_view prompt) {
    if (sink) {
        sink->emplace_back(prompt);
    } else {
        write_stdout_prompt(prompt);
    }
}

void to_sink(const OutputSink& sink, std::string line) {
    if (sink) sink->push_back(std::move(line));
}

namespace {

// The first queued line, taken out of the queue; the empty text when none.
std::string take_line(std::deque<std::string>& queue) {
    if (queue.empty()) return {};
    std::string line = std::move(queue.front());
    queue.pop_front();
    return line;
}

}  // namespace

std::string read_line(const InputSink& sink) {
    if (sink) return take_line(*sink);
    return read_stdin_line();
}

std::string read_char(const InputSink& sink) {
    if (sink) return first_character(take_line(*sink));
    return char_of_byte(read_stdin_byte());
}

void write_console_char(const OutputSink& sink, std::uint8_t byte) {
    const std::string ch = utf8::encode(byte);
    if (sink) {
        std::vector<std::string>& lines = *sink;
        if (lines.empty()) {
            lines.push_back(ch);
        } else if (byte == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += ch;
        }
        return;
    }
    write_stdout(ch);
    flush_stdout();
}

}  // namespace orlith::runtime
