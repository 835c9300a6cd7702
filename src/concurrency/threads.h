// THREADS: the process-wide registry of started threads, keyed by thread id.
// The engines give each thread a body that runs one function of the program
// on an engine instance of its own and yields that thread's integer result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/thread.h"

namespace orlith::concurrency {

using ThreadId = std::uint64_t;

// The join handle of a thread whose body yields a 64-bit signed integer.
class ThreadHandle {
public:
    // Starts `body` on a new thread with `stack_size` bytes of stack.
    // Never fails: when no thread can be started the handle holds none, its
    // start_error() says why, and joining it gives -1.
    static ThreadHandle start(std::function<std::int64_t()> body,
                              std::size_t stack_size = platform::kProgramThreadStackSize);

    bool started() const { return start_error_.empty(); }
    const std::string& start_error() const { return start_error_; }

    // Waits for the thread and gives its result; -1 when the body ended by an
    // exception or the thread never started.
    std::int64_t join();

private:
    platform::NativeThread thread_;
    std::shared_ptr<std::int64_t> result_;  // written by the thread, read after the join
    std::string start_error_;
};

// Stores the handle of a started thread under a new id (ids count from 1).
ThreadId thread_register(ThreadHandle handle);

// Starts `body` (ThreadHandle::start) and registers it; gives the id.
ThreadId thread_spawn(std::function<std::int64_t()> body,
                      std::size_t stack_size = platform::kProgramThreadStackSize);

// Removes the id's entry, then waits for the thread with no lock held.
// Gives its result, -1 when it ended abnormally, and 0 for an id that is
// not registered (never issued, or already joined).
std::int64_t thread_join(ThreadId id);

}  // namespace orlith::concurrency
