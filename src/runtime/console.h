// The console built-ins, engine-neutral: the line "show" and "print" write,
// and reading lines and bytes from standard input. Each engine's adapter
// decides between its sinks and the console and supplies the display texts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orlith::runtime {

// The text "show" and "print" write: the display of every argument, one blank
// between them (no arguments: the empty text). `display(out, value)` appends
// the display of one value to `out`.
template <typename Range, typename Display>
std::string join_displays(const Range& values, Display display) {
    std::string line;
    bool first = true;
    for (const auto& value : values) {
        if (!first) line += ' ';
        first = false;
        display(line, value);
    }
    return line;
}

// The exit status of a process whose standard output was a pipe nobody reads
// any more: what a shell shows for a process ended by SIGPIPE, so pipelines
// such as `orlith run prog.ol | head -1` behave as with other tools.
inline constexpr int kClosedPipeStatus = 141;

// Every write to standard output goes through these two. Output that cannot
// be written ends the process at once: a closed pipe quietly with status
// kClosedPipeStatus, any other failure (a full disk, a closed descriptor)
// with "Error: cannot write to standard output: {reason}" on standard error
// and status 1, so lost output is never taken for success.
void write_stdout(std::string_view bytes);
void flush_stdout();

// Writes `line` and a line feed to standard output in one piece, so lines of
// several threads never interleave.
void write_stdout_line(std::string line);

// Writes a prompt without a line end and flushes standard output.
void write_stdout_prompt(std::string_view prompt);

// Writes an error text to standard error as it is, after flushing standard
// output so that a terminal shows the two in the order they happened.
void write_stderr(std::string_view text);

// Writes the parts one after another and a line feed to standard error, as
// write_stderr does, allocating nothing: the report of a failure of memory
// cannot wait for memory. A line of up to 4 KiB goes out in one write, so
// that lines of several threads never interleave; a longer one in pieces,
// one such line at a time.
void write_stderr_line(std::span<const std::string_view> parts) noexcept;

// Reads one line from `in` as its bytes are, without the line feed that ends
// it; nullopt when input ends, or reading fails, before a byte was read.
std::optional<std::string> read_raw_line(std::FILE* in);

// Reads one line from `in`, without every carriage return and line feed at
// its end, with every byte sequence that is not UTF-8 replaced by U+FFFD. At
// the end of input, or when reading fails, what was read before (possibly
// nothing).
std::string read_line(std::FILE* in);

// read_line from standard input, after flushing standard output.
std::string read_stdin_line();

// Reads one character from `in`: the bytes of one well-formed UTF-8
// sequence, or U+FFFD for each byte that is not part of one, so that a
// sequence cut short gives one U+FFFD for each of its bytes and the byte
// that cut it is read next. The text of everything read this way is what
// read_line gives for the same bytes. At the end of input, or when reading
// fails, the one-character text U+0000.
std::string read_char(std::FILE* in);

// "io_read_char" without an input sink: read_char from standard input,
// after flushing standard output.
std::string read_stdin_char();

// "io_read_char" with an input sink: the first character of a queued line
// (the empty text for an empty line).
std::string first_character(std::string_view line);

// `line` without every carriage return and line feed at its end.
std::string_view strip_line_end(std::string_view line);

}  // namespace orlith::runtime
