// Classifying dependency arguments: registry names, local paths and Git sources
// with their derived names.
#include <gtest/gtest.h>

#include <unistd.h>

#include "package_manager/package_manager.h"
#include "peers/peer_support.h"
#include "platform/fs.h"

using namespace orlith;
namespace pm = orlith::package_manager;

namespace {

// Runs the test body in a scratch working folder holding "existing" (a
// folder) and "libs/util".
struct InScratch : ::testing::Test {
    // Each test gets its own scratch folder, named "dependency_kind".
    test::ScratchDir dir{"dependency_kind"};
    // The working folder is recorded when the fixture is built, before SetUp changes it, so
    // TearDown can restore it.
    std::filesystem::path previous = std::filesystem::current_path();
    void SetUp() override {
        std::filesystem::create_directories(dir / "existing");
        std::filesystem::create_directories(dir / "libs/util");
        // Relative specs such as "existing" and "libs/util" are checked against the scratch folder
        // because it becomes the working folder.
        std::filesystem::current_path(dir.path());
    }
    // Restoring the working folder keeps later tests from running inside this scratch folder.
    void TearDown() override { std::filesystem::current_path(previous); }
};

TEST_F(InScratch, RegistrySpecs) {
    // A spec is a registry name only if it is not an existing folder and has no path separator,
    // URL scheme, "git@" prefix or .tar/.olpkg/.git ending. Surrounding spaces and an "@version"
    // part do not disqualify it.
    const std::pair<const char*, bool> cases[] = {
        {"left-pad", true},        {"  left-pad@^1.2  ", true}, {"json", true},
        {"existing", false},       {"pkg.tar", false},          {"pkg.olpkg", false},
        {"repo.git", false},       {"./lib", false},            {"..\\lib", false},
        {"a/b", false},            {"C:\\libs\\x", false},      {"https://h/x", false},
        {"git@host:x", false},     {"file:///x", false},        {"ssh://h/x", false},
    };
    for (const auto& [dependency, expected] : cases) EXPECT_EQ(pm::is_registry_spec(dependency, false), expected) << dependency;
    // A true second argument makes even a plain name a non-registry spec.
    EXPECT_FALSE(pm::is_registry_spec("left-pad", true));
}

struct NormalCase {
    const char* dependency;
    bool force_path;
    const char* name;
    const char* source;
    bool is_path;
};

TEST_F(InScratch, Normalization) {
    // "libs\\util" names the scratch folder "libs/util" only where a backslash
    // separates path components.
    const bool backslash_separates = std::filesystem::path::preferred_separator == '\\';
    // "owner/repo" and "github.com/owner/repo" expand to a GitHub https URL. Each trailing ".git"
    // is stripped for the name, and the source keeps exactly one, so "my-lib.git.git" gives name
    // my_lib. Hyphens in the name become underscores. A path ending in ".." or "./" has no final
    // folder name, so it is named "local_package". A spec that exists nowhere counts as a path
    // only when forced.
    const NormalCase cases[] = {
        {"owner/repo", false, "repo", "https://github.com/owner/repo.git", false},
        {"owner/repo.git", false, "repo", "https://github.com/owner/repo.git", false},
        {"owner/my-lib.git.git", false, "my_lib", "https://github.com/owner/my-lib.git", false},
        {"github.com/owner/repo", false, "repo", "https://github.com/owner/repo.git", false},
        {"https://host/group/my-lib.git", false, "my_lib", "https://host/group/my-lib.git", false},
        {"https://host/x.git", true, "x", "https://host/x.git", false},
        {"git@host:my-repo.git", false, "git@host:my_repo", "git@host:my-repo.git", false},
        {" ../shared-utils ", false, "shared_utils", "../shared-utils", true},
        {"..", false, "local_package", "..", true},
        {"../", false, "local_package", "../", true},
        {"./a/./", false, "a", "./a/./", true},
        {"libs\\util", false, backslash_separates ? "util" : "libs\\util", "libs\\util", backslash_separates},
        {"existing", false, "existing", "existing", true},
        {"nowhere", false, "nowhere", "nowhere", false},
        {"nowhere", true, "nowhere", "nowhere", true},
        // Elsewhere a backslash and a colon are characters of a name.
        {"C:\\libs\\x-y", true, backslash_separates ? "x_y" : "C:\\libs\\x_y", "C:\\libs\\x-y", true},
        {"C:", true, backslash_separates ? "local_package" : "C:", "C:", true},
        {"../libs/b'q\\s", false, backslash_separates ? "s" : "b'q\\s", "../libs/b'q\\s", true},
        {"/abs/path", false, "path", "/abs/path", false},
    };
    for (const NormalCase& c : cases) {
        const pm::NormalizedDependency got = pm::normalize_dependency_spec(c.dependency, c.force_path);
        EXPECT_EQ(got.name, c.name) << c.dependency;
        EXPECT_EQ(got.source, c.source) << c.dependency;
        EXPECT_EQ(got.is_path, c.is_path) << c.dependency;
    }
}

TEST(DependencyKind, KeyFromName) {
    // Every "-" becomes "_". A name without one is returned unchanged.
    EXPECT_EQ(pm::key_from_name("my-lib-x"), "my_lib_x");
    EXPECT_EQ(pm::key_from_name("plain"), "plain");
}

}  // namespace
