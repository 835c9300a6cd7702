#include "runtime/sinks.h"

#include <cstdio>
#include <mutex>

#include "platform/utf8.h"
#include "runtime/console.h"

namespace orlith::runtime {

namespace {

// Output sinks are few and their lines short: one lock serves them all.
// Never destroyed: a thread left running may still write as the process ends.
std::mutex& sink_mutex() {
    static std::mutex* const mutex = new std::mutex;
    return *mutex;
}

}  // namespace

void write_line(const OutputSink& sink, std::string line) {
    if (sink) {
        const std::lock_guard lock(sink_mutex());
        sink->push_back(std::move(line));
    } else {
        write_stdout_line(std::move(line));
    }
}

void write_prompt(const OutputSink& sink, std::string_view prompt) {
    if (sink) {
        const std::lock_guard lock(sink_mutex());
        sink->emplace_back(prompt);
    } else {
        write_stdout_prompt(prompt);
    }
}

void to_sink(const OutputSink& sink, std::string line) {
    if (!sink) return;
    const std::lock_guard lock(sink_mutex());
    sink->push_back(std::move(line));
}

std::vector<std::string> captured_lines(const OutputSink& sink) {
    if (!sink) return {};
    const std::lock_guard lock(sink_mutex());
    return *sink;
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
    return read_stdin_char();
}

void write_console_char(const OutputSink& sink, std::uint8_t byte) {
    const std::string ch = utf8::encode(byte);
    if (sink) {
        const std::lock_guard lock(sink_mutex());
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
