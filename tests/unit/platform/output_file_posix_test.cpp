// The output-file rules where POSIX shows them: FIFOs and links are written
// through or replaced as the rules say, and an interrupted process removes
// what it registered.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
