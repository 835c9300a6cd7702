#include "concurrency/thread_error.h"

#include <cstdio>
#include <utility>

#include "runtime/console.h"

namespace orlith::concurrency {

std::string thread_error_line(std::string_view function, std::string_view error_display) {
    std::string line = "Thread error in '";
    line += function;
    line += "': ";
    line += error_display;
    line += '\n';
    return line;
}

void report_thread_error(std::string_view function, std::string_view error_display) {
    const std::string line = thread_error_line(function, error_display);
    // Output the program printed before the failure comes first.
    runtime::flush_stdout();
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

ThreadId spawn_program_thread(std::string_view function, std::function<std::int64_t()> body,
                              std::size_t stack_size,
                              const std::function<std::string(std::string message)>& display) {
    ThreadHandle handle = ThreadHandle::start(std::move(body), stack_size);
    if (!handle.started()) report_thread_error(function, display("Cannot start thread: " + handle.start_error()));
    return thread_register(std::move(handle));
}

}  // namespace orlith::concurrency
