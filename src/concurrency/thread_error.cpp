#include "concurrency/thread_error.h"

#include <cstdio>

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

}  // namespace orlith::concurrency
