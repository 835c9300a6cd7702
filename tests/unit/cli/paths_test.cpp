/*
 * Tests how the command line picks its input and names its output. bytecode_output_path replaces a
 * final lowercase ".ol" or ".oll" with ".olbc" and otherwise appends ".olbc".
 * resolve_target_or_entrypoint returns an explicit argument as given; without one, it reads the
 * entrypoint from orlith.toml in the working directory, and run_cli reports when neither is there.
 * The manifest tests move the process into a fresh temp directory and move back before their
 * assertions, so a failure does not leave later tests in the wrong directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/fs.h"

namespace orlith::cli {
namespace {

// The match is case-sensitive ("APP.OL" gains ".olbc"), only the last suffix is replaced
// ("x.ol.ol" becomes "x.ol.olbc"), and ".olbc" itself is not recognised, so it is appended again.
TEST(BytecodeOutputPath, ReplacesOlOrOllOtherwiseAppends) {
    const std::pair<const char*, const char*> cases[] = {
        {"app.ol", "app.olbc"},           {"dir/lib.oll", "dir/lib.olbc"},
        {"notes.txt", "notes.txt.olbc"},  {"APP.OL", "APP.OL.olbc"},
        {".ol", ".olbc"},                 {"x.ol.ol", "x.ol.olbc"},
        {"", ".olbc"},                    {"a.olbc", "a.olbc.olbc"},
    };
    for (const auto& [source, image] : cases) EXPECT_EQ(bytecode_output_path(source), image) << source;
}

TEST(ResolveInput, AnExplicitPathIsReturnedUnchanged) {
    // Empty, flag-like and nonexistent paths all come back unchanged, so an explicit input is not
    // checked here.
    for (const char* given : {"app.ol", "", "-v", "does/not/exist.ol"}) {
        auto r = resolve_target_or_entrypoint("run", std::string_view(given));
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value(), given);
    }
}

// A manifest value may hold a NUL, which the system would take as the end of
// the path: "ok.ol<NUL>x" must not stand for "ok.ol".
TEST(ResolveInput, AnEntrypointHoldingNulDoesNotExist) {
    using namespace std::string_literals;
    namespace fs = std::filesystem;
    // The directory name is fixed, so remove_all first clears anything left by an earlier run.
    const fs::path root = fs::temp_directory_path() / "orlith-resolve-nul";
    fs::remove_all(root);
    fs::create_directories(root);
    ASSERT_TRUE(platform::write_file(root / "ok.ol", "fn main() -> Int:\n    return 0\n").ok());
    // The s suffix keeps the embedded NUL; a plain literal would end at it and write a manifest
    // without the trailing x.
    ASSERT_TRUE(platform::write_file(root / "orlith.toml", "[package]\nentrypoint = \"ok.ol\0x\"\n"s).ok());
    const fs::path saved = fs::current_path();
    fs::current_path(root);
    auto nul = resolve_target_or_entrypoint("run", std::nullopt);
    // The same manifest with a clean value succeeds, so the failure above comes from the NUL and
    // not from the layout.
    ASSERT_TRUE(platform::write_file(root / "orlith.toml", "[package]\nentrypoint = \"ok.ol\"\n").ok());
    auto plain = resolve_target_or_entrypoint("run", std::nullopt);
    fs::current_path(saved);
    fs::remove_all(root);

    ASSERT_FALSE(nul.ok());
    // The error quotes the value with its NUL intact and names the manifest relative to the
    // working directory.
    EXPECT_EQ(nul.error(), "Configured entrypoint 'ok.ol\0x' in './orlith.toml' does not exist."s);
    ASSERT_TRUE(plain.ok()) << plain.error();
    EXPECT_EQ(plain.value(), "./ok.ol");
}

// Without an input and a manifest, each command that takes an input says
// how to give it one, under its own name.
TEST(ResolveInput, WithoutAManifestTheUsageNamesTheCommandGiven) {
    namespace fs = std::filesystem;
    // A random suffix makes a clash with another run's directory unlikely.
    const fs::path root =
        fs::temp_directory_path() / ("orlith-resolve-usage-" + std::to_string(std::random_device{}()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path saved = fs::current_path();
    fs::current_path(root);
    for (const char* command : {"run", "check", "build", "compile", "package"}) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const std::uint8_t status = run_cli(std::vector<std::string>{command});
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1) << command;
        EXPECT_EQ(out, "") << command;
        EXPECT_EQ(err, "Error: No input file specified and no 'orlith.toml' manifest found.\nUsage: orlith " +
                           std::string(command) + " <file.ol>\n");
    }
    fs::current_path(saved);
    // Failing for all five commands left no file behind in the directory.
    EXPECT_TRUE(fs::is_empty(root));
    fs::remove_all(root);
}

}  // namespace
}  // namespace orlith::cli
