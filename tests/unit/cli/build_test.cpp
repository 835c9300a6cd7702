// `build` writes its image through the one atomic whole-file write: links
// planted where a temporary image could be expected never redirect it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cli/cli.h"
#include "platform/fs.h"

namespace orlith::cli {
namespace {

namespace fs = std::filesystem;

TEST(BuildCommand, LinksAtPredictableTemporaryNamesAreLeftAlone) {
    const fs::path dir = fs::temp_directory_path() / ("orlith-build-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path victim = dir / "victim.txt";
    ASSERT_TRUE(platform::write_file(victim, "keep me").ok());
    ASSERT_TRUE(platform::write_file(dir / "app.ol", "fn main() -> Int:\n    return 0\n").ok());
    // Every "<output>.tmp-<pid>" name this process or a small pid could use.
    fs::create_symlink(victim, dir / ("app.olbc.tmp-" + std::to_string(::getpid())));
    for (int pid = 1; pid < 300; ++pid) {
        std::error_code taken;
        fs::create_symlink(victim, dir / ("app.olbc.tmp-" + std::to_string(pid)), taken);
    }

    EXPECT_EQ(build_file(platform::path_to_utf8(dir / "app.ol")), 0);
    EXPECT_EQ(platform::read_file(victim).value(), "keep me");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "app.olbc")));
    EXPECT_EQ(platform::read_file(dir / "app.olbc").value().substr(0, 4), "OLBC");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orlith::cli
