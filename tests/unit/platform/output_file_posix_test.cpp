// The output-file rules where POSIX shows them: FIFOs and links are written
// through or replaced as the rules say, and an interrupted process removes
// what it registered.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/fs.h"
#include "platform/output_file.h"
#include "platform/spawn.h"

namespace fs = std::filesystem;
using namespace orlith;

namespace {

// Whether the process runs: gone, or ended and not reaped (an orphan whose
// new parent does not reap it) count as not running.
bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t after = text.rfind(')');
    if (after == std::string::npos || after + 2 >= text.size()) return false;
    return text[after + 2] != 'Z' && text[after + 2] != 'X';
}

struct OutputScratch : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("orlith_output_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};


}  // namespace

TEST_F(OutputScratch, AFifoOrALinkToOneIsWrittenThrough) {
    const fs::path fifo = dir / "out";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("out", dir / "link");
    for (const fs::path& name : {fifo, dir / "link"}) {
        EXPECT_TRUE(platform::writes_through(name));
        std::string received;
        std::thread reader([&] { received = platform::read_file(fifo).value(); });
        auto written = platform::write_output_file(name, "bytes\n", platform::OutputMode::program);
        reader.join();
        ASSERT_TRUE(written.ok()) << written.error();
        EXPECT_EQ(received, "bytes\n");
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
}

TEST_F(OutputScratch, ALinkToAFileIsReplacedItsTargetUntouched) {
    std::ofstream(dir / "victim") << "victim\n";
    fs::create_symlink("victim", dir / "link");
    EXPECT_FALSE(platform::writes_through(dir / "link"));
    ASSERT_TRUE(platform::write_output_file(dir / "link", "new\n").ok());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "link")));
    EXPECT_EQ(platform::read_file(dir / "link").value(), "new\n");
    EXPECT_EQ(platform::read_file(dir / "victim").value(), "victim\n");
}

// A name for one of the process's own descriptors (as /dev/stdout is, with
// standard output sent to a file) is written through: the open file gets
// the bytes, and the link stays.
TEST_F(OutputScratch, ALinkToAnOwnDescriptorIsWrittenThrough) {
    const fs::path file = dir / "redirected";
    std::ofstream(file) << "old text\n";
    const int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::string number = std::to_string(fd);
    fs::create_symlink("/proc/self/fd/" + number, dir / "stdout");
    fs::create_symlink("/dev/fd/" + number, dir / "fd_link");
    for (const fs::path& name : {dir / "stdout", dir / "fd_link"}) {
        EXPECT_TRUE(platform::writes_through(name)) << name;
        ASSERT_TRUE(platform::write_output_file(name, "c text\n").ok());
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(name)));
        EXPECT_EQ(platform::read_file(file).value(), "c text\n");
    }
    ::close(fd);
}

// A real child registers a file, a tree and the empty folders above them,
// then waits to be ended by each signal in turn.
TEST_F(OutputScratch, AnInterruptedProcessRemovesWhatItRegistered) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        const fs::path made = dir / "made";
        const fs::path kept = dir / "kept";
        fs::create_directories(made / "inner");
        fs::create_directories(made / "tree" / "a" / "b");
        std::ofstream(made / "tree" / "a" / "b" / "f") << "x";
        std::ofstream(made / "inner" / "file") << "x";
        fs::create_directories(kept);
        std::ofstream(kept / "other") << "x";
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::RemoveOnInterrupt folder(made, platform::RemoveOnInterrupt::What::empty_folder);
            platform::RemoveOnInterrupt kept_folder(kept, platform::RemoveOnInterrupt::What::empty_folder);
            platform::RemoveOnInterrupt inner(made / "inner", platform::RemoveOnInterrupt::What::empty_folder);
            platform::RemoveOnInterrupt file(made / "inner" / "file", platform::RemoveOnInterrupt::What::file);
            platform::RemoveOnInterrupt tree(made / "tree", platform::RemoveOnInterrupt::What::tree);
            {
                platform::RemoveOnInterrupt released(kept / "other", platform::RemoveOnInterrupt::What::file);
            }
            (void)!::write(ready[1], "r", 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::kill(child, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_FALSE(fs::exists(made)) << sig;
        EXPECT_TRUE(fs::exists(kept / "other")) << sig;  // not empty, and its guard was gone
        fs::remove_all(kept);
    }
}

// A signal that comes while interruptions are held waits: the steps after it
// still run, and what they stopped guarding stays, before the process ends
// by the signal; what is still guarded when the hold ends goes.
TEST_F(OutputScratch, AHeldInterruptionWaitsForTheHoldToEnd) {
    for (const bool disarmed : {true, false}) {
        const fs::path made = dir / "made";
        fs::create_directories(made);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto guard = std::make_unique<platform::RemoveOnInterrupt>(made, platform::RemoveOnInterrupt::What::tree);
            {
                platform::HoldInterrupts hold;
                ::kill(::getpid(), SIGTERM);
                std::ofstream(made / "after") << "x";
                if (disarmed) guard.reset();
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        EXPECT_EQ(fs::exists(made / "after"), disarmed);
        fs::remove_all(made);
    }
}

// A scratch file is registered for removal before an interruption can see
// it: processes that make and drop scratch files until a signal ends them
// leave none behind, wherever in their loop the signal comes (eight at a
// time, so that some signals come between a file's making and its
// registration).
TEST_F(OutputScratch, AnInterruptionLeavesNoScratchFileBehind) {
    constexpr int kAtOnce = 8;
    for (int round = 0; round < 4; ++round) {
        pid_t children[kAtOnce];
        for (int k = 0; k < kAtOnce; ++k) {
            const fs::path folder = dir / std::to_string(k);
            fs::create_directories(folder);
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            children[k] = ::fork();
            ASSERT_GE(children[k], 0);
            if (children[k] == 0) {
                (void)!::write(ready[1], "r", 1);
                for (;;) (void)platform::ScratchFile::create(folder, "app", "");
            }
            ::close(ready[1]);
            char byte = 0;
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
            ::close(ready[0]);
        }
        ::usleep(static_cast<useconds_t>(100 + round * 97));
        for (const pid_t child : children) ::kill(child, SIGTERM);
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        }
        for (int k = 0; k < kAtOnce; ++k) {
            for (const auto& entry : fs::directory_iterator(dir / std::to_string(k))) {
                ADD_FAILURE() << "round " << round << " left " << entry.path();
            }
        }
        if (HasFailure()) return;
    }
}

// A file edited in place is written where a link points: the link stays,
// the file it names gets the bytes and keeps its permission bits; a FIFO
// is written through.
TEST_F(OutputScratch, AnEditedFileIsWrittenWhereItsLinkPoints) {
    fs::create_directories(dir / "dotfiles");
    std::ofstream(dir / "dotfiles" / "app.toml") << "old\n";
    ::chmod((dir / "dotfiles" / "app.toml").c_str(), 0640);
    fs::create_directories(dir / "project");
    fs::create_symlink("../dotfiles/app.toml", dir / "project" / "orlith.toml");
    ASSERT_TRUE(platform::rewrite_output_file(dir / "project" / "orlith.toml", "new\n").ok());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "project" / "orlith.toml")));
    EXPECT_EQ(fs::read_symlink(dir / "project" / "orlith.toml"), "../dotfiles/app.toml");
    EXPECT_EQ(platform::read_file(dir / "dotfiles" / "app.toml").value(), "new\n");
    struct stat info {};
    ASSERT_EQ(::stat((dir / "dotfiles" / "app.toml").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dotfiles"), fs::directory_iterator()), 1);

    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = platform::read_file(fifo).value(); });
    ASSERT_TRUE(platform::rewrite_output_file(fifo, "through\n").ok());
    reader.join();
    EXPECT_EQ(received, "through\n");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
}

// A child started in a process group of its own leads it; an interruption
// of ours ends the whole group, a grandchild the child started included,
// before what we registered is removed.
TEST_F(OutputScratch, AnInterruptionEndsTheChildsWholeGroup) {
    platform::SpawnOptions own;
    own.capture_output = true;
    own.own_process_group = true;
    const std::vector<std::string> show = {"/bin/sh", "-c", "echo $$; cut -d' ' -f5 /proc/$$/stat"};
    auto led = platform::run_process(show, own);
    ASSERT_TRUE(led.ok()) << led.error();
    const std::size_t newline = led->out.find('\n');
    EXPECT_EQ(led->out.substr(0, newline + 1), led->out.substr(newline + 1)) << led->out;
    platform::SpawnOptions ours;
    ours.capture_output = true;
    auto shared = platform::run_process(show, ours);
    ASSERT_TRUE(shared.ok());
    EXPECT_EQ(shared->out.substr(shared->out.find('\n') + 1), std::to_string(::getpgrp()) + "\n");

    // The grandchild notes the signal it hears (the group's last resort,
    // SIGKILL, would leave no note) once it is ready to hear one.
    const fs::path script = dir / "grandchild.sh";
    std::ofstream(script) << "trap 'echo got > \"$1\"; exit 0' TERM HUP\n"
                             "echo $$ > \"$2.tmp\"; mv \"$2.tmp\" \"$2\"\n"
                             "while :; do sleep 0.05; done\n";
    for (int sig : {SIGTERM, SIGHUP}) {
        const fs::path scratch = dir / "scratch";
        const fs::path got = dir / "got";
        const fs::path pid_file = dir / "grandchild";
        std::ofstream(scratch) << "x";
        fs::remove(pid_file);
        fs::remove(got);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::RemoveOnInterrupt file(scratch, platform::RemoveOnInterrupt::What::file);
            platform::SpawnOptions options;
            options.own_process_group = true;
            (void)platform::run_process(
                {"/bin/sh", "-c", "sh \"$0\" \"$1\" \"$2\" & wait", script.string(), got.string(), pid_file.string()},
                options);
            ::_exit(0);
        }
        for (int i = 0; i < 2000 && !fs::exists(pid_file); ++i) ::usleep(5000);
        ASSERT_TRUE(fs::exists(pid_file));
        const pid_t grandchild = std::stoi(platform::read_file(pid_file).value());
        ASSERT_TRUE(running(grandchild));
        ::kill(child, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_TRUE(fs::exists(got)) << sig;
        EXPECT_FALSE(running(grandchild)) << sig;
        EXPECT_FALSE(fs::exists(scratch)) << sig;
        if (running(grandchild)) ::kill(grandchild, SIGKILL);
    }
}

// Standard output sent to a file: that file, /dev/stdout and /dev/fd/1 name
// standard output; another file and a missing name do not.
TEST_F(OutputScratch, StandardOutputIsKnownByWhatItIs) {
    const fs::path sent = dir / "sent";
    std::ofstream(sent) << "";
    std::ofstream(dir / "other") << "";
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ASSERT_GE(saved, 0);
    const int fd = ::open(sent.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_GE(::dup2(fd, STDOUT_FILENO), 0);
    const bool file = platform::is_standard_output(sent);
    const bool dev_stdout = platform::is_standard_output("/dev/stdout");
    const bool dev_fd = platform::is_standard_output("/dev/fd/1");
    const bool other = platform::is_standard_output(dir / "other");
    const bool missing = platform::is_standard_output(dir / "missing");
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ::close(fd);
    EXPECT_TRUE(file);
    EXPECT_TRUE(dev_stdout);
    EXPECT_TRUE(dev_fd);
    EXPECT_FALSE(other);
    EXPECT_FALSE(missing);
}
