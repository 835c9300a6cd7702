// How a spawned thread reports the failure that ended it, or that kept it
// from starting: one line on standard error, after which the thread's result
// is -1. Both engines use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "concurrency/threads.h"

namespace orlith::concurrency {

// "Thread error in '{function}': {error}\n", the error in its display form.
std::string thread_error_line(std::string_view function, std::string_view error_display);

// Writes that line to standard error in one piece, so lines of several
// threads never interleave; a failed write is ignored. Nothing is
// allocated: a thread that failed for want of memory is reported while
// other threads may still hold it all. The second form takes the error's
// display in parts (an engine's prefix and the message).
void report_thread_error(std::string_view function, std::string_view error_display) noexcept;
void report_thread_error(std::string_view function, std::span<const std::string_view> error_parts) noexcept;

// Starts `body`, which runs the program's function `function`, on a thread
// with `stack_size` bytes of stack and registers it; gives the id. A thread
// the system cannot start is reported as a failed thread is, with the
// message "Cannot start thread: {the system's reason}" in the engine's
// display form (`display`), and its join gives -1.
ThreadId spawn_program_thread(std::string_view function, std::function<std::int64_t()> body,
                              std::size_t stack_size,
                              const std::function<std::string(std::string message)>& display);

}  // namespace orlith::concurrency
