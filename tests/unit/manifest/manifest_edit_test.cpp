// Adding, replacing and removing one dependency changes only that entry's
// lines: each case's result is compared line by line with the file a person
// would expect, and must read back as the manifest with exactly that change.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "manifest/manifest.h"
#include "platform/fs.h"
#include "platform/host.h"

using namespace orlith;

namespace {

// Everything a person may write that the editor must keep.
const std::string kFull =
    "# Project file, kept by hand\n"
    "\n"
    "top = \"level\"\n"
    "[package]\n"
    "name = \"demo\"\n"
    "version = '1.0.0'\n"
    "authors = [\"Doe, Jane\", 'Bo']\n"
    "edition = 2026\n"
    "\n"
    "# Libraries\n"
    "[dependencies]\n"
    "# the geometry library\n"
    "geom = { path = \"../geom\" }\n"
    "  \"quoted.key\" = \"1.0\"\n"
    "net = { version = \"2.0\", features = [\"net\", \"tls\"] }\n"
    "\n"
    "# (net's optional parts)\n"
    "\n"
    "[dependencies.other]\n"
    "# kept in its own table\n"
    "path = 'C:\\libs\\other'\n"
    "features = [\"net\", \"tls\"]\n"
    "\n"
    "[[bin]]\n"
    "name = \"a\"\n"
    "path = \"src/a.ol\"\n"
    "\n"
    "[[bin]]\n"
    "name = \"b\"\n"
    "\n"
    "[tool.fmt]\n"
    "\"a=b\" = 1\n"
    "literal = 'C:\\path'\n";

// kFull with `from` (which must occur once) replaced by `to`.
std::string full_with(std::string_view from, std::string_view to) {
    std::string text = kFull;
    const std::size_t at = text.find(from);
    // The second search starts one past the first hit, so a `from` that occurs twice fails the
    // case rather than editing only its first copy. For example, `features = ["net", "tls"]`
    // appears both in net's line and in the other table.
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
    // Replacing only when found keeps `replace` from getting npos; the failed EXPECT above has
    // already marked the case, and the text comes back unchanged.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Builds a path-only dependency from a UTF-8 string through `platform::path_from_utf8`, the same
// conversion the backslash test relies on when it compares the path read back.
DependencyConfig path_dep(std::string path) { return DependencyConfig::from_path(platform::path_from_utf8(path)); }

// Sets only git, tag and branch and leaves version and path as a default DependencyConfig has
// them. The expected inline line then holds git plus whichever of tag and branch is set, in that
// order.
DependencyConfig git_dep(std::string url, std::optional<std::string> tag, std::optional<std::string> branch) {
    DependencyConfig dep;
    dep.git = std::move(url);
    dep.tag = std::move(tag);
    dep.branch = std::move(branch);
    return dep;
}

// `before` is the input text and `name` is the key exactly as written in the file, quotes
// included, as with `"quoted.key"`. `after` is the whole text expected back, and `what` labels the
// case in failure output through SCOPED_TRACE.
struct EditCase {
    const char* what;
    std::string before;
    const char* name;
    std::optional<DependencyConfig> entry;  // nothing: remove the dependency
    std::string after;
};

// Splits after each line feed and keeps the feed, and any CR before it, in its line. A missing
// final line feed therefore shows as a last line without one, and empty text gives no lines.
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // With no line feed left, end is set to the last character so that `end + 1 - start` takes
        // the rest. For "a\nb" this gives "a\n", then "b".
        if (end == std::string_view::npos) end = text.size() - 1;
        lines.emplace_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

TEST(ManifestEdit, ChangesOnlyTheLinesOfTheEntry) {
    const std::string fresh = "fresh = { path = \"../fresh\" }\n";
    const std::string net_line = "net = { version = \"2.0\", features = [\"net\", \"tls\"] }\n";
    const std::string other_table =
        "[dependencies.other]\n"
        "# kept in its own table\n"
        "path = 'C:\\libs\\other'\n"
        "features = [\"net\", \"tls\"]\n"
        "\n";
    // Each kFull case builds its expected text with full_with, so it asserts that only the named
    // lines change and that every comment, quoting style, blank line and other section stays byte
    // for byte.
    const std::vector<EditCase> cases = {
        {"new path entry at the end of [dependencies]", kFull, "fresh", path_dep("../fresh"),
         full_with(net_line, net_line + fresh)},
        {"new Git entry with a tag", kFull, "g", git_dep("https://example.invalid/g.git", "v1.0.0", std::nullopt),
         full_with(net_line, net_line + "g = { git = \"https://example.invalid/g.git\", tag = \"v1.0.0\" }\n")},
        {"new Git entry with a branch", kFull, "h", git_dep("file:///srv/h", std::nullopt, "dev"),
         full_with(net_line, net_line + "h = { git = \"file:///srv/h\", branch = \"dev\" }\n")},
        {"new registry entry", kFull, "v", DependencyConfig::from_version("1.2.3"),
         full_with(net_line, net_line + "v = \"1.2.3\"\n")},
        {"inline entry replaced in place", kFull, "geom", DependencyConfig::from_version("2.0"),
         full_with("geom = { path = \"../geom\" }\n", "geom = \"2.0\"\n")},
        {"quoted, indented key keeps its indentation", kFull, "\"quoted.key\"", path_dep("../q"),
         full_with("  \"quoted.key\" = \"1.0\"\n", "  \"quoted.key\" = { path = \"../q\" }\n")},
        {"inline entry with an array replaced", kFull, "net", git_dep("https://example.invalid/n.git", "v2", "main"),
         full_with(net_line, "net = { git = \"https://example.invalid/n.git\", tag = \"v2\", branch = \"main\" }\n")},
        {"table entry stays a table", kFull, "other", git_dep("https://example.invalid/o.git", std::nullopt, "main"),
         full_with(other_table, "[dependencies.other]\n"
                                "# kept in its own table\n"
                                "git = \"https://example.invalid/o.git\"\n"
                                "branch = \"main\"\n"
                                "\n")},
        {"inline entry removed, its comment kept", kFull, "geom", std::nullopt,
         full_with("geom = { path = \"../geom\" }\n", "")},
        {"entry with an array removed", kFull, "net", std::nullopt, full_with(net_line, "")},
        {"table removed whole", kFull, "other", std::nullopt, full_with(other_table, "")},
        {"[dependencies] added when missing", "[package]\nname = \"x\"\n", "new", path_dep("../new"),
         "[package]\nname = \"x\"\n\n[dependencies]\nnew = { path = \"../new\" }\n"},
        {"[dependencies] added after a last empty line", "[package]\nname = \"x\"\n\n", "v",
         DependencyConfig::from_version("1"), "[package]\nname = \"x\"\n\n[dependencies]\nv = \"1\"\n"},
        {"empty manifest", "", "v", DependencyConfig::from_version("1"), "[dependencies]\nv = \"1\"\n"},
        {"empty [dependencies] at the end", "[package]\nname = \"x\"\n\n[dependencies]\n", "v",
         DependencyConfig::from_version("1"), "[package]\nname = \"x\"\n\n[dependencies]\nv = \"1\"\n"},
        {"new entry before trailing comments and the next section",
         "[dependencies]\na = \"1\"\n# b = \"2\"\n\n[tool]\nx = 1\n", "c", DependencyConfig::from_version("3"),
         "[dependencies]\na = \"1\"\nc = \"3\"\n# b = \"2\"\n\n[tool]\nx = 1\n"},
        {"the last [dependencies] section gets the new entry",
         "[dependencies]\na = \"1\"\n[tool]\nx = 1\n[dependencies]\nb = \"2\"\n[end]\n", "c",
         DependencyConfig::from_version("3"),
         "[dependencies]\na = \"1\"\n[tool]\nx = 1\n[dependencies]\nb = \"2\"\nc = \"3\"\n[end]\n"},
        {"line ends CR LF", "[package]\r\nname = \"x\"\r\n\r\n[dependencies]\r\na = \"1\"\r\n", "b",
         DependencyConfig::from_version("2"),
         "[package]\r\nname = \"x\"\r\n\r\n[dependencies]\r\na = \"1\"\r\nb = \"2\"\r\n"},
        {"no line feed at the end", "[dependencies]\na = \"1\"", "b", DependencyConfig::from_version("2"),
         "[dependencies]\na = \"1\"\nb = \"2\"\n"},
        {"last line replaced keeps its missing line feed", "[dependencies]\na = \"1\"", "a",
         DependencyConfig::from_version("2"), "[dependencies]\na = \"2\""},
        {"line first, later table dropped", "[dependencies]\nx = \"1\"\ny = \"1\"\n\n[dependencies.x]\npath = \"../x\"\n",
         "x", DependencyConfig::from_version("2"), "[dependencies]\nx = \"2\"\ny = \"1\"\n"},
        {"table first, later line dropped",
         "[dependencies.x]\nversion = \"1\"\n\n[dependencies]\nx = { path = \"p\" }\ny = \"1\"\n", "x",
         path_dep("q"), "[dependencies.x]\npath = \"q\"\n\n[dependencies]\ny = \"1\"\n"},
        {"table without keys gets them after its header", "[dependencies.x]\n# nothing yet\n[tool]\n", "x",
         DependencyConfig::from_version("1"), "[dependencies.x]\nversion = \"1\"\n# nothing yet\n[tool]\n"},
        {"table at the end removed with the empty lines before it",
         "[dependencies]\na = \"1\"\n\n[dependencies. x ]\n  path = \"../x\"\n\n", "x", std::nullopt,
         "[dependencies]\na = \"1\"\n"},
        {"table before a comment removed, the comment kept",
         "[dependencies.x]\npath = \"../x\"\n\n# tools\n[tool]\nk = 1\n", "x", std::nullopt,
         "# tools\n[tool]\nk = 1\n"},
        {"every line of the entry removed", "[dependencies]\nx = \"1\"\ny = \"2\"\nx = \"3\"\n", "x", std::nullopt,
         "[dependencies]\ny = \"2\"\n"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A present entry means add or replace through `with_dependency`; nullopt means remove
        // through `without_dependency`, including every line and table that names the key.
        const std::string edited = c.entry ? manifest::with_dependency(c.before, c.name, *c.entry)
                                           : manifest::without_dependency(c.before, c.name);
        // The line vectors give a failure message for each differing line; the string comparison
        // after them repeats the check on the whole text.
        EXPECT_EQ(lines_of(edited), lines_of(c.after));
        EXPECT_EQ(edited, c.after);

        // The text must also mean exactly the intended change. Parsing `before`, applying the
        // change to that manifest and comparing it with the parsed `after` catches an edit that
        // looks right but reads back differently.
        auto before = OrlithManifest::parse(c.before);
        auto after = OrlithManifest::parse(edited);
        ASSERT_TRUE(before.ok()) << before.error();
        ASSERT_TRUE(after.ok()) << after.error();
        OrlithManifest intended = *before;
        // The expected value is `recorded_form` of the entry rather than the entry itself. Parsed
        // keys keep their quotes, so `c.name` indexes the map as written.
        if (c.entry) intended.dependencies[c.name] = manifest::recorded_form(*c.entry);
        else intended.dependencies.erase(c.name);
        EXPECT_EQ(*after, intended);
    }
}

// A backslash in a path is part of a file name unless the host separates
// with it; either way the path reads back as recorded.
TEST(ManifestEdit, BackslashInAPathIsKeptWhereItIsNoSeparator) {
    const DependencyConfig entry = path_dep("../dep_back\\slash");
    const std::string edited = manifest::with_dependency("[dependencies]\n", "slash", entry);
    // The host decides the expected text. Where a backslash separates, the path is written with
    // forward slashes in double quotes. Elsewhere the backslash stays and the value goes in single
    // quotes, so TOML does not read it as an escape.
    const bool backslash_separates = platform::path_separator() == "\\";
    EXPECT_EQ(edited, backslash_separates ? "[dependencies]\nslash = { path = \"../dep_back/slash\" }\n"
                                          : "[dependencies]\nslash = { path = '../dep_back\\slash' }\n");
    auto reread = OrlithManifest::parse(edited);
    ASSERT_TRUE(reread.ok());
    // Both the whole entry and its path are compared, so on either kind of host the path read back
    // must equal the one `path_dep` built.
    EXPECT_EQ(reread->dependencies.at("slash"), manifest::recorded_form(entry));
    EXPECT_EQ(reread->dependencies.at("slash").path, entry.path);
}

// orlith.toml stays TOML: a value TOML would read as holding an escape
// sequence (a backslash) or an end of string (a double quote) is written as
// a literal string, in a [dependencies] line and in a table of its own. One
// that also holds a single quote has no such form and keeps double quotes.
TEST(ManifestEdit, ValuesWithABackslashAreLiteralStrings) {
    // `tag` is the value stored in the dependency; `written` is how it must appear in the file,
    // quotes included.
    struct Case {
        const char* tag;
        const char* written;
    };
    // Plain text keeps double quotes, and a backslash or a double quote moves the value into
    // single quotes. The last value holds both a single quote and a backslash, so no literal
    // string fits; it stays double-quoted and must still read back equal.
    const Case cases[] = {
        {"v1.0", "\"v1.0\""},
        {"v\\1", "'v\\1'"},
        {"C:\\x\\", "'C:\\x\\'"},
        {"say \"hi\"", "'say \"hi\"'"},
        {"it's\\here", "\"it's\\here\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const DependencyConfig entry = git_dep("https://example.invalid/g.git", c.tag, std::nullopt);
        const std::string line = manifest::with_dependency("[dependencies]\n", "g", entry);
        EXPECT_EQ(line, std::string("[dependencies]\ng = { git = \"https://example.invalid/g.git\", tag = ") +
                            c.written + " }\n");
        // Written over an existing `[dependencies.g]` table, the entry replaces its keys (`version
        // = "1"` disappears), one key per line with the same quoting as the inline form.
        const std::string table = manifest::with_dependency("[dependencies.g]\nversion = \"1\"\n", "g", entry);
        EXPECT_EQ(table, std::string("[dependencies.g]\ngit = \"https://example.invalid/g.git\"\ntag = ") +
                             c.written + "\n");
        // Both forms must parse back to exactly the entry, the double-quoted last case included.
        for (const std::string& text : {line, table}) {
            auto reread = OrlithManifest::parse(text);
            ASSERT_TRUE(reread.ok()) << reread.error();
            EXPECT_EQ(reread->dependencies.at("g"), entry);
        }
    }
    // The quoting rule also holds for the whole writer: a package description with a backslash
    // comes out single-quoted from `to_toml_string`.
    OrlithManifest m;
    m.package.description = "C:\\games";
    EXPECT_NE(m.to_toml_string().find("description = 'C:\\games'\n"), std::string::npos) << m.to_toml_string();
}
