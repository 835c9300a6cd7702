#include <cxxabi.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "platform/thread.h"

namespace orlith::platform {
namespace {

void* thread_entry(void* arg) {
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(arg));
    try {
        (*body)();
    } catch (abi::__forced_unwind&) {
        throw;  // thread cancellation must finish unwinding
    } catch (...) {
        // Nothing may leave a thread's entry; the body reports its own faults.
    }
    return nullptr;
}

std::size_t round_to_pages(std::size_t size) {
    const long page = sysconf(_SC_PAGESIZE);
    const std::size_t p = page > 0 ? static_cast<std::size_t>(page) : 4096;
    return (size + p - 1) / p * p;
}

// glibc gives threads allocation pools of their own, up to eight per
// processor, and each pool reserves 64 MiB of address space. Under a limit
// on the address space (a container's, ulimit -v) a few dozen threads' pools
// would take all of it, and no further thread could get a stack. There the
// pools are capped to reserve a sixteenth of the limit at most (one pool,
// the main one, under a limit of 1 GiB); without a limit nothing changes.
void fit_allocator_to_address_limit() {
#if defined(__GLIBC__)
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
    constexpr rlim_t kPoolReserve = rlim_t{64} << 20;
    const rlim_t pools = std::clamp<rlim_t>(limit.rlim_cur / 16 / kPoolReserve, 1, INT_MAX);
    mallopt(M_ARENA_MAX, static_cast<int>(pools));
#endif
}

}  // namespace

void NativeThread::join_handle(std::uintptr_t handle) {
    pthread_join(std::bit_cast<pthread_t>(handle), nullptr);
}

void NativeThread::detach_handle(std::uintptr_t handle) { pthread_detach(std::bit_cast<pthread_t>(handle)); }

Result<NativeThread> start_thread(std::function<void()> body, std::size_t stack_size) {
    // Before the first thread allocates: a cap set later misses the pools
    // already made.
    [[maybe_unused]] static const bool fitted = (fit_allocator_to_address_limit(), true);
    pthread_attr_t attr;
    int rc = pthread_attr_init(&attr);
    if (rc != 0) return err(std::string(std::strerror(rc)));
    if (stack_size < static_cast<std::size_t>(PTHREAD_STACK_MIN)) stack_size = PTHREAD_STACK_MIN;
    rc = pthread_attr_setstacksize(&attr, round_to_pages(stack_size));
    if (rc != 0) {
        pthread_attr_destroy(&attr);
        return err(std::string(std::strerror(rc)));
    }
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    pthread_t id;
    rc = pthread_create(&id, &attr, thread_entry, owned.get());
    pthread_attr_destroy(&attr);
    if (rc != 0) return err(std::string(std::strerror(rc)));
    owned.release();  // the new thread owns the body now
    return NativeThread(std::bit_cast<std::uintptr_t>(id));
}

namespace {
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};
}  // namespace

InterruptsHeld::InterruptsHeld() {
    sigset_t interrupts;
    sigset_t before;
    sigemptyset(&interrupts);
    for (int signal_number : kInterrupts) sigaddset(&interrupts, signal_number);
    if (pthread_sigmask(SIG_BLOCK, &interrupts, &before) != 0) return;
    for (unsigned i = 0; i < std::size(kInterrupts); ++i) {
        if (sigismember(&before, kInterrupts[i]) == 0) held_ |= 1u << i;
    }
}

InterruptsHeld::~InterruptsHeld() {
    sigset_t released;
    sigemptyset(&released);
    for (unsigned i = 0; i < std::size(kInterrupts); ++i) {
        if (held_ & (1u << i)) sigaddset(&released, kInterrupts[i]);
    }
    pthread_sigmask(SIG_UNBLOCK, &released, nullptr);
}

std::optional<std::uintptr_t> current_stack_limit() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return std::nullopt;
    void* low = nullptr;
    std::size_t size = 0;
    const int rc = pthread_attr_getstack(&attr, &low, &size);
    pthread_attr_destroy(&attr);
    if (rc != 0 || low == nullptr) return std::nullopt;
    return reinterpret_cast<std::uintptr_t>(low);
}

}  // namespace orlith::platform
