/*
 * Formats and writes the single standard-error line for a program thread that failed or could not
 * start, and starts program threads so that a failed start is reported the same way.
 * spawn_program_thread registers the handle whether or not it started, so every call yields an id
 * that can be joined.
 */
#include "concurrency/thread_error.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "runtime/console.h"

namespace orlith::concurrency {

// Builds the line in a new string. For function main and display boom it gives "Thread error in
// 'main': boom\n".
std::string thread_error_line(std::string_view function, std::string_view error_display) {
    std::string line = "Thread error in '";
    line += function;
    line += "': ";
    line += error_display;
    line += '\n';
    return line;
}

void report_thread_error(std::string_view function, std::string_view error_display) noexcept {
    report_thread_error(function, std::span<const std::string_view>(&error_display, 1));
}

void report_thread_error(std::string_view function, std::span<const std::string_view> error_parts) noexcept {
    // Output the program printed before the failure comes first
    // (write_stderr_line flushes it).
    constexpr std::size_t kMostParts = 16;
    std::array<std::string_view, kMostParts + 3> parts{"Thread error in '", function, "': "};
    std::size_t count = 3;
    // At most sixteen parts follow the three fixed ones, so the array of nineteen never overflows.
    // With twenty parts, the last four are dropped.
    for (const std::string_view part : error_parts.first(std::min(error_parts.size(), kMostParts))) parts[count++] = part;
    runtime::write_stderr_line(std::span<const std::string_view>(parts.data(), count));
}

ThreadId spawn_program_thread(std::string_view function, std::function<std::int64_t()> body,
                              std::size_t stack_size,
                              const std::function<std::string(std::string message)>& display) {
    ThreadHandle handle = ThreadHandle::start(std::move(body), stack_size);
    // A failed start is only reported here; the handle is still registered below, so the caller
    // gets an id either way.
    if (!handle.started()) report_thread_error(function, display("Cannot start thread: " + handle.start_error()));
    return thread_register(std::move(handle));
}

}  // namespace orlith::concurrency
