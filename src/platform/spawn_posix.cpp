#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/env.h"
#include "platform/spawn.h"

extern char** environ;

namespace orlith::platform {

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
};

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool open_pipe(Pipe& p) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    p.read = fds[0];
    p.write = fds[1];
    return true;
}

// Reads both pipes to their end without letting either fill up and stall the child.
void drain(Pipe& out, Pipe& err, std::string& out_text, std::string& err_text) {
    char buf[65536];
    while (out.read >= 0 || err.read >= 0) {
        pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            Pipe& p = i == 0 ? out : err;
            const ssize_t n = ::read(p.read, buf, sizeof buf);
            if (n > 0) {
                (i == 0 ? out_text : err_text).append(buf, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close_fd(p.read);
            }
        }
    }
    close_fd(out.read);
    close_fd(err.read);
}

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
    SpawnAttr() {
        posix_spawnattr_init(&attr);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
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
    if (options.working_dir.find('\0') != std::string::npos) return err("folder name contains a NUL character");
    std::vector<std::string> args(argv);
    std::vector<char*> cargs;
    cargs.reserve(args.size() + 1);
    for (std::string& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);

    FileActions fa;
    Pipe out, errp;
    if (options.capture_output) {
        if (!open_pipe(out) || !open_pipe(errp)) {
            const int e = errno;
            close_fd(out.read), close_fd(out.write), close_fd(errp.read), close_fd(errp.write);
            return err(std::string(std::strerror(e)));
        }
        posix_spawn_file_actions_adddup2(&fa.actions, out.write, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&fa.actions, errp.write, STDERR_FILENO);
    }
    if (!options.working_dir.empty()) {
        posix_spawn_file_actions_addchdir_np(&fa.actions, options.working_dir.c_str());
    }
    SpawnAttr attr;
    pid_t pid = -1;
    int rc;
    {
        auto lock = lock_environment();
        rc = ::posix_spawnp(&pid, cargs[0], &fa.actions, &attr.attr, cargs.data(), environ);
    }
    close_fd(out.write);
    close_fd(errp.write);
    if (rc != 0) {
        close_fd(out.read);
        close_fd(errp.read);
        return err(std::string(std::strerror(rc)));
    }
    SpawnResult result;
    if (options.capture_output) drain(out, errp, result.out, result.err);
    result.exit_code = wait_for(pid);
    return result;
}

std::vector<std::string> shell_command(std::string_view command_line) {
    return {"/bin/sh", "-c", std::string(command_line)};
}

}  // namespace orlith::platform
