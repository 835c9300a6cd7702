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
#include <thread>

#include "platform/fs.h"
#include "platform/output_file.h"

namespace fs = std::filesystem;
using namespace orlith;

namespace {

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
