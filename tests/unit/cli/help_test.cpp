// "-h" or "--help" anywhere among a command's arguments (for `run`, before
// its input file) prints that command's usage and does nothing else: inside
// a project that every command could build, run, format, pack or install, no
// file appears, changes or goes away.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "platform/fs.h"

namespace orlith::cli {
namespace {

namespace fs = std::filesystem;

// Every file below `root` with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).generic_string();
        files[name] = entry.is_regular_file() ? platform::read_file(entry.path()).value() : "<folder>";
    }
    return files;
}

struct HelpCase {
    const char* word;
    // How its usage begins.
    const char* usage;
    // True when the usage holds the command's lines of the global help.
    bool help_lines;
};

constexpr HelpCase kCases[] = {
    {"run", "Usage: orlith run [file.ol]\n", true},
    {"check", "Usage: orlith check [file.ol]\n", true},
    {"build", "Usage: orlith build [file.ol]\n", true},
    {"compile", "Usage: orlith compile [file.ol]\n", true},
    {"package", "Usage: orlith package [file.ol]\n", true},
    {"init", "Usage: orlith init ", false},
    {"add", "Usage: orlith add ", false},
    {"install", "Usage: orlith install\n", false},
    {"get", "Usage: orlith install\n", false},
    {"remove", "Usage: orlith remove ", false},
    {"rm", "Usage: orlith remove ", false},
    {"pack", "Usage: orlith pack ", false},
    {"unpack", "Usage: orlith unpack ", false},
    {"login", "Usage: orlith login ", false},
    {"logout", "Usage: orlith logout\n", false},
    {"publish", "Usage: orlith publish ", false},
    {"search", "Usage: orlith search ", false},
    {"info", "Usage: orlith info ", false},
    {"cache", "Usage: orlith cache ", false},
    {"fmt", "Usage: orlith fmt [path]\n", true},
    {"test", "Usage: orlith test [path]\n", true},
    {"repl", "Usage: orlith repl\n", true},
    {"lsp", "Usage: orlith lsp\n", true},
};

// The arguments around the help word in the second round: what each command
// would otherwise act on, with flags it takes, the help word last.
struct Around {
    const char* word;
    std::vector<std::string> before;
};

const Around kAround[] = {
    {"run", {"-n"}},
    {"check", {"src/main.ol"}},
    {"build", {"src/main.ol", "--target", "bytecode"}},
    {"compile", {"src/main.ol", "--emit-c"}},
    {"package", {"src/main.ol", "--target", "web", "-o", "bundle"}},
    {"init", {"fresh", "--lib"}},
    {"add", {"./src", "--path", "--as", "dep"}},
    {"install", {"--bogus"}},
    {"get", {"again"}},
    {"remove", {"dep"}},
    {"rm", {"dep"}},
    {"pack", {".", "-o", "app.olpkg"}},
    {"unpack", {"app.olpkg", "-o", "out"}},
    {"login", {"token", "--registry", "http://127.0.0.1:9"}},
    {"logout", {"now"}},
    {"publish", {".", "--registry", "http://127.0.0.1:9"}},
    {"search", {"json", "--registry", "http://127.0.0.1:9"}},
    {"info", {"jsonx", "--registry", "http://127.0.0.1:9"}},
    {"cache", {"clean"}},
    {"fmt", {"src", "--check"}},
    {"test", {"tests", "--interp", "-f", "a"}},
    {"repl", {"quiet"}},
    {"lsp", {"--stdio"}},
};

// Runs the command words and returns standard output, with the status and
// standard error checked.
std::string usage_of(const std::vector<std::string>& arguments) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::uint8_t status = run_cli(arguments);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, "");
    return out;
}

const HelpCase& case_of(std::string_view word) {
    for (const HelpCase& c : kCases) {
        if (c.word == word) return c;
    }
    throw std::logic_error("no help case for " + std::string(word));
}

TEST(CommandHelp, EveryCommandPrintsItsUsageAndWritesNothing) {
    // Its own folder, should another build run the same test at the same time.
    const fs::path root = fs::temp_directory_path() / ("orlith-command-help-" + std::to_string(std::random_device{}()));
    fs::remove_all(root);
    fs::create_directories(root / "src");
    fs::create_directories(root / "tests");
    // A project every command can act on, with an unformatted source.
    ASSERT_TRUE(platform::write_file(root / "orlith.toml",
                                     "[package]\nname = \"app\"\nversion = \"0.1.0\"\nentrypoint = \"src/main.ol\"\n")
                    .ok());
    ASSERT_TRUE(platform::write_file(root / "src" / "main.ol", "fn main():\n    print( \"ran\" )\n").ok());
    ASSERT_TRUE(platform::write_file(root / "tests" / "a_test.ol", "fn test_a():\n    assert_eq(1, 1)\n").ok());
    const auto before = snapshot(root);
    const fs::path previous = fs::current_path();
    fs::current_path(root);

    // Right after the command word.
    for (const HelpCase& c : kCases) {
        for (const char* flag : {"-h", "--help"}) {
            SCOPED_TRACE(std::string(c.word) + " " + flag);
            const std::string out = usage_of({c.word, flag});
            EXPECT_TRUE(out.starts_with(c.usage)) << out;
            if (c.help_lines) {
                EXPECT_NE(out.find("\n  " + std::string(c.word) + " "), std::string::npos) << out;
            }
            EXPECT_EQ(snapshot(root), before);
        }
    }
    // Anywhere among the arguments, after an input, flags and their values:
    // the same usage, and still nothing happens.
    EXPECT_EQ(std::size(kAround), std::size(kCases));
    for (const Around& a : kAround) {
        for (const char* flag : {"-h", "--help"}) {
            std::vector<std::string> arguments = {a.word};
            arguments.insert(arguments.end(), a.before.begin(), a.before.end());
            arguments.emplace_back(flag);
            std::string shown;
            for (const std::string& argument : arguments) shown += argument + " ";
            SCOPED_TRACE(shown);
            const std::string alone = usage_of({a.word, flag});
            EXPECT_EQ(usage_of(arguments), alone);
            EXPECT_TRUE(alone.starts_with(case_of(a.word).usage)) << alone;
            EXPECT_EQ(snapshot(root), before);
        }
    }

    fs::current_path(previous);
    fs::remove_all(root);
}

}  // namespace
}  // namespace orlith::cli
