/*
 * Starts child processes with posix_spawnp, optionally wiring pipes to the child's standard input,
 * output and error. run_process checks the arguments, then builds file actions (pipes, /dev/null,
 * working folder) and spawn attributes. It starts the child while holding interrupts and the
 * environment lock, and closes its own copies of the child's pipe ends. exchange then feeds input
 * and drains output in a single poll loop, and wait_for collects the exit status. PipeSignalGuard
 * blocks SIGPIPE only while input is being fed. program_on_path walks PATH for an executable
 * regular file, and shell_command builds a /bin/sh -c vector.
 */
#include <fcntl.h>
#include <pthread.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/env.h"
#include "platform/output_file.h"
#include "platform/spawn.h"
#include "platform/thread.h"

// The process environment, passed to the child as it stands when posix_spawnp runs.
extern char** environ;

namespace orlith::platform {

namespace {

// -1 marks an end that is closed or was never opened; close_fd and poll both rely on that.
struct Pipe {
    int read = -1;
    int write = -1;
};

// Resetting to -1 makes repeated closes harmless and makes poll skip the entry, since poll ignores
// negative descriptors.
void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool open_pipe(Pipe& p) {
    int fds[2];
    // O_CLOEXEC keeps these ends out of any child started concurrently by another thread. The
    // child's own copies come from dup2 in the file actions, and dup2 clears the flag on the new
    // descriptor.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    p.read = fds[0];
    p.write = fds[1];
    return true;
}

// Feeds `input` to the child's standard input and reads both output pipes
// to their end, without letting any of the three fill up and stall the
// child. A child that closes its input early just loses the rest.
// Standard output past `limit` bytes closes its pipe and sets `overflow`.
void exchange(Pipe& in, std::string_view input, Pipe& out, Pipe& err, SpawnResult& result, std::size_t limit) {
    char buf[65536];
    // Empty input is closed at once, so the child sees end of file immediately.
    if (in.write >= 0 && input.empty()) close_fd(in.write);
    // Non-blocking, so a write never waits on a full pipe while the output pipes need draining; a
    // short write leaves the rest for the next POLLOUT.
    if (in.write >= 0) ::fcntl(in.write, F_SETFL, ::fcntl(in.write, F_GETFL) | O_NONBLOCK);
    while (in.write >= 0 || out.read >= 0 || err.read >= 0) {
        // Closed entries carry -1, which poll ignores; the loop ends once all three are -1.
        pollfd fds[3] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}, {in.write, POLLOUT, 0}};
        // EINTR retries the poll; any other failure leaves the loop, and the ends still open are
        // closed below.
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            Pipe& p = i == 0 ? out : err;
            const ssize_t n = ::read(p.read, buf, sizeof buf);
            // Written as n > limit - size so the sum cannot overflow; out never exceeds limit, so
            // the subtraction cannot wrap. With a limit of 100 and 90 bytes kept, a 20-byte read
            // closes the pipe, drops those 20 bytes and leaves out at 90.
            if (n > 0 && i == 0 && static_cast<std::size_t>(n) > limit - result.out.size()) {
                result.output_overflow = true;
                close_fd(p.read);
            } else if (n > 0) {
                (i == 0 ? result.out : result.err).append(buf, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // End of file (0) or a real error closes the pipe. POLLHUP from a child that
                // exited also arrives here, as a read of 0, while EINTR leaves the pipe open for
                // the next poll.
                close_fd(p.read);
            }
        }
        if (fds[2].fd >= 0 && fds[2].revents != 0) {
            // Writes as much of the remaining input as the pipe takes right now.
            const ssize_t n = ::write(in.write, input.data(), input.size());
            if (n > 0) {
                input.remove_prefix(static_cast<std::size_t>(n));
                if (input.empty()) close_fd(in.write);
            } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
                // EPIPE from a child that closed its input lands here, since SIGPIPE is blocked:
                // feeding stops and the unsent rest is dropped.
                close_fd(in.write);
            }
        }
    }
    // Also covers the exit taken after a failed poll.
    close_fd(in.write);
    close_fd(out.read);
    close_fd(err.read);
}

// Keeps a write to a pipe whose reader has gone from raising SIGPIPE in this
// thread: the signal is blocked while feeding and a pending one consumed.
class PipeSignalGuard {
public:
    // Records whether SIGPIPE was already pending before blocking it, so that the destructor
    // consumes only a signal raised while feeding.
    PipeSignalGuard() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        was_pending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~PipeSignalGuard() {
        sigset_t pending;
        sigpending(&pending);
        if (!was_pending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec zero{0, 0};
            // A zero wait makes sigtimedwait take the pending SIGPIPE without blocking; it is
            // retried when interrupted.
            while (sigtimedwait(&pipe_, nullptr, &zero) < 0 && errno == EINTR) {
            }
        }
        // The old mask is restored only after the signal has been consumed, so it is never
        // delivered to this thread.
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    PipeSignalGuard(const PipeSignalGuard&) = delete;
    PipeSignalGuard& operator=(const PipeSignalGuard&) = delete;

private:
    sigset_t pipe_, old_;
    bool was_pending_ = false;
};

// A child killed by SIGKILL (9) gives 137. A status that is neither an exit nor a signal, or a
// failed waitpid, gives -1.
int wait_for(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Spawn attributes: the child gets default SIGPIPE handling (we ignore it
// for ourselves, and ignored signals would survive exec) and no blocked signals.
struct SpawnAttr {
    posix_spawnattr_t attr;
    // A process group of 0 makes the child's group id equal to its own pid.
    explicit SpawnAttr(bool own_group) {
        posix_spawnattr_init(&attr);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attr, &none);
        short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
        if (own_group) {
            posix_spawnattr_setpgroup(&attr, 0);
            flags |= POSIX_SPAWN_SETPGROUP;
        }
        posix_spawnattr_setflags(&attr, flags);
    }
    ~SpawnAttr() { posix_spawnattr_destroy(&attr); }
    SpawnAttr(const SpawnAttr&) = delete;
    SpawnAttr& operator=(const SpawnAttr&) = delete;
};

struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
};

}  // namespace

Result<SpawnResult> run_process(const std::vector<std::string>& argv, const SpawnOptions& options) {
    if (argv.empty()) return err("no program given");
    for (const std::string& arg : argv) {
        if (arg.find('\0') != std::string::npos) return err("argument contains a NUL character");
    }
    // A NUL would cut the folder name short at c_str().
    if (options.working_dir.find('\0') != std::string::npos) return err("folder name contains a NUL character");
    // posix_spawnp wants char* const[]; copying argv gives writable strings that live until the
    // call returns.
    std::vector<std::string> args(argv);
    std::vector<char*> cargs;
    cargs.reserve(args.size() + 1);
    for (std::string& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);

    FileActions fa;
    Pipe in, out, errp;
    // Safe at any point, since close_fd skips ends that are already -1.
    auto close_all = [&] {
        close_fd(in.read), close_fd(in.write), close_fd(out.read), close_fd(out.write);
        close_fd(errp.read), close_fd(errp.write);
    };
    if (options.capture_output) {
        if (!open_pipe(out) || !open_pipe(errp)) {
            // errno is saved before close_all, whose close calls may change it.
            const int e = errno;
            close_all();
            return err(std::string(std::strerror(e)));
        }
        // The child receives the write ends as descriptors 1 and 2; the parent keeps the read
        // ends.
        posix_spawn_file_actions_adddup2(&fa.actions, out.write, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&fa.actions, errp.write, STDERR_FILENO);
    }
    if (options.stdin_mode == StdinMode::bytes) {
        if (!open_pipe(in)) {
            const int e = errno;
            close_all();
            return err(std::string(std::strerror(e)));
        }
        posix_spawn_file_actions_adddup2(&fa.actions, in.read, STDIN_FILENO);
    } else if (options.stdin_mode == StdinMode::null_device) {
        // Opened by the spawn in the child, so the parent never holds a descriptor for it.
        posix_spawn_file_actions_addopen(&fa.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    if (!options.working_dir.empty()) {
        // The folder change applies to the child only; our own working folder is left alone.
        posix_spawn_file_actions_addchdir_np(&fa.actions, options.working_dir.c_str());
    }
    SpawnAttr attr(options.own_process_group);
    pid_t pid = -1;
    int rc;
    // Declared at function scope, so forwarding lasts until run_process returns, covering the
    // drain and the wait.
    std::optional<ForwardInterrupt> forward;
    {
        // An interruption waits until the child is known to the handler, so
        // none can come between its start and the handler hearing of it.
        const InterruptsHeld held;
        {
            // Held while posix_spawnp reads environ, so the environment cannot change underneath
            // the copy.
            auto lock = lock_environment();
            rc = ::posix_spawnp(&pid, cargs[0], &fa.actions, &attr.attr, cargs.data(), environ);
        }
        if (rc == 0) forward.emplace(pid, options.own_process_group);
    }
    // Without closing our copies of the child's ends, the output pipes would never reach end of
    // file, because our own write ends would stay open.
    close_fd(in.read);
    close_fd(out.write);
    close_fd(errp.write);
    if (rc != 0) {
        close_all();
        // posix_spawnp returns the error number rather than setting errno.
        return err(std::string(std::strerror(rc)));
    }
    SpawnResult result;
    {
        std::optional<PipeSignalGuard> guard;
        // SIGPIPE is blocked only when there is input left to feed.
        if (in.write >= 0) guard.emplace();
        exchange(in, options.stdin_bytes, out, errp, result, options.max_output);
    }
    // The pipes are drained before waiting, so a child blocked on a full pipe cannot deadlock the
    // wait.
    result.exit_code = wait_for(pid);
    return result;
}

bool program_on_path(std::string_view name) {
    const std::optional<std::string> path = get_env("PATH");
    if (!path) return false;
    std::string_view rest = *path;
    while (true) {
        const std::size_t colon = rest.find(':');
        // An empty entry names the working folder.
        std::string folder(rest.substr(0, colon));
        if (folder.empty()) folder = ".";
        const std::string candidate = folder + "/" + std::string(name);
        struct stat info {};
        // Only an executable regular file counts; a directory with the program's name does not.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

std::vector<std::string> shell_command(std::string_view command_line) {
    return {"/bin/sh", "-c", std::string(command_line)};
}

}  // namespace orlith::platform
