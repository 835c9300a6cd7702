// "ext:" includes: finding the package folder and the file inside it.
#include <gtest/gtest.h>

#include "loader/loader.h"
#include "loader_fixture.h"

using namespace orlith;
using namespace loader_test;

namespace {

// Each test gets the fixture's temporary project folder as its working directory.
class ExtInclude : public LoaderFixture {
protected:
    // The message for a package name that no lookup step finds. It is built from the package text
    // as written, so it also covers names like `..`.
    std::string not_found(const std::string& package) const {
        return "Include error at 1:1: External module '" + package +
               "' not found. Ensure it is listed under [dependencies] in 'orlith.toml' or installed in "
               "'orlith_modules/'.";
    }
};

}  // namespace

// All five candidate folders exist at first. Each step removes the folder just found, so the next
// one in the lookup order is found. The order is: the manifest `path` entry, `orlith_modules`
// beside the manifest, `orlith_modules` beside the including file, then `packages` beside it.
TEST_F(ExtInclude, FindsThePackageFolderInOrder) {
    write("orlith.toml", "[dependencies]\npkg = { path = \"vendor/pkg\" }\n");
    write("app/src/main.ol", "include \"ext:pkg\"\n");
    write("vendor/pkg/lib.ol", "let from_path = 1\n");
    write("orlith_modules/pkg/lib.ol", "let beside_manifest = 1\n");
    write("app/src/orlith_modules/pkg/lib.ol", "let beside_file = 1\n");
    write("app/src/packages/pkg/lib.ol", "let packages = 1\n");
    const struct {
        const char* remove;  // the candidate that was found, removed before the next step
        const char* found;
    } steps[] = {
        {"vendor/pkg", "from_path"},
        {"orlith_modules", "beside_manifest"},
        {"app/src/orlith_modules", "beside_file"},
        {"app/src/packages", "packages"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(load_names("app/src/main.ol"), (Names{step.found}));
        // `path` makes the removal absolute within the test folder.
        fs::remove_all(path(step.remove));
    }
    // With every candidate gone, the lookup fails with the not-found message at the include's
    // position.
    EXPECT_EQ(load_error("app/src/main.ol"), not_found("pkg"));
}

TEST_F(ExtInclude, AbsoluteDependencyPathAndUnreadableManifest) {
    // An absolute dependency path is used as it is, not joined to the project folder.
    write("orlith.toml", "[dependencies]\npkg = { path = \"" + text(path("elsewhere/pkg")) + "\" }\n");
    write("elsewhere/pkg/main.ol", "let abs = 1\n");
    write("main.ol", "include \"ext:pkg\"\n");
    EXPECT_EQ(load_names("main.ol"), (Names{"abs"}));

    // A manifest that does not parse still marks the project folder.
    write("orlith.toml", "not toml\n");
    // The unparsable manifest contributes no `path` entry, so lookup falls through to
    // `orlith_modules` beside it.
    write("orlith_modules/pkg/main.ol", "let installed = 1\n");
    EXPECT_EQ(load_names("main.ol"), (Names{"installed"}));
}

// Each round removes the file that was just loaded. This shows the entry order: the manifest's
// `entrypoint`, `src/lib.ol`, `src/main.ol`, `lib.ol`, a file named after the package, and
// `main.ol`.
TEST_F(ExtInclude, PicksTheEntryFileInOrder) {
    write("main.ol", "include \"ext:pkg\"\n");
    const std::string dir = "orlith_modules/pkg/";
    write(dir + "orlith.toml", "[package]\nentrypoint = \"app/entry.ol\"\n");
    const std::vector<std::string> files = {"app/entry.ol", "src/lib.ol", "src/main.ol",
                                            "lib.ol",       "pkg.ol",     "main.ol"};
    // File `i` defines `f` plus `i`, so the loaded name identifies which candidate won.
    for (std::size_t i = 0; i < files.size(); ++i) write(dir + files[i], "let f" + std::to_string(i) + " = 1\n");
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(load_names("main.ol"), (Names{"f" + std::to_string(i)})) << files[i];
        fs::remove(path(dir + files[i]));
    }
    // Once no candidate is left, the error names the package folder in its absolute UTF-8 form.
    EXPECT_EQ(load_error("main.ol"),
              "Include error at 1:1: Could not determine entrypoint for external package 'pkg' in '" +
                  text(path("orlith_modules/pkg")) +
                  "'. (Expected 'src/lib.ol' or configured entrypoint in orlith.toml)");
}

// A package manifest that fails to parse is ignored rather than reported, and the default
// `src/lib.ol` entry is used.
TEST_F(ExtInclude, UnreadablePackageManifestIsSkipped) {
    write("main.ol", "include \"ext:pkg\"\n");
    write("orlith_modules/pkg/orlith.toml", "broken\n");
    write("orlith_modules/pkg/src/lib.ol", "let lib = 1\n");
    EXPECT_EQ(load_names("main.ol"), (Names{"lib"}));
}

TEST_F(ExtInclude, SubmodulesAndThePackagesOwnIncludes) {
    // Spaces around the package and submodule names are trimmed. A submodule may name a non-`.ol`
    // file, which is loaded as it is.
    write("main.ol", "include \"ext: pkg / util \"\ninclude \"ext:pkg/raw.txt\"\ninclude \"ext:pkg\"\n");
    write("orlith_modules/pkg/src/util.ol", "include \"helper.ol\"\nlet util = 1\n");
    write("orlith_modules/pkg/src/helper.ol", "let helper = 1\n");
    write("orlith_modules/pkg/raw.txt", "let raw = 1\n");
    write("orlith_modules/pkg/src/lib.ol", "include \"util.ol\"\nlet lib = 1\n");
    // Existence of a bare include is tested in the working directory.
    write("helper.ol", "");
    // `lib.ol` includes `util.ol` again, but `util` appears only once, so a file already loaded is
    // not repeated. The `helper` name comes from the package's `src/helper.ol`; the empty copy in
    // the working directory adds no names.
    EXPECT_EQ(load_names("main.ol"), (Names{"helper", "util", "raw", "lib"}));

    write("main.ol", "include \"ext:pkg/nope\"\n");
    // A submodule that does not exist is reported with the package folder it was looked up in.
    EXPECT_EQ(load_error("main.ol"), "Include error at 1:1: Submodule 'nope' of package 'pkg' not found in '" +
                                         text(path("orlith_modules/pkg")) + "'");
}

TEST_F(ExtInclude, NamesCannotLeadOutOfThePackageFolder) {
    // Files are placed just outside the package folder so that any escape would load a visible
    // name instead of failing.
    write("orlith_modules/pkg/src/lib.ol", "let lib = 1\n");
    write("orlith_modules/secret.ol", "let secret = 1\n");
    write("orlith_modules/pkg.ol", "let outside = 1\n");
    write("orlith_modules/lib.ol", "let outside_lib = 1\n");
    write("packages/x/main.ol", "let x = 1\n");
    const std::string pkg_dir = text(path("orlith_modules/pkg"));
    const struct {
        std::string include;
        std::string message;
    } cases[] = {
        {"ext:..", not_found("..")},
        {"ext:.", not_found(".")},
        {"ext:..\\\\packages\\\\x", not_found("..\\packages\\x")},
        {"ext:" + text(path("packages/x")), "Include error at 1:1: Empty package name in 'ext:" +
                                                text(path("packages/x")) + "'"},
        {"ext:pkg/../secret", "Include error at 1:1: Submodule '../secret' of package 'pkg' not found in '" +
                                  pkg_dir + "'"},
        {"ext:pkg/src/../../secret.ol",
         "Include error at 1:1: Submodule 'src/../../secret.ol' of package 'pkg' not found in '" + pkg_dir + "'"},
        {"ext:pkg/" + text(path("orlith_modules/secret.ol")),
         "Include error at 1:1: Submodule '" + text(path("orlith_modules/secret.ol")) +
             "' of package 'pkg' not found in '" + pkg_dir + "'"},
    };
    for (const auto& c : cases) {
        write("main.ol", "include \"" + c.include + "\"\n");
        EXPECT_EQ(load_error("main.ol"), c.message) << c.include;
    }

    // A package's own manifest may not point its entry outside the package.
    write("orlith_modules/pkg/orlith.toml", "[package]\nentrypoint = \"../secret.ol\"\n");
    write("main.ol", "include \"ext:pkg\"\n");
    EXPECT_EQ(load_names("main.ol"), (Names{"lib"}));
    write("orlith_modules/pkg/orlith.toml", "[package]\nentrypoint = \"" + text(path("orlith_modules/secret.ol")) + "\"\n");
    EXPECT_EQ(load_names("main.ol"), (Names{"lib"}));
}

TEST(ExtResolve, StepsCanBeCalledDirectly) {
    // The test never creates this folder, so both calls fail.
    const fs::path none = fs::temp_directory_path() / "orlith_ext_resolve_none";
    // Called directly, the resolvers return messages without the `Include error at` prefix and
    // position that `load_program` adds.
    EXPECT_EQ(loader::resolve_ext_package_dir("", none).error(),
              "External module '' not found. Ensure it is listed under [dependencies] in 'orlith.toml' or "
              "installed in 'orlith_modules/'.");
    EXPECT_EQ(loader::resolve_ext_target_file(none, "a/b", std::nullopt).error(),
              "Could not determine entrypoint for external package 'a/b' in '" + text(none) +
                  "'. (Expected 'src/lib.ol' or configured entrypoint in orlith.toml)");
}
