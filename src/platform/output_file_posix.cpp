#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/output_file.h"

namespace orlith::platform {

namespace fs = std::filesystem;

namespace {

// Whether `target`, or a link on the way to what it names, is one of this
// process's own open descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N):
// a file the caller already opened for us, such as standard output sent to
// a file, which is written through like a pipe, never replaced (replacing
// would put a regular file in place of /dev/stdout).
bool names_own_descriptor(fs::path path) {
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (int hops = 0; hops < 16; ++hops) {
        const std::string text = path.lexically_normal().string();
        if (text.starts_with("/dev/fd/") || text.starts_with("/proc/self/fd/") || text.starts_with(own)) return true;
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) return false;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) return false;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return false;
}

}  // namespace

bool writes_through(const fs::path& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) return false;  // nothing there, or a dangling link
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return true;
    return S_ISREG(info.st_mode) && names_own_descriptor(fs::absolute(target));
}

bool is_standard_output(const fs::path& target) {
    struct stat named {};
    struct stat out {};
    if (::stat(target.c_str(), &named) != 0 || ::fstat(STDOUT_FILENO, &out) != 0) return false;
    return named.st_dev == out.st_dev && named.st_ino == out.st_ino;
}

namespace detail {

Result<void> write_through(const fs::path& target, std::string_view bytes) {
    int fd;
    do {
        fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return err(std::string(std::strerror(errno)));
    int failure = 0;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            failure = errno;
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
    if (failure != 0) return err(std::string(std::strerror(failure)));
    return Ok{};
}

}  // namespace detail

namespace {

// One registered path or child. Slots are never freed, only reused, so the
// signal handler can walk the list at any moment: it reads a slot only while
// its state says the contents are complete.
enum State : int { kFree, kFilling, kActive };
enum Kind : int { kFile, kTree, kEmptyFolder, kChild, kGroup };

struct Slot {
    std::atomic<int> state{kFilling};
    int kind = kFile;
    pid_t child = 0;  // kChild: the process; kGroup: the group's leader and id
    char path[PATH_MAX] = {};
    Slot* next = nullptr;
};

std::atomic<Slot*> g_slots{nullptr};

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[std::size(kSignals)];

// Removes a tree with calls that are safe in a signal handler (no memory
// allocation): entries are read with getdents64 into a buffer on the stack.
// Deeper than a few dozen levels it stops; what is left stays.
struct LinuxDirent {
    unsigned long long d_ino;
    long long d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

void remove_tree_at(int parent, const char* name, int depth) {
    if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT) return;
    if (errno != EISDIR && errno != EPERM) return;
    if (depth > 48) return;
    const int dir = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return;
    alignas(8) char buffer[2048];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
        if (n <= 0) break;
        for (long at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const LinuxDirent*>(buffer + at);
            at += entry->d_reclen;
            const char* child = entry->d_name;
            if (std::strcmp(child, ".") == 0 || std::strcmp(child, "..") == 0) continue;
            remove_tree_at(dir, child, depth + 1);
        }
    }
    ::close(dir);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

void pause_briefly() {
    struct timespec pause {0, 10 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
}

// Waits until the child ends after the signal was passed on (it is reaped
// here unless its waiter already did); after two seconds it is killed, so
// that it writes nothing after we are gone.
void await_child(pid_t child) {
    for (int i = 0; i <= 300; ++i) {
        const pid_t done = ::waitpid(child, nullptr, WNOHANG);
        if (done != 0) return;  // ended (reaped here), or already reaped by its waiter
        if (i == 200) ::kill(child, SIGKILL);
        pause_briefly();
    }
}

// Reads a decimal number at `at`, moving past it; -1 when there is none.
long read_number(const char*& at, const char* end) {
    long value = -1;
    for (; at < end && *at >= '0' && *at <= '9'; ++at) value = (value < 0 ? 0 : value * 10) + (*at - '0');
    return value;
}

// What /proc tells of one process.
struct ProcessFacts {
    pid_t pid = 0;
    pid_t parent = 0;
    pid_t group = 0;
    bool running = false;  // neither ended nor a zombie
};

// Reads /proc/`name`/stat through the open /proc folder `proc`, with calls
// that are safe in a signal handler; false when `name` is no process.
bool read_process(int proc, const char* name, ProcessFacts& facts) {
    char stat_path[64];
    std::size_t length = 0;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9' || length >= 40) return false;
        stat_path[length++] = *c;
    }
    if (length == 0) return false;
    std::memcpy(stat_path + length, "/stat", 6);
    const int fd = ::openat(proc, stat_path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char stat[512];
    const ssize_t got = ::read(fd, stat, sizeof stat);
    ::close(fd);
    if (got <= 0) return false;
    // "pid (name) state ppid pgrp ...": the name may hold anything, so the
    // fields are read after its last ")".
    const char* end = stat + got;
    const char* after = end;
    for (const char* c = stat; c < end; ++c) {
        if (*c == ')') after = c;
    }
    if (end - after < 4) return false;
    const char* field = stat;
    facts.pid = static_cast<pid_t>(read_number(field, end));
    field = after + 2;
    const char state = *field;
    field += 2;
    const long parent = read_number(field, end);
    if (parent < 0 || field >= end) return false;
    ++field;
    const long group = read_number(field, end);
    if (group < 0) return false;
    facts.parent = static_cast<pid_t>(parent);
    facts.group = static_cast<pid_t>(group);
    facts.running = state != 'Z' && state != 'X';
    return true;
}

// Calls `visit` with every process /proc lists until it returns true;
// false when /proc cannot be read.
template <class Visit>
bool each_process(Visit visit) {
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return false;
    alignas(8) char buffer[4096];
    bool done = false;
    while (!done) {
        const long n = ::syscall(SYS_getdents64, proc, buffer, sizeof buffer);
        if (n <= 0) break;
        for (long at = 0; at < n && !done;) {
            const auto* entry = reinterpret_cast<const LinuxDirent*>(buffer + at);
            at += entry->d_reclen;
            ProcessFacts facts;
            if (read_process(proc, entry->d_name, facts)) done = visit(facts);
        }
    }
    ::close(proc);
    return true;
}

// Whether a process of the group `group` still runs: one that has ended but
// was not reaped yet (a zombie, as an orphan stays where nothing reaps it)
// writes nothing more and does not count. Without /proc any member counts.
bool group_has_running_process(pid_t group) {
    bool running = false;
    const bool listed = each_process([&](const ProcessFacts& p) {
        running = p.group == group && p.running;
        return running;
    });
    if (!listed) return ::kill(-group, 0) == 0 || errno != ESRCH;
    return running;
}

// Waits until no process of the group `leader` leads runs (the leader is
// reaped here unless its waiter already did); after two seconds the group
// is killed, so none of its processes writes after we are gone.
void await_group(pid_t leader) {
    for (int i = 0;; ++i) {
        ::waitpid(leader, nullptr, WNOHANG);
        if (!group_has_running_process(leader)) return;
        if (i == 200) ::kill(-leader, SIGKILL);
        if (i == 300) return;
        pause_briefly();
    }
}

// The processes a child started (git's index-pack and upload-pack, which
// may still write into the clone after git itself ended): they are not ours
// to wait for, and once the child ends nothing ties them to it any more, so
// they are found while it still runs. Static storage: the handler allocates
// nothing.
constexpr int kMaxDescendants = 64;
pid_t g_descendants[kMaxDescendants];

// Fills g_descendants with the processes below `children` (the first
// `count` entries are the children themselves); returns the total.
int find_descendants(int count) {
    for (int pass = 0; pass < 16; ++pass) {
        const int before = count;
        each_process([&](const ProcessFacts& p) {
            if (!p.running) return false;
            bool below = false;
            for (int i = 0; i < count && !below; ++i) below = g_descendants[i] == p.parent;
            for (int i = 0; i < count && below; ++i) below = g_descendants[i] != p.pid;
            if (below) g_descendants[count++] = p.pid;
            return count == kMaxDescendants;
        });
        if (count == before || count == kMaxDescendants) break;
    }
    return count;
}

// Whether the process `pid` (not our child) still runs.
bool process_runs(pid_t pid) {
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return ::kill(pid, 0) == 0;
    char name[24];
    std::size_t length = 0;
    for (pid_t rest = pid; rest > 0; rest /= 10) ++length;
    name[length] = '\0';
    for (pid_t rest = pid, at = static_cast<pid_t>(length); rest > 0; rest /= 10)
        name[--at] = static_cast<char>('0' + rest % 10);
    ProcessFacts facts;
    const bool runs = read_process(proc, name, facts) && facts.running;
    ::close(proc);
    return runs;
}

// Waits until the descendants end, killing those left after two seconds.
void await_descendants(const pid_t* pids, int count) {
    for (int i = 0; i <= 300; ++i) {
        bool any = false;
        for (int k = 0; k < count; ++k) {
            if (!process_runs(pids[k])) continue;
            any = true;
            if (i == 200) ::kill(pids[k], SIGKILL);
        }
        if (!any) return;
        pause_briefly();
    }
}

extern "C" void remove_on_interrupt(int signal_number) {
    const int saved_errno = errno;
    // The processes our children started are found while the children
    // still run; then every one hears of it, and each is awaited.
    int children = 0;
    for (Slot* s = g_slots.load(); s != nullptr && children < kMaxDescendants; s = s->next) {
        if (s->state.load() == kActive && s->kind == kChild) g_descendants[children++] = s->child;
    }
    const int found = find_descendants(children);
    for (Slot* s = g_slots.load(); s != nullptr; s = s->next) {
        if (s->state.load() != kActive) continue;
        if (s->kind == kChild) ::kill(s->child, signal_number);
        if (s->kind == kGroup) ::kill(-s->child, signal_number);
    }
    for (int i = children; i < found; ++i) ::kill(g_descendants[i], signal_number);
    for (Slot* s = g_slots.load(); s != nullptr; s = s->next) {
        if (s->state.load() != kActive) continue;
        if (s->kind == kChild) await_child(s->child);
        if (s->kind == kGroup) await_group(s->child);
    }
    await_descendants(g_descendants + children, found - children);
    for (Slot* s = g_slots.load(); s != nullptr; s = s->next) {
        if (s->state.load() != kActive) continue;
        if (s->kind == kFile) ::unlink(s->path);
        if (s->kind == kTree) remove_tree_at(AT_FDCWD, s->path, 0);
    }
    // Folders made for others, innermost first whatever the order they came in.
    for (bool removed = true; removed;) {
        removed = false;
        for (Slot* s = g_slots.load(); s != nullptr; s = s->next) {
            if (s->state.load() == kActive && s->kind == kEmptyFolder && ::rmdir(s->path) == 0) removed = true;
        }
    }
    // Then the signal does what it did before.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] == signal_number) ::sigaction(signal_number, &g_previous[i], nullptr);
    }
    errno = saved_errno;
    ::raise(signal_number);
}

void install_handler() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            struct sigaction current {};
            ::sigaction(kSignals[i], nullptr, &current);
            // A signal the process was told to ignore (nohup) stays ignored.
            if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
            struct sigaction action {};
            action.sa_handler = remove_on_interrupt;
            ::sigemptyset(&action.sa_mask);
            for (int other : kSignals) ::sigaddset(&action.sa_mask, other);
            ::sigaction(kSignals[i], &action, &g_previous[i]);
        }
    });
}

Slot* claim_slot() {
    for (Slot* s = g_slots.load(); s != nullptr; s = s->next) {
        int expected = kFree;
        if (s->state.compare_exchange_strong(expected, kFilling)) return s;
    }
    auto* s = new Slot;  // never freed: the handler may be reading the list
    s->next = g_slots.load();
    while (!g_slots.compare_exchange_weak(s->next, s)) {
    }
    return s;
}

void release(void* slot) {
    if (slot != nullptr) static_cast<Slot*>(slot)->state.store(kFree);
}

}  // namespace

RemoveOnInterrupt::RemoveOnInterrupt(const fs::path& path, What what) {
    // Absolute, so a change of working folder cannot point it elsewhere.
    std::error_code ec;
    const std::string text = fs::absolute(path, ec).native();
    if (ec || text.size() >= PATH_MAX) return;
    install_handler();
    Slot* s = claim_slot();
    std::memcpy(s->path, text.c_str(), text.size() + 1);
    s->kind = what == What::file ? kFile : what == What::tree ? kTree : kEmptyFolder;
    s->state.store(kActive);
    slot_ = s;
}

RemoveOnInterrupt::~RemoveOnInterrupt() { release(slot_); }

ForwardInterrupt::ForwardInterrupt(std::int64_t id, bool group) {
    install_handler();
    Slot* s = claim_slot();
    s->kind = group ? kGroup : kChild;
    s->child = static_cast<pid_t>(id);
    s->state.store(kActive);
    slot_ = s;
}

ForwardInterrupt::~ForwardInterrupt() { release(slot_); }

HoldInterrupts::HoldInterrupts() {
    static_assert(sizeof(sigset_t) <= sizeof(saved_), "the saved mask must fit");
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : kSignals) sigaddset(&held, signal_number);
    pthread_sigmask(SIG_BLOCK, &held, reinterpret_cast<sigset_t*>(saved_));
}

// A signal that arrived meanwhile is delivered as the old mask comes back.
HoldInterrupts::~HoldInterrupts() { pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(saved_), nullptr); }

}  // namespace orlith::platform
