#include "concurrency/threads.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace orlith::concurrency {
namespace {

std::atomic<ThreadId> NEXT_THREAD_ID{1};

struct ThreadRegistry {
    std::mutex mutex;
    std::unordered_map<ThreadId, ThreadHandle> threads;
};

// Deliberately never destroyed: threads that were never joined may still run
// when main returns, and handles of running threads must not be torn down.
ThreadRegistry& THREADS() {
    static ThreadRegistry* const registry = std::make_unique<ThreadRegistry>().release();
    return *registry;
}

}  // namespace

ThreadHandle ThreadHandle::start(std::function<std::int64_t()> body, std::size_t stack_size) {
    ThreadHandle handle;
    // Stays -1 unless the body returns: an exception unwinds past the store
    // and ends only that thread (the platform entry swallows it).
    handle.result_ = std::make_shared<std::int64_t>(-1);
    auto run = [body = std::move(body), result = handle.result_] { *result = body(); };
    auto thread = platform::start_thread(std::move(run), stack_size);
    if (thread.ok()) {
        handle.thread_ = std::move(thread).value();
    } else {
        handle.start_error_ = std::move(thread).error();
    }
    return handle;
}

std::int64_t ThreadHandle::join() {
    thread_.join();
    return result_ ? *result_ : -1;
}

ThreadId thread_register(ThreadHandle handle) {
    const ThreadId id = NEXT_THREAD_ID.fetch_add(1);
    ThreadRegistry& registry = THREADS();
    std::lock_guard lock(registry.mutex);
    registry.threads.emplace(id, std::move(handle));
    return id;
}

ThreadId thread_spawn(std::function<std::int64_t()> body, std::size_t stack_size) {
    return thread_register(ThreadHandle::start(std::move(body), stack_size));
}

std::int64_t thread_join(ThreadId id) {
    ThreadRegistry& registry = THREADS();
    std::unordered_map<ThreadId, ThreadHandle>::node_type entry;
    {
        std::lock_guard lock(registry.mutex);
        entry = registry.threads.extract(id);
    }
    if (entry.empty()) return 0;
    return entry.mapped().join();
}

}  // namespace orlith::concurrency
