/*
 * Exercises the installer's pure helpers and its install routine, using an in-memory registry and
 * a scratch folder. get_default_install_dir reads the environment through a lookup, and merge_path
 * combines the current user Path with the folder. install writes the executable bytes, then
 * applies the Path, file association and uninstall values through SetupRegistry. The fake records
 * every write under "key|name", so tests can check which values were written with which data and
 * expandable flag. It also counts the broadcasts and notifications sent.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "bin/setup/setup.h"
#include "peers/peer_support.h"
#include "platform/fs.h"

using namespace orlith;
using namespace orlith::setup;

namespace {

// The registry as a map from "key|name" to (data, expandable).
struct FakeRegistry : SetupRegistry {
    // What read_user_path reports: a state and, when the state is Read, the Path text.
    UserPath path;
    // Keyed by the registry key, "|" and the value name. A default value has an empty name.
    std::map<std::string, std::pair<std::string, bool>> values;
    // A write to exactly this key fails, so a test can break install at one chosen step.
    std::string fail_key;
    int broadcasts = 0, notifications = 0;

    UserPath read_user_path() override { return path; }
    Result<void> reg_set_string(std::string_view key, std::optional<std::string_view> name, std::string_view data,
                                bool expandable) override {
        // Returns before storing, so a failed key never appears in values.
        if (key == fail_key) return err("Cannot open registry key HKCU\\" + std::string(key) + ": code 5");
        values[std::string(key) + "|" + std::string(name.value_or(""))] = {std::string(data), expandable};
        return Ok{};
    }
    void broadcast_environment_change() override { ++broadcasts; }
    void notify_associations_changed() override { ++notifications; }
};

}  // namespace

TEST(SetupInstall, DefaultFolder) {
    struct Row {
        std::map<std::string, std::string> env;
        std::string expected;
    };
    // Each row is an environment and the expected folder. A nonempty LOCALAPPDATA comes first.
    // Otherwise USERPROFILE gives a dotted folder beneath it, without doubling a trailing
    // backslash. With neither usable, a fixed folder on drive C is used. An empty variable counts
    // the same as a missing one.
    const Row table[] = {
        {{{"LOCALAPPDATA", "C:\\Users\\a\\AppData\\Local"}, {"USERPROFILE", "C:\\Users\\a"}},
         "C:\\Users\\a\\AppData\\Local\\Programs\\Orlith\\bin"},
        {{{"LOCALAPPDATA", ""}, {"USERPROFILE", "C:\\Users\\a"}}, "C:\\Users\\a\\.orlith\\bin"},
        {{{"USERPROFILE", "C:\\Users\\a\\"}}, "C:\\Users\\a\\.orlith\\bin"},
        {{{"USERPROFILE", ""}}, "C:\\Orlith\\bin"},
        {{}, "C:\\Orlith\\bin"},
    };
    for (const Row& row : table) {
        // Names missing from the row give nullopt; present names give their text, even when it is
        // empty.
        const auto lookup = [&row](std::string_view name) -> std::optional<std::string> {
            auto it = row.env.find(std::string(name));
            if (it == row.env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(get_default_install_dir(lookup), row.expected);
    }
}

TEST(SetupInstall, PathMerge) {
    const std::string dir = "C:\\U\\Orlith\\bin";
    // Each row is a current Path and the merged result. nullopt means the folder is already
    // present and Path should stay as it is. Empty entries are dropped before appending
    // ("C:\\A;;"). A longer name with the folder as its prefix counts as a different entry. The
    // match ignores case, surrounding spaces, quotes and a trailing backslash.
    const std::tuple<std::string, std::optional<std::string>> table[] = {
        {"", dir},
        {"C:\\A", "C:\\A;" + dir},
        {"C:\\A;;", "C:\\A;" + dir},
        {"C:\\U\\Orlith\\bin-old", "C:\\U\\Orlith\\bin-old;" + dir},
        {"C:\\A;" + dir, std::nullopt},
        {"C:\\A; \"c:\\u\\orlith\\BIN\\\" ;C:\\B", std::nullopt},
        {"C:\\U\\Orlith\\bin\\;C:\\A", std::nullopt},
    };
    for (const auto& [current, expected] : table) EXPECT_EQ(merge_path(current, dir), expected) << current;
}

TEST(SetupInstall, EverythingOn) {
    test::ScratchDir scratch("setup_all");
    FakeRegistry reg;
    reg.path = {UserPath::State::Read, "C:\\A;"};
    const std::string folder = platform::path_to_utf8(scratch / "deep" / "bin");
    // The bytes hold a NUL, built with an explicit length, and reading them back checks every
    // byte.
    ASSERT_TRUE(install({folder, true, true}, std::string("MZ\0exe", 6), reg).ok());
    EXPECT_EQ(platform::read_file(scratch / "deep" / "bin" / "orlith.exe").value(), std::string("MZ\0exe", 6));
    const std::string exe = folder + "\\orlith.exe";
    // Path gets the folder appended after the existing text and is stored as expandable; one
    // environment broadcast follows.
    EXPECT_EQ(reg.values["Environment|Path"], std::make_pair("C:\\A;" + folder, true));
    EXPECT_EQ(reg.broadcasts, 1);
    EXPECT_EQ(reg.values["Software\\Classes\\.ol|"].first, "OrlithSource");
    EXPECT_EQ(reg.values["Software\\Classes\\OrlithSource|"].first, "Orlith Source File");
    EXPECT_EQ(reg.values["Software\\Classes\\OrlithSource\\DefaultIcon|"].first, "\"" + exe + "\",0");
    EXPECT_EQ(reg.values["Software\\Classes\\OrlithSource\\shell\\open\\command|"].first,
              "\"" + exe + "\" run \"%1\"");
    EXPECT_EQ(reg.notifications, 1);
    const std::string uninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orlith|";
    EXPECT_EQ(reg.values[uninstall + "DisplayIcon"].first, exe);
    EXPECT_EQ(reg.values[uninstall + "Publisher"].first, "Marnstead");
    EXPECT_EQ(reg.values[uninstall + "UninstallString"].first,
              "cmd.exe /c echo Orlith can be removed by deleting folder");
    // Ten values in all: Path, four for the association and five for the uninstall entry.
    EXPECT_EQ(reg.values.size(), 10u);

    // Again over the first: the executable replaced, the Path left alone.
    reg.path = {UserPath::State::Read, reg.values["Environment|Path"].first};
    // The second run finds the folder already in Path, so merge_path yields nothing and no
    // broadcast is sent. The executable is still overwritten.
    ASSERT_TRUE(install({folder, true, true}, "new", reg).ok());
    EXPECT_EQ(platform::read_file(scratch / "deep" / "bin" / "orlith.exe").value(), "new");
    EXPECT_EQ(reg.broadcasts, 1);
}

TEST(SetupInstall, BothOptionsOffWriteOnlyTheExecutableAndTheUninstallEntry) {
    test::ScratchDir scratch("setup_off");
    FakeRegistry reg;
    ASSERT_TRUE(install({platform::path_to_utf8(scratch.path()), false, false}, "x", reg).ok());
    // With both options off, only the five uninstall values are written, all under the uninstall
    // key.
    EXPECT_EQ(reg.values.size(), 5u);
    for (const auto& [key, value] : reg.values) EXPECT_EQ(key.rfind("Software\\Microsoft", 0), 0u) << key;
    EXPECT_EQ(reg.broadcasts + reg.notifications, 0);
}

TEST(SetupInstall, UnreadablePathIsNeverOverwritten) {
    test::ScratchDir scratch("setup_path");
    FakeRegistry reg;
    // A Path marked Unreadable is left untouched, while a Missing one is created holding just the
    // folder.
    reg.path = {UserPath::State::Unreadable, ""};
    ASSERT_TRUE(install({platform::path_to_utf8(scratch.path()), true, false}, "x", reg).ok());
    EXPECT_EQ(reg.values.count("Environment|Path"), 0u);
    reg.path = {UserPath::State::Missing, ""};
    ASSERT_TRUE(install({platform::path_to_utf8(scratch.path()), true, false}, "x", reg).ok());
    EXPECT_EQ(reg.values["Environment|Path"].first, platform::path_to_utf8(scratch.path()));
}

TEST(SetupInstall, AssociationStopsAtTheFirstFailure) {
    test::ScratchDir scratch("setup_assoc");
    FakeRegistry reg;
    // Failing the association's second key leaves the first one, for the extension, written. Later
    // keys are skipped and no notification is sent, yet install still reports success.
    reg.fail_key = "Software\\Classes\\OrlithSource";
    ASSERT_TRUE(install({platform::path_to_utf8(scratch.path()), false, true}, "x", reg).ok());
    EXPECT_EQ(reg.values.count("Software\\Classes\\.ol|"), 1u);
    EXPECT_EQ(reg.values.count("Software\\Classes\\OrlithSource\\DefaultIcon|"), 0u);
    EXPECT_EQ(reg.notifications, 0);
}

TEST(SetupInstall, FailuresOfFolderAndExecutable) {
    test::ScratchDir scratch("setup_fail");
    FakeRegistry reg;
    // A regular file where the folder should go makes folder creation fail. The message starts
    // with the folder's path, and no registry value is written.
    ASSERT_TRUE(platform::write_file(scratch / "file", "x").ok());
    const std::string blocked = platform::path_to_utf8(scratch / "file");
    auto r = install({blocked, true, true}, "x", reg);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().rfind("Cannot create folder " + blocked + ": ", 0), 0u) << r.error();
    EXPECT_TRUE(reg.values.empty());

    // A folder where the executable should be: the write fails, nothing else is touched.
    std::filesystem::create_directories(scratch / "bin" / "orlith.exe" / "inner");
    r = install({platform::path_to_utf8(scratch / "bin"), true, true}, "x", reg);
    ASSERT_FALSE(r.ok());
    // The error names the executable.
    EXPECT_EQ(r.error().rfind("Failed to extract orlith.exe: ", 0), 0u) << r.error();
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "bin" / "orlith.exe" / "inner"));
    EXPECT_TRUE(reg.values.empty());
}
