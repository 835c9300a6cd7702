// The optional output and input sinks an engine uses instead of the console,
// and the routing of console lines between a sink and the real console. Both
// sinks are shared with whoever installed them. An input sink belongs to one
// thread; an output sink also takes the lines of the threads its engine
// spawns, so it is written only through the functions below, and read while
// they may run only through captured_lines.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orlith::runtime {

// Captured output: one entry per line, without its line end.
using OutputSink = std::shared_ptr<std::vector<std::string>>;
// Scripted input: one entry per line; readers take the first.
using InputSink = std::shared_ptr<std::deque<std::string>>;

// A line of "show", "print" or "puts": appended to the sink as one line, or
// written with a line feed to standard output.
void write_line(const OutputSink& sink, std::string line);

// A prompt of "enter" and "input": one line of the sink, or written to
// standard output without a line end and flushed.
void write_prompt(const OutputSink& sink, std::string_view prompt);

// A line for the sink only (the sound and message-box stand-ins): nothing at
// all happens without a sink.
void to_sink(const OutputSink& sink, std::string line);

// A copy of the lines in the sink so far.
std::vector<std::string> captured_lines(const OutputSink& sink);

// The next input line: the first queued line of the sink (the empty text
// when the queue is empty), or a line of standard input.
std::string read_line(const InputSink& sink);

// "io_read_char": the first character of the next queued line (the rest of
// that line is dropped), or one byte of standard input as a character.
std::string read_char(const InputSink& sink);

// A byte written to a console port (a character U+0000 to U+00FF). With a
// sink it extends the last line, a line feed starting a new one (into an
// empty sink, any byte starts the first line); without one it goes to
// standard output at once.
void write_console_char(const OutputSink& sink, std::uint8_t byte);

}  // namespace orlith::runtime
