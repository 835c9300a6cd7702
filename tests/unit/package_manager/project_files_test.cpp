// What `add` does to an entry that is already there: it is replaced, and the
// keys of it this version does not know stay, in a [dependencies] line and
// in a table of its own. What `add` refuses to record, before it writes
// anything: a name that is no TOML bare key, and values that orlith.toml
// cannot hold so that TOML and orlith read them alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "package_manager/package_manager.h"
#include "peers/peer_support.h"
#include "platform/fs.h"
#include "platform/host.h"

using namespace orlith;
namespace pm = orlith::package_manager;

namespace {

TEST(AddAgain, KeepsTheKeysThisVersionDoesNotKnow) {
    struct Case {
        const char* what;
        const char* before;
        const char* after;
    };
    const std::string head = "[package]\nname = \"app\"\n\n";
    const Case cases[] = {
        {"inline path entry", "[dependencies]\ngeom = { path = \"../old\", features = [\"fast\", \"gpu\"] }\n",
         "[dependencies]\ngeom = { path = \"../geom\", features = [\"fast\", \"gpu\"] }\n"},
        {"registry entry becomes a path entry",
         "[dependencies]\ngeom = { version = \"1.0\", features = [\"a\"], optional = true }\nz = \"1\"\n",
         "[dependencies]\ngeom = { path = \"../geom\", features = [\"a\"], optional = true }\nz = \"1\"\n"},
        {"table of its own", "[dependencies.geom]\n# kept\npath = \"../old\"\nfeatures = [\"net\", \"tls\"]\n",
         "[dependencies.geom]\n# kept\npath = \"../geom\"\nfeatures = [\"net\", \"tls\"]\n"},
        {"nothing to keep", "[dependencies]\ngeom = \"1.0\"\n", "[dependencies]\ngeom = { path = \"../geom\" }\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir dir("add_again");
        ASSERT_TRUE(platform::write_file(dir / "orlith.toml", head + c.before).ok());
        pm::AddOptions options;
        options.path = true;
        options.alias = "geom";
        auto added = pm::add_dependency(dir.path(), "../geom", options);
        ASSERT_TRUE(added.ok()) << added.error();
        EXPECT_EQ(platform::read_file(dir / "orlith.toml").value(), head + c.after);
        // The same again changes nothing.
        ASSERT_TRUE(pm::add_dependency(dir.path(), "../geom", options).ok());
        EXPECT_EQ(platform::read_file(dir / "orlith.toml").value(), head + c.after);
    }
}

TEST(AddRefuses, NamesAndValuesNotEveryReaderReadsAlike) {
    struct Case {
        const char* spec;
        const char* alias;     // nullptr: none
        const char* tag;       // nullptr: none
        const char* registry;  // nullptr: a path or Git spec
        std::string outcome;   // the error, or the line recorded
    };
    const std::string bare = "': a dependency name holds only ASCII letters, digits, '_' and '-'";
    const std::string hint = "; choose one with --as NAME";
    // Windows separates path components with "\" and records it as "/".
    const bool backslash_kept = platform::path_separator() != "\\";
    const Case cases[] = {
        {"../caf\xC3\xA9", nullptr, nullptr, nullptr, "Cannot record dependency 'caf\xC3\xA9" + bare + hint},
        {"../my lib", nullptr, nullptr, nullptr, "Cannot record dependency 'my lib" + bare + hint},
        {"../libs/.x", nullptr, nullptr, nullptr, "Cannot record dependency '.x" + bare + hint},
        {"../util.v2", nullptr, nullptr, nullptr, "Cannot record dependency 'util.v2" + bare + hint},
        {"../it's", nullptr, nullptr, nullptr, "Cannot record dependency 'it's" + bare + hint},
        {"../a#b", nullptr, nullptr, nullptr, "Cannot record dependency 'a#b" + bare + hint},
        {"../x[1]", nullptr, nullptr, nullptr, "Cannot record dependency 'x[1]" + bare + hint},
        {"../ok", "ca fe", nullptr, nullptr, "Cannot record dependency 'ca fe" + bare + hint},
        {"file:///nowhere/m.git", "a.b", nullptr, nullptr, "Cannot record dependency 'a.b" + bare + hint},
        // The registry is asked for the name recorded: no other can stand in.
        {"util.v2", nullptr, nullptr, "http://127.0.0.1:1", "Cannot record dependency 'util.v2" + bare},
        {"../d\"q", "dq", nullptr, nullptr, "Cannot record dependency 'dq': its path '../d\"q' holds a double quote"},
        {"../tab\there", "t", nullptr, nullptr,
         "Cannot record dependency 't': its path '../tab\\u0009here' holds a control character"},
        {"file:///nowhere/m.git", "m", "a\"b", nullptr,
         "Cannot record dependency 'm': its tag 'a\"b' holds a double quote"},
        // Windows records the path with "/", but the lock keeps it as typed.
        {"../b\\s'q", "bsq", nullptr, nullptr,
         backslash_kept ? "Cannot record dependency 'bsq': its path '../b\\s'q' holds both a backslash and a single quote"
                        : "Cannot record dependency 'bsq': its source 'path+../b\\s'q' holds both a backslash and a "
                          "single quote"},
        {"../util.v2", "util_v2", nullptr, nullptr, "util_v2 = { path = \"../util.v2\" }"},
        {"../it's", "its", nullptr, nullptr, "its = { path = \"../it's\" }"},
        {"../b\\s", "bs", nullptr, nullptr, backslash_kept ? "bs = { path = '../b\\s' }" : "bs = { path = \"../b/s\" }"},
        {"../ok", "Az_09-x", nullptr, nullptr, "Az_09-x = { path = \"../ok\" }"},
        // Only where a backslash separates does it end the folder's name.
        {"../libs/a\\b", nullptr, nullptr, nullptr,
         backslash_kept ? "Cannot record dependency 'a\\b" + bare + hint : "b = { path = \"../libs/a/b\" }"},
    };
    const std::string manifest = "[package]\nname = \"app\"\n\n[dependencies]\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        test::ScratchDir dir("add_refuses");
        ASSERT_TRUE(platform::write_file(dir / "orlith.toml", manifest).ok());
        pm::AddOptions options;
        options.path = c.registry == nullptr && !std::string_view(c.spec).starts_with("file:");
        if (c.alias) options.alias = c.alias;
        if (c.tag) options.tag = c.tag;
        if (c.registry) options.registry = c.registry;
        auto added = pm::add_dependency(dir.path(), c.spec, options);
        if (c.outcome.starts_with("Cannot")) {
            ASSERT_FALSE(added.ok());
            EXPECT_EQ(added.error(), c.outcome);
            EXPECT_EQ(platform::read_file(dir / "orlith.toml").value(), manifest);
            EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path().filename(), "orlith.toml");
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
        } else {
            ASSERT_TRUE(added.ok()) << added.error();
            EXPECT_EQ(platform::read_file(dir / "orlith.toml").value(), manifest + c.outcome + "\n");
        }
    }
}

// install of a hand-written orlith.toml refuses, before it writes anything,
// a name add would refuse (the manifest's reader keeps a quoted key's
// quotes) and a lock entry no lock file can hold alike for TOML and orlith;
// and a lock file that links to nothing, as for orlith.toml.
TEST(InstallRefuses, WhatNoLockFileCanHold) {
    struct Case {
        const char* entry;
        std::string error;
    };
    const std::string bare = "': a dependency name holds only ASCII letters, digits, '_' and '-'";
    const bool backslash_kept = platform::path_separator() != "\\";
    std::vector<Case> cases = {
        {"\"it's\" = { path = \"../dep's\" }", "Cannot record dependency '\"it's\"" + bare},
        {"\"json\" = \"1.0\"", "Cannot record dependency '\"json\"" + bare},
        {"my.lib = { path = \"x\" }", "Cannot record dependency 'my.lib" + bare},
        {"g = { git = \"file:///nowhere/g.git\", tag = \"a'b\\\\c\" }",
         "Cannot record dependency 'g': its tag 'a'b\\\\c' holds both a backslash and a single quote"},
        {"n = { git = \"file:///nowhere/g.git\", branch = 'it\"s' }", ""},
    };
    if (backslash_kept) {
        cases.push_back({"q = { path = \"../it's\\x\" }",
                         "Cannot record dependency 'q': its source 'path+../it's\\x' holds both a backslash and a "
                         "single quote"});
    }
    const std::string head = "[package]\nname = \"app\"\n\n[dependencies]\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        test::ScratchDir dir("install_refuses");
        ASSERT_TRUE(platform::write_file(dir / "orlith.toml", head + c.entry + "\n").ok());
        auto installed = pm::install_dependencies(dir.path());
        ASSERT_FALSE(installed.ok());
        if (c.error.empty()) {
            // A double quote alone is written between single quotes: the
            // install goes on to git, which finds no such repository.
            EXPECT_TRUE(installed.error().starts_with("Could not install dependency 'n'")) << installed.error();
            continue;
        }
        EXPECT_EQ(installed.error(), c.error);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
}

TEST(InstallRefuses, ALockFileLinkedToNothing) {
    test::ScratchDir dir("dangling_lock");
    const std::string manifest = "[package]\nname = \"app\"\n\n[dependencies]\nkept = { path = \".\" }\n";
    ASSERT_TRUE(platform::write_file(dir / "orlith.toml", manifest).ok());
    std::error_code ec;
    std::filesystem::create_symlink("gone.lock", dir / "orlith.lock", ec);
    if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    const std::string refused = "Could not read lockfile at '" + platform::path_to_utf8(dir / "orlith.lock") + "': ";
    pm::AddOptions options;
    options.path = true;
    options.alias = "again";
    const Result<std::string> outcomes[] = {pm::add_dependency(dir.path(), ".", options),
                                            pm::remove_dependency(dir.path(), "kept")};
    for (const auto& outcome : outcomes) {
        ASSERT_FALSE(outcome.ok());
        EXPECT_TRUE(outcome.error().starts_with(refused)) << outcome.error();
    }
    auto installed = pm::install_dependencies(dir.path());
    ASSERT_FALSE(installed.ok());
    EXPECT_TRUE(installed.error().starts_with(refused)) << installed.error();
    EXPECT_EQ(platform::read_file(dir / "orlith.toml").value(), manifest);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "orlith.lock"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

}  // namespace
