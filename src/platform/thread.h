// Operating-system threads with an explicit stack size. The engines recurse
// once per call of the running program, so their threads need far more stack
// than the system default; std::thread cannot ask for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

#include "common/result.h"
#include "common/sanitizers.h"

namespace orlith::platform {

// Stack reserved for the thread that runs a whole program or command
// (address space only: pages are committed as the stack grows).
inline constexpr std::size_t kProgramThreadStackSize = std::size_t{64} << 20;

// How many times the stack that the same work takes grows in an instrumented
// build, whose frames carry the sanitizer's own data. Stack sizes measured on
// a plain build are multiplied by it.
#if defined(ORLITH_ADDRESS_SANITIZER) || defined(ORLITH_THREAD_SANITIZER)
inline constexpr std::size_t kStackScale = 4;
#else
inline constexpr std::size_t kStackScale = 1;
#endif

// A started thread. Unlike std::thread, destroying or overwriting one that was
// never joined detaches it instead of ending the process, so a handle may sit
// anywhere, including in a registry that outlives main.
class NativeThread {
public:
    NativeThread() = default;
    // Takes over the operating system's handle of a started thread.
    explicit NativeThread(std::uintptr_t handle) : handle_(handle) {}
    NativeThread(NativeThread&& other) noexcept;
    NativeThread& operator=(NativeThread&& other) noexcept;
    ~NativeThread();

    bool joinable() const { return handle_.has_value(); }

    // Waits for the thread to end; afterwards the handle is empty.
    // Does nothing on an empty handle.
    void join();

private:
    void detach();
    // The operating-system halves, one per platform file.
    static void join_handle(std::uintptr_t handle);
    static void detach_handle(std::uintptr_t handle);

    std::optional<std::uintptr_t> handle_;
};

// Starts `body` on a new thread with at least `stack_size` bytes of stack.
// An exception escaping `body` is swallowed there (it ends only that thread).
// The error is the operating system's reason when no thread could be started.
// Under an address-space limit (POSIX: RLIMIT_AS), the first call also has
// the threads share the allocator's pools: each pool reserves tens of MiB, so
// a pool per thread would leave no room for the threads' stacks.
Result<NativeThread> start_thread(std::function<void()> body,
                                  std::size_t stack_size = kProgramThreadStackSize);

// While it lives, the calling thread takes no interruption (POSIX: SIGINT,
// SIGTERM and SIGHUP are blocked in it): one sent to the process goes to
// another thread, one sent to this thread waits until it ends. Threads
// started meanwhile inherit the block. Windows handles console events on a
// thread of their own: there it does nothing.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    unsigned held_ = 0;  // the signals this one blocked (not blocked before)
};

// Runs `body` on a new thread with `stack_size` bytes of stack while the
// calling thread waits, and gives its result; an exception it throws is
// thrown again here. Nothing when no thread can be started. While the
// calling thread waits, an interruption goes to the new thread, so that the
// thread doing the work is the one that stops for it: it neither goes on
// creating files nor reports a child the interruption ended as failed.
template <class F>
auto on_new_stack(std::size_t stack_size, F&& body) -> std::optional<decltype(body())> {
    std::optional<decltype(body())> result;
    std::exception_ptr failure;
    Result<NativeThread> thread = start_thread(
        [&] {
            try {
                result.emplace(body());
            } catch (...) {
                failure = std::current_exception();
            }
        },
        stack_size);
    if (!thread) return std::nullopt;
    {
        const InterruptsHeld held;
        thread.value().join();
    }
    if (failure) std::rethrow_exception(failure);
    return result;
}

// Runs `body` on a new thread with a program-sized stack (on_new_stack);
// when no thread can be started, on the calling thread. The commands run
// this way: the tree walks over a program (checking, compiling, formatting)
// recurse once per level of an expression, and a long operator chain is
// thousands of levels deep.
template <class F>
auto on_program_stack(F&& body) -> decltype(body()) {
    std::optional<decltype(body())> result = on_new_stack(kProgramThreadStackSize, body);
    if (!result) return body();
    return std::move(*result);
}

// The lowest address the calling thread's stack may grow down to, or nullopt
// when the system cannot say. Engines that recurse once per call of the
// running program compare their own stack position with it, so a runaway
// recursion ends with an error before the stack runs out.
std::optional<std::uintptr_t> current_stack_limit();

}  // namespace orlith::platform
