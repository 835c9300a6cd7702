// How a spawned thread reports the failure that ended it: one line on
// standard error, after which the thread's result is -1. Both engines use it.
#pragma once

#include <string>
#include <string_view>

namespace orlith::concurrency {

// "Thread error in '{function}': {error}\n", the error in its display form.
std::string thread_error_line(std::string_view function, std::string_view error_display);

// Writes that line to standard error in one piece, so lines of several
// threads never interleave; a failed write is ignored.
void report_thread_error(std::string_view function, std::string_view error_display);

}  // namespace orlith::concurrency
