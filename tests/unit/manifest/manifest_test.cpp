/*
 * Checks how OrlithManifest reads and writes orlith.toml text. `parse` fills package fields and a
 * name-to-DependencyConfig map, keeps unknown keys and sections as raw text in other_keys and
 * other_sections, and fails with exact messages. `to_toml_string` writes a manifest that parses
 * back equal and rewrites to itself. `parse_ok` and `parse_error` wrap `parse` so a wrong outcome
 * fails the test yet still returns a value to compare. The ManifestFiles fixture gives each test a
 * fresh, canonical temporary directory where `from_file` and `find_in_dir_or_ancestors` run
 * against real files and a changed working directory.
 */
#include "manifest/manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/host.h"

namespace fs = std::filesystem;
using namespace orlith;

namespace {

// On failure the test is marked failed and a default manifest is returned, so the caller's
// comparisons still run.
OrlithManifest parse_ok(std::string_view text) {
    auto m = OrlithManifest::parse(text);
    EXPECT_TRUE(m.ok()) << (m.ok() ? "" : m.error());
    return m.ok() ? *m : OrlithManifest{};
}

// A text that unexpectedly parses fails the test and yields an empty string, which then mismatches
// any expected message.
std::string parse_error(std::string_view text) {
    auto m = OrlithManifest::parse(text);
    EXPECT_FALSE(m.ok()) << text;
    return m.ok() ? "" : m.error();
}

}  // namespace

TEST(ManifestParse, EmptyTextGivesDefaults) {
    const OrlithManifest m = parse_ok("");
    // With nothing in the text every package field keeps its default: description and repository
    // are absent, while license is present as "MIT".
    EXPECT_EQ(m.package.name, "unnamed-project");
    EXPECT_EQ(m.package.version, "0.1.0");
    EXPECT_TRUE(m.package.authors.empty());
    EXPECT_EQ(m.package.entrypoint, "src/main.ol");
    EXPECT_FALSE(m.package.description);
    EXPECT_EQ(m.package.license, "MIT");
    EXPECT_FALSE(m.package.repository);
    EXPECT_TRUE(m.dependencies.empty());
}

TEST(ManifestParse, ReadsPackageAndEveryDependencyForm) {
    // The text mixes CR LF and LF line ends, spaces inside section brackets, single quotes, a
    // trailing comma in authors, unquoted unknown values and a section that refines an earlier
    // inline entry.
    const OrlithManifest m = parse_ok(
        "# a comment\r\n"
        "[ package ]\r\n"
        "name = \"demo\"\n"
        "version='2.0.0'\n"
        "entrypoint = \"app/start.ol\"\n"
        "authors = [ \"Ann\", 'Bo' , ]\n"
        "description = \"say \"hi\"\"\n"
        "license = \"\"\n"
        "repository = \"https://example.invalid/r\"\n"
        "unknown = not even quoted\n"
        "\n"
        "[dependencies]\n"
        "plain = \"1.2\"\n"
        "local = { path = \"../lib\" }\n"
        "both = { version = '3', path = \"p\", version = \"4\" }\n"
        "remote = { git = \"g\", tag = \"t\", branch = \"b\", other = \"x\" }\n"
        "none = {}\n"
        "\"quoted\" = \"1\"\n"
        "[dependencies.plain]\n"
        "path = \"vendor/plain\"\n"
        "ignored = whatever\n"
        "[dependencies. sect ]\n"
        "anything = 1\n"
        "[other]\n"
        "x = y\n");
    EXPECT_EQ(m.package.name, "demo");
    EXPECT_EQ(m.package.version, "2.0.0");
    EXPECT_EQ(m.package.entrypoint, "app/start.ol");
    EXPECT_EQ(m.package.authors, (std::vector<std::string>{"Ann", "Bo"}));
    // There are no escapes: only the outer quotes are stripped, and the inner ones stay in the
    // value.
    EXPECT_EQ(m.package.description, "say \"hi\"");
    // An empty string is kept as a present, empty license, unlike one reset to nothing.
    EXPECT_EQ(m.package.license, "");
    EXPECT_EQ(m.package.repository, "https://example.invalid/r");

    // The seven entries are plain, local, both, remote, none, the quoted key and sect.
    // `[dependencies.plain]` merges into the earlier plain line instead of adding an entry.
    ASSERT_EQ(m.dependencies.size(), 7u);
    EXPECT_EQ(m.dependencies.at("plain").version, "1.2");  // kept by the later section
    EXPECT_EQ(m.dependencies.at("plain").path, fs::path("vendor/plain"));
    EXPECT_EQ(m.dependencies.at("local"), DependencyConfig::from_path("../lib"));
    // Within one inline table a repeated key takes its last value, so version is "4", not "3".
    EXPECT_EQ(m.dependencies.at("both").version, "4");
    EXPECT_EQ(m.dependencies.at("both").path, fs::path("p"));
    const DependencyConfig& remote = m.dependencies.at("remote");
    EXPECT_EQ(remote.git, "g");
    EXPECT_EQ(remote.tag, "t");
    EXPECT_EQ(remote.branch, "b");
    // An empty inline table still creates an entry, equal to a default DependencyConfig.
    EXPECT_EQ(m.dependencies.at("none"), DependencyConfig{});
    EXPECT_EQ(m.dependencies.at("\"quoted\""), DependencyConfig::from_version("1"));
    // Unknown keys keep their raw value text in order of appearance: inline ones with their
    // quotes, section and package ones even when unquoted.
    EXPECT_EQ(remote.other_keys, (std::vector<std::pair<std::string, std::string>>{{"other", "\"x\""}}));
    EXPECT_EQ(m.dependencies.at("plain").other_keys,
              (std::vector<std::pair<std::string, std::string>>{{"ignored", "whatever"}}));
    EXPECT_EQ(m.dependencies.at("sect").other_keys, (std::vector<std::pair<std::string, std::string>>{{"anything", "1"}}));
    EXPECT_EQ(m.package.other_keys,
              (std::vector<std::pair<std::string, std::string>>{{"unknown", "not even quoted"}}));
    // Sections other than package and dependencies are kept by name, with their lines unparsed.
    ASSERT_EQ(m.other_sections.size(), 1u);
    EXPECT_EQ(m.other_sections[0].first, "other");
    EXPECT_EQ(m.other_sections[0].second, std::vector<std::string>{"x = y"});

    // The getters give nullopt when the entry lacks that field or when no entry has the name.
    EXPECT_EQ(m.get_dependency_path("plain"), fs::path("vendor/plain"));
    EXPECT_EQ(m.get_dependency_version("plain"), "1.2");
    EXPECT_FALSE(m.get_dependency_path("remote"));
    EXPECT_FALSE(m.get_dependency_version("missing"));
}

// A repeated key in `[dependencies]` does not merge as a section does: a's path and tag vanish and
// only the later version remains.
TEST(ManifestParse, LaterDependencyEntryReplacesEarlierWhole) {
    const OrlithManifest m = parse_ok(
        "[dependencies]\n"
        "a = { path = \"x\", tag = \"t\" }\n"
        "a = \"2\"\n");
    EXPECT_EQ(m.dependencies.at("a"), DependencyConfig::from_version("2"));
}

TEST(ManifestParse, ReportsEveryReaderError) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"\n# c\n[x]\n  lonely key  \n", "Syntax error in orlith.toml at line 4: '  lonely key  '"},
        {"key\r\n", "Syntax error in orlith.toml at line 1: 'key'"},
        {"[package] # main\n", "Syntax error in orlith.toml at line 1: '[package] # main'"},
        {"\xEF\xBB\xBF[package]\n", "Syntax error in orlith.toml at line 1: '\xEF\xBB\xBF[package]'"},
        {"[package]\nname = demo\n", "Expected quoted string, found: demo"},
        {"[package]\nname = \"demo\" # c\n", "Expected quoted string, found: \"demo\" # c"},
        {"[package]\nname = \"demo'\n", "Expected quoted string, found: \"demo'"},
        {"[package]\nname =\n", "Expected quoted string, found: "},
        {"[package]\nauthors = \"Ann\"\n",
         "Expected list starting with '[' and ending with ']', found: \"Ann\""},
        {"[package]\nauthors = [Ann]\n", "Expected quoted string, found: Ann"},
        {"[dependencies]\na =\n", "Expected string version or { inline table }, found: "},
        {"[dependencies]\na = 1.0\n", "Expected string version or { inline table }, found: 1.0"},
        {"[dependencies]\na = { path = \"x\"\n",
         "Expected string version or { inline table }, found: { path = \"x\""},
        {"[dependencies]\na = \"1'\n", "Expected string version or { inline table }, found: \"1'"},
        {"[dependencies]\na = { path }\n", "Malformed dependency table entry: 'path'"},
        {"[dependencies]\na = { tag = bare }\n", "Expected quoted string, found:  bare"},
        {"[dependencies.a]\npath = x\n", "Expected quoted string, found: x"},
    };
    // `parse_error` also fails the test when a text parses, so every case here must be rejected.
    for (const Case& c : cases) EXPECT_EQ(parse_error(c.text), c.message) << c.text;
}

// A comma splits an inline table or the authors list only between values:
// not inside a quoted value, an array or a nested table. A quote inside a
// value (there are no escapes) stays in it.
TEST(ManifestParse, CommasInsideValuesArraysAndTablesDoNotSplit) {
    const OrlithManifest m = parse_ok(
        "[package]\n"
        "authors = [\"Doe, Jane\", 'O\"Brien, Pat' ,\"Bo\"]\n"
        "[dependencies]\n"
        "comma = { path = \"x,y\", tag = 'a, b' }\n"
        "array = { path = \"../o\", features = [\"net\", \"tls\"], more = { a = 1, b = [2, 3] } }\n"
        "quote = { path = \"a\"b\", tag = \"t\" }\n"
        "tail = { version = \"1\" , branch = \"dev\" , }\n"
        "[dependencies.table]\n"
        "path = \"../t\"\n"
        "features = [\"net\", \"tls\"]\n");
    // A comma inside quotes does not split, and the double quote inside the single-quoted author
    // stays.
    EXPECT_EQ(m.package.authors, (std::vector<std::string>{"Doe, Jane", "O\"Brien, Pat", "Bo"}));
    EXPECT_EQ(m.dependencies.at("comma").path, fs::path("x,y"));
    EXPECT_EQ(m.dependencies.at("comma").tag, "a, b");
    const DependencyConfig& array = m.dependencies.at("array");
    EXPECT_EQ(array.path, fs::path("../o"));
    // Unknown values that are arrays or nested tables are kept as raw text, inner commas included.
    EXPECT_EQ(array.other_keys, (std::vector<std::pair<std::string, std::string>>{
                                    {"features", "[\"net\", \"tls\"]"}, {"more", "{ a = 1, b = [2, 3] }"}}));
    // With no escapes, "a"b" reads as a"b, and the comma after it still splits off the tag.
    EXPECT_EQ(m.dependencies.at("quote").path, fs::path("a\"b"));
    EXPECT_EQ(m.dependencies.at("quote").tag, "t");
    // Spaces before commas and a trailing comma before the closing brace are accepted.
    EXPECT_EQ(m.dependencies.at("tail").version, "1");
    EXPECT_EQ(m.dependencies.at("tail").branch, "dev");
    EXPECT_EQ(m.dependencies.at("table").other_keys,
              (std::vector<std::pair<std::string, std::string>>{{"features", "[\"net\", \"tls\"]"}}));
    // What the writer makes of it reads back the same.
    EXPECT_EQ(parse_ok(m.to_toml_string()), m);
}

TEST(ManifestParse, BlankLineOnlyAfterByteOrderMarkIsNotAnError) {
    // The mark is not white space: it makes its line a key-less line unless
    // that line is a key line anyway.
    EXPECT_EQ(parse_error("\xEF\xBB\xBF\n"), "Syntax error in orlith.toml at line 1: '\xEF\xBB\xBF'");
    parse_ok("\n\xEF\xBB\xBF" "a = \"1\"\n");
}

TEST(ManifestParseStringVal, QuotesMustMatch) {
    // Surrounding spaces are trimmed first; then the same quote character must open and close the
    // value.
    EXPECT_EQ(*manifest::parse_string_val("  'a b'  "), "a b");
    EXPECT_EQ(*manifest::parse_string_val("\"\""), "");
    // A lone quote counts as both ends and gives an empty string.
    EXPECT_EQ(*manifest::parse_string_val("\""), "");
    EXPECT_EQ(*manifest::parse_string_val("\"a\"b\""), "a\"b");
    // The error quotes the input untrimmed, leading and trailing spaces included.
    EXPECT_EQ(manifest::parse_string_val(" 'a\" ").error(), "Expected quoted string, found:  'a\" ");
    EXPECT_EQ(manifest::parse_string_val("").error(), "Expected quoted string, found: ");
}

TEST(ManifestWrite, InitApplicationManifestIsNineLinesAndStable) {
    OrlithManifest m;
    m.package.name = "hello";
    m.package.description = "Orlith application: hello";
    const std::string expected =
        "[package]\n"
        "name = \"hello\"\n"
        "version = \"0.1.0\"\n"
        "entrypoint = \"src/main.ol\"\n"
        "authors = []\n"
        "description = \"Orlith application: hello\"\n"
        "license = \"MIT\"\n"
        "\n"
        "[dependencies]\n";
    // Package keys come out in a fixed order, authors is written even when empty, the absent
    // repository is skipped, and an empty `[dependencies]` header ends the text. Parsing and
    // writing again gives the same nine lines.
    EXPECT_EQ(m.to_toml_string(), expected);
    EXPECT_EQ(parse_ok(expected).to_toml_string(), expected);
}

TEST(ManifestWrite, DefaultsAndDependencyLines) {
    OrlithManifest m;
    m.package.authors = {"Ann", "Bo"};
    // `reset` removes the license line altogether, whereas parsing `license = ""` keeps an empty
    // one.
    m.package.license.reset();
    m.package.repository = "r";
    // Entries are written sorted by name, so "Beta" with its capital letter comes before "alpha".
    m.dependencies["zeta"] = DependencyConfig::from_version("1.0");
    m.dependencies["alpha"] = DependencyConfig::from_path("..\\libs\\alpha");
    DependencyConfig both = DependencyConfig::from_path("p");
    both.version = "2";
    both.git = "ignored";
    m.dependencies["Beta"] = both;
    DependencyConfig git;
    git.git = "C:\\repos\\g";
    git.version = "not written";
    git.branch = "main";
    m.dependencies["gamma"] = git;
    DependencyConfig tagged;
    tagged.git = "g";
    tagged.tag = "v1";
    m.dependencies["delta"] = tagged;
    DependencyConfig branch_only;
    branch_only.branch = "dev";
    m.dependencies["omega"] = branch_only;
    // A backslash is a separator only where the host says so; elsewhere it
    // is part of a file name and must stay.
    const bool backslash_separates = platform::path_separator() == "\\";
    // The same host rule applies to the git value: gamma's backslashes also become slashes where a
    // backslash separates.
    const std::string alpha = backslash_separates ? "\"../libs/alpha\"" : "'..\\libs\\alpha'";
    const std::string gamma = backslash_separates ? "\"C:/repos/g\"" : "'C:\\repos\\g'";
    // Only a version-only entry becomes a bare string (zeta). Any other entry is an inline table
    // listing its set fields in the order version, path, git, tag, branch, so gamma's version is
    // written despite its text.
    EXPECT_EQ(m.to_toml_string(),
              "[package]\n"
              "name = \"unnamed-project\"\n"
              "version = \"0.1.0\"\n"
              "entrypoint = \"src/main.ol\"\n"
              "authors = [\"Ann\", \"Bo\"]\n"
              "repository = \"r\"\n"
              "\n"
              "[dependencies]\n"
              "Beta = { version = \"2\", path = \"p\", git = \"ignored\" }\n"
              "alpha = { path = " + alpha + " }\n"
              "delta = { git = \"g\", tag = \"v1\" }\n"
              "gamma = { version = \"not written\", git = " + gamma + ", branch = \"main\" }\n"
              "omega = { branch = \"dev\" }\n"
              "zeta = \"1.0\"\n");
}

// Rewriting loses nothing: entries without a version, path or Git
// location, keys and sections this version does not know all come back as
// they were read.
TEST(ManifestWrite, KeepsWhatItDoesNotUnderstand) {
    const std::string text =
        "top = \"level\"\n"
        "[package]\n"
        "name = \"demo\"\n"
        "edition = 2026\n"
        "[dependencies]\n"
        "x = { branch = \"dev\" }\n"
        "empty = {}\n"
        "g = { git = \"u\", optional = true, features = 'a' }\n"
        "[dependencies.s]\n"
        "version = \"1\"\n"
        "registry = \"mine\"\n"
        "[build]\n"
        "opt = 3\n"
        "[tools]\n"
        "t = \"1\"\n"
        "[build]\n"
        "debug = false\n";
    const OrlithManifest m = parse_ok(text);
    const std::string written = m.to_toml_string();
    // Writing adds the defaults the text lacked and puts unknown package keys after known ones. It
    // turns `[dependencies.s]` into an inline entry, sorts entries, keeps the top-level key first
    // and merges both `[build]` sections at the place of the first.
    EXPECT_EQ(written,
              "top = \"level\"\n"
              "[package]\n"
              "name = \"demo\"\n"
              "version = \"0.1.0\"\n"
              "entrypoint = \"src/main.ol\"\n"
              "authors = []\n"
              "license = \"MIT\"\n"
              "edition = 2026\n"
              "\n"
              "[dependencies]\n"
              "empty = {}\n"
              "g = { git = \"u\", optional = true, features = 'a' }\n"
              "s = { version = \"1\", registry = \"mine\" }\n"
              "x = { branch = \"dev\" }\n"
              "\n"
              "[build]\n"
              "opt = 3\n"
              "debug = false\n"
              "\n"
              "[tools]\n"
              "t = \"1\"\n");
    // The rewritten text must both parse to the same manifest and rewrite to itself unchanged.
    EXPECT_EQ(parse_ok(written), m);
    EXPECT_EQ(parse_ok(written).to_toml_string(), written);
}

TEST(ManifestWrite, ParseOfWriteGivesTheSameManifest) {
    // Manifest 0 stays default; 1 sets every package field; 2 mixes quotes, path forms and a
    // version with a path; 3 has all Git fields and non-ASCII bytes in a name and a version.
    std::vector<OrlithManifest> manifests(4);
    // The brace list fills package's members in declaration order, so reordering those members
    // changes what this line sets.
    manifests[1].package = {"n", "1.2.3", {"A B", "c@d"}, "lib.ol", "desc", "Apache-2.0", "repo", {}};
    manifests[2].package.description = "has \"quotes\" inside";
    manifests[2].dependencies["v"] = DependencyConfig::from_version("^1.0");
    manifests[2].dependencies["p"] = DependencyConfig::from_path("../p/q");
    manifests[2].dependencies["pv"] = DependencyConfig::from_path("/abs");
    manifests[2].dependencies["pv"].version = "0.1";
    manifests[3].dependencies["g"].git = "https://example.invalid/g.git";
    manifests[3].dependencies["g"].tag = "v2";
    manifests[3].dependencies["g"].branch = "main";
    manifests[3].dependencies["caf\xC3\xA9"] = DependencyConfig::from_version("\xE2\x82\xAC");
    for (const OrlithManifest& m : manifests) {
        const std::string text = m.to_toml_string();
        EXPECT_EQ(parse_ok(text), m) << text;
    }
}

class ManifestFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own directory named after the test, removed first so files left by an
        // earlier run cannot change the result.
        root_ = fs::temp_directory_path() /
                ("orlith_manifest_test_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        // `canonical` resolves links in the temporary path and needs the directory to exist, hence
        // it comes after creation. Paths the searches return can then compare equal to ones built
        // from root_.
        root_ = fs::canonical(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    // Parent folders are created first. A fatal ASSERT inside this void helper returns only from
    // the helper, not from the calling test.
    void write(const fs::path& rel, std::string_view text) {
        fs::create_directories((root_ / rel).parent_path());
        ASSERT_TRUE(platform::write_file(root_ / rel, text).ok());
    }
    fs::path root_;
};

TEST_F(ManifestFiles, FromFileReadsAndReportsFailures) {
    write("orlith.toml", "[package]\nname = \"f\"\n");
    auto ok = OrlithManifest::from_file(root_ / "orlith.toml");
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok->package.name, "f");

    const fs::path missing = root_ / "none.toml";
    // A missing file reports its path as UTF-8 and the system's reason, compared here as exact
    // text.
    EXPECT_EQ(OrlithManifest::from_file(missing).error(),
              "Could not read manifest at '" + platform::path_to_utf8(missing) +
                  "': No such file or directory");
    write("bad.toml", "oops\n");
    // A file with bad syntax gives the same message as parsing the text, without the file's path.
    EXPECT_EQ(OrlithManifest::from_file(root_ / "bad.toml").error(),
              "Syntax error in orlith.toml at line 1: 'oops'");
    write("latin1.toml", "name = \"\xE9\"\n");
    // Text the reader rejects before parsing counts as a read failure; `rfind` at position 0
    // checks only that the message starts with the read-failure prefix.
    EXPECT_EQ(OrlithManifest::from_file(root_ / "latin1.toml").error().rfind("Could not read manifest at '", 0),
              0u);
}

TEST_F(ManifestFiles, FindWalksUpToTheNearestRegularFile) {
    write("proj/orlith.toml", "");
    fs::create_directories(root_ / "proj/a/b");
    fs::create_directories(root_ / "empty/orlith.toml");  // a folder does not count
    // The walk starts at the given directory itself and goes upward, passing b and a, which hold
    // no manifest.
    EXPECT_EQ(OrlithManifest::find_in_dir_or_ancestors(root_ / "proj/a/b"),
              root_ / "proj" / "orlith.toml");
    EXPECT_EQ(OrlithManifest::find_in_dir_or_ancestors(root_ / "proj"), root_ / "proj/orlith.toml");
    EXPECT_FALSE(OrlithManifest::find_in_dir_or_ancestors(root_ / "empty"));
    // A manifest nearer to the start wins over proj's.
    write("proj/a/orlith.toml", "");
    EXPECT_EQ(OrlithManifest::find_in_dir_or_ancestors(root_ / "proj/a/b"),
              root_ / "proj/a/orlith.toml");
}

TEST_F(ManifestFiles, RelativeStartsWalkTheirOwnAncestorsOnly) {
    write("orlith.toml", "");  // the working directory's manifest
    fs::create_directories(root_ / "x/y");
    fs::create_directories(root_ / "other");
    write("other/inner/orlith.toml", "");
    // The working directory is saved so the last line can restore it for the tests that follow.
    const fs::path saved = fs::current_path();
    fs::current_path(root_ / "other");
    // "inner/.." is "other": it must not see other/inner/orlith.toml, and an
    // absolute walk from "other" finds root_/orlith.toml.
    EXPECT_EQ(OrlithManifest::find_in_dir_or_ancestors("inner/.."), root_ / "orlith.toml");
    // "../x/y" walks x/y, x, root_: never the working directory "other".
    write("other/orlith.toml", "");
    // other/orlith.toml, written just before, makes the working directory a candidate, so this
    // result shows the walk skipped it.
    EXPECT_EQ(OrlithManifest::find_in_dir_or_ancestors("../x/y"), root_ / "orlith.toml");
    // A plain relative start ends with the working directory's own manifest.
    EXPECT_EQ(OrlithManifest::find_in_dir_or_ancestors("inner"), fs::path("inner/orlith.toml"));
    // Neither sub nor sub/dir exists, and the walk still ends at the working directory's manifest,
    // returned as a relative path.
    EXPECT_EQ(OrlithManifest::find_in_dir_or_ancestors("sub/dir"), fs::path("orlith.toml"));
    fs::current_path(saved);
}
