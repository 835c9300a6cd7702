/*
 * Checks that the loader reads an entry file or standard module, replaces each include item in
 * place with the items of the file or module it names, and turns every failure into one error
 * string. Each test writes sources into the fixture's folder with write and path, then calls load,
 * load_names or load_error and compares the top-level names in order, or the whole message. The
 * standard modules come from loader_fixture_modules, a small set whose texts include one another;
 * they are enough to show de-duplication, cycles, nested failures and loading a module as the
 * entry point.
 */
#include <gtest/gtest.h>

#include "lexer/lexer.h"
#include "loader/loader.h"
#include "loader_fixture.h"
#include "parser/parser.h"

using namespace orlith;
using namespace loader_test;

namespace {

// The exact list that follows "Available standard modules:" in unknown-module errors. Messages are
// compared whole, so this must match the fixture's module set, names and order alike.
const std::string kFixtureModules =
    "std:math, std:string, std:json, std:hw, std:gui, std:audio, std:game, std:ui, std:icons";

// An empty subclass, so the tests report under the suite name Loader while sharing the fixture's
// folder and helpers.
class Loader : public LoaderFixture {};

}  // namespace

TEST_F(Loader, ExpandsEveryIncludeFormInPlace) {
    // One include of each accepted form: a "local:" path into a subfolder, a bare name padded with
    // blanks that are trimmed, a "std:" module, the "std/str" form, which brings in the string
    // module's string_up, and "local:" followed by an absolute path.
    write("main.ol",
          "let first = 1\n"
          "include \"local:lib/a.ol\"\n"
          "include \"  b.ol  \"\n"
          "include \"std:math\"\n"
          "include \"std/str\"\n"
          "include \"local:" + text(path("abs.ol")) + "\"\n"
          "let last = 2\n");
    write("lib/a.ol", "let a = 1\n");
    write("b.ol", "let b = 1\nfn b_fn() -> Int:\n    return 1\n");
    write("abs.ol", "let abs = 1\n");
    // b.ol gives two names, b and b_fn, so a file's whole item list takes the place of its
    // include, in the file's own order, between first and last.
    EXPECT_EQ(load_names("main.ol"),
              (Names{"first", "a", "b", "b_fn", "math_sq", "string_up", "abs", "last"}));
}

TEST_F(Loader, EachFileAndModuleIsExpandedOnceAtItsFirstInclude) {
    // Traced order: b.ol expands d.ol, then adds b, then std:string (string_up). c.ol's
    // "sub/../d.ol" normalizes to the d.ol already seen. "str" and "std/string" name the string
    // module again, and "local:./d.ol" is d once more, so all four add nothing.
    write("main.ol",
          "include \"b.ol\"\n"
          "include \"c.ol\"\n"
          "include \"str\"\n"
          "include \"std/string\"\n"
          "include \"local:./d.ol\"\n"
          "let main = 1\n");
    write("b.ol", "include \"d.ol\"\nlet b = 1\ninclude \"std:string\"\n");
    write("c.ol", "include \"sub/../d.ol\"\nlet c = 1\n");
    write("d.ol", "let d = 1\n");
    // The folder must exist so that "sub/../d.ol" canonicalizes to d.ol. normalize_path leaves a
    // path it cannot resolve unchanged, so without the folder d would be expanded a second time.
    fs::create_directories(path("sub"));
    EXPECT_EQ(load_names("main.ol"), (Names{"d", "b", "string_up", "c", "main"}));
}

TEST_F(Loader, ResultKeepsTheEntryProgramSpan) {
    write("main.ol", "\n\nlet x = 1\n");
    auto program = load("main.ol");
    ASSERT_TRUE(program.ok()) << program.error();
    EXPECT_EQ(program->span.line, 3u);
}

TEST_F(Loader, RelativeIncludesResolveAgainstTheIncludingFilesFolder) {
    // u.ol's "local:v.ol" must resolve in src/util, the folder of u.ol, not in src or the fixture
    // root.
    write("src/main.ol", "include \"local:util/u.ol\"\nlet main = 1\n");
    write("src/util/u.ol", "include \"local:v.ol\"\nlet u = 1\n");
    write("src/util/v.ol", "let v = 1\n");
    EXPECT_EQ(load_names("src/main.ol"), (Names{"v", "u", "main"}));
}

TEST_F(Loader, ModuleIncludesResolveAgainstTheUserFilesFolder) {
    // std:game includes a relative helper.ol. It is found in src because it resolves against the
    // folder of the user file that included the module. The entry is given as an absolute path.
    write("src/main.ol", "include \"std:game\"\n");
    write("src/helper.ol", "let helper = 1\n");
    EXPECT_EQ(load_names(text(path("src/main.ol"))), (Names{"helper", "game_thing"}));
}

TEST_F(Loader, NestedModulesShareOneVisitedSet) {
    // The second include adds only ui_thing. Names that the first include's module chain already
    // expanded are skipped, because one visited set covers both includes and every nested module.
    write("main.ol", "include \"std:icons\"\ninclude \"widgets\"\n");
    EXPECT_EQ(load_names("main.ol"), (Names{"gui_thing", "icons_thing", "string_up", "ui_thing"}));
}

TEST_F(Loader, BareTextIsAModuleOnlyWhenTheWorkingDirectoryHasNoSuchPath) {
    // While no "math" path exists in the working directory, the bare text is taken as the math
    // module.
    write("src/main.ol", "include \"math\"\n");
    EXPECT_EQ(load_names("src/main.ol"), (Names{"math_sq"}));

    // Once a folder "math" exists in the working directory, the same bare text is taken as a file.
    // It is then looked up beside the includer, as src/math, and is not found there.
    fs::create_directories(path("math"));
    EXPECT_EQ(load_error("src/main.ol"), "Include error at 1:1: Included file 'math' not found (looked at '" +
                                             text(path("src") / "math") + "')");

    // A prefixed text is a module even when a file of that name exists.
    write("src/std:math", "let file = 1\n");
    // A file literally named "std:math" sits beside the includer, yet the prefixed include still
    // yields math_sq and not the file's name.
    write("src/prefixed.ol", "include \"std:math\"\n");
    EXPECT_EQ(load_names("src/prefixed.ol"), (Names{"math_sq"}));
}

TEST_F(Loader, BareFileExistenceIsCheckedInTheWorkingDirectoryButReadBesideTheIncluder) {
    // Both copies exist. The root copy makes the bare text count as a file, but the copy that gets
    // read is src/x.ol, beside the includer.
    write("x.ol", "let cwd_copy = 1\n");
    write("src/x.ol", "let src_copy = 1\n");
    write("src/main.ol", "include \"x.ol\"\n");
    EXPECT_EQ(load_names("src/main.ol"), (Names{"src_copy"}));
}

// The positions are those of the include item: "3:1" in the first case because two lines come
// before it. The second case shows blanks after "local:" are trimmed for the lookup ("gone/x.ol")
// while the message keeps the text as written. In "std: math" the blank is not trimmed, so the
// module is unknown. Bare "time" is taken as a file, not as a module.
TEST_F(Loader, ReportsIncludeErrorsWithThePositionOfTheIncludeItem) {
    struct Case {
        std::string source;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"let x = 1\n  \ninclude \"nope.ol\"\n",
         "Include error at 3:1: Included file 'nope.ol' not found (looked at '" + text(path("nope.ol")) + "')"},
        {"include \"local: gone/x.ol \"\n",
         "Include error at 1:1: Included file 'local: gone/x.ol ' not found (looked at '" +
             text(path("gone/x.ol")) + "')"},
        {"include \"std:nothing\"\n",
         "Include error at 1:1: Unknown standard library module 'std:nothing'. Available standard modules: " +
             kFixtureModules},
        {"include \"std: math\"\n",
         "Include error at 1:1: Unknown standard library module 'std: math'. Available standard modules: " +
             kFixtureModules},
        {"include \"std:std:math\"\n",
         "Include error at 1:1: Unknown standard library module 'std:std:math'. Available standard modules: " +
             kFixtureModules},
        // Known name, but its module text is not in the set: not claimed.
        {"include \"std:time\"\n",
         "Include error at 1:1: Unknown standard library module 'std:time'. Available standard modules: " +
             kFixtureModules},
        {"include \"time\"\n",
         "Include error at 1:1: Included file 'time' not found (looked at '" + text(path("time")) + "')"},
        {"include \"ext: /x\"\n", "Include error at 1:1: Empty package name in 'ext: /x'"},
        {"include \"ext:\"\n", "Include error at 1:1: Empty package name in 'ext:'"},
        // Control characters of the include text and the path are escaped in
        // the message, so it cannot steer a terminal.
        {"include \"zz\x1b[2J\x07\"\n", "Include error at 1:1: Included file 'zz\\u001b[2J\\u0007' not found (looked at '" +
                                                text(path("zz")) + "\\u001b[2J\\u0007')"},
        {"include \"std:\x1b[2J\"\n",
         "Include error at 1:1: Unknown standard library module 'std:\\u001b[2J'. Available standard modules: " +
             kFixtureModules},
        {"include \"ext:\x1b[2J\"\n",
         "Include error at 1:1: External module '\\u001b[2J' not found. Ensure it is listed under [dependencies] in "
         "'orlith.toml' or installed in 'orlith_modules/'."},
    };
    // Each case overwrites main.ol, so the cases do not affect one another; the streamed source
    // labels any failure.
    for (const Case& c : cases) {
        write("main.ol", c.source);
        EXPECT_EQ(load_error("main.ol"), c.message) << c.source;
    }
}

// The system would read a path only up to a NUL, so "a.ol<NUL>x" must not
// quietly load "a.ol": such a text names no file, folder or package.
TEST_F(Loader, IncludeTextsHoldingNulNameNoFile) {
    using namespace std::string_literals;
    write("a.ol", "let a = 1\n");
    // The package files exist, so a lookup that stopped at the NUL would find them; the expected
    // messages show it does not.
    write("orlith_modules/pkg/src/lib.ol", "let pkg = 1\n");
    write("orlith_modules/pkg/src/sub.ol", "let sub = 1\n");
    const struct {
        std::string include;
        std::string message;
    } cases[] = {
        // The NUL is shown escaped, as every control character in a message.
        {"a.ol\0x"s, "Include error at 1:1: Included file 'a.ol\\u0000x' not found (looked at '"s +
                         text(path("a.ol")) + "\\u0000x')"s},
        {"local:a.ol\0"s, "Include error at 1:1: Included file 'local:a.ol\\u0000' not found (looked at '"s +
                              text(path("a.ol")) + "\\u0000')"s},
        {"ext:pkg\0x"s, "Include error at 1:1: External module 'pkg\\u0000x' not found. Ensure it is listed under "
                         "[dependencies] in 'orlith.toml' or installed in 'orlith_modules/'."s},
        {"ext:pkg/sub.ol\0x"s, "Include error at 1:1: Submodule 'sub.ol\\u0000x' of package 'pkg' not found in '"s +
                                   text(path("orlith_modules/pkg")) + "'"},
    };
    for (const auto& c : cases) {
        write("main.ol", "include \"" + c.include + "\"\n");
        EXPECT_EQ(load_error("main.ol"), c.message);
    }
    // The same rule for the entry path itself: a NUL there gives a read failure with "Invalid
    // argument".
    EXPECT_EQ(load_error("a.ol\0"s), "Could not read file 'a.ol\\u0000': Invalid argument"s);
}

TEST_F(Loader, DetectsCycles) {
    // a.ol and b.ol include each other, and self.ol includes itself. The chain lists normalized
    // paths from the entry back to the repeated file.
    write("a.ol", "let a = 1\ninclude \"b.ol\"\n");
    write("b.ol", "\n  \ninclude \"a.ol\"\n");
    write("self.ol", "include \"self.ol\"\n");
    const std::string a = text(path("a.ol"));
    const std::string b = text(path("b.ol"));
    EXPECT_EQ(load_error("a.ol"), "Circular include detected at 3:1: " + a + " -> " + b + " -> " + a);
    EXPECT_EQ(load_error("self.ol"),
              "Circular include detected at 1:1: " + text(path("self.ol")) + " -> " + text(path("self.ol")));

    write("main.ol", "let m = 1\ninclude \"std:hw\"\n");
    EXPECT_EQ(load_error("main.ol"),
              "Circular include detected at 1:1: " + text(path("main.ol")) + " -> <std:hw> -> <std:audio> -> <std:hw>");
}

TEST_F(Loader, FailuresOfNestedLoadsPassThroughUnchanged) {
    // bad.ol is reached two levels down. Its parse error must keep its own "In '<path>':" prefix,
    // and the outer includes must not add theirs. rfind(..., 0) == 0 tests for a prefix only.
    write("main.ol", "include \"sub/inner.ol\"\n");
    write("sub/inner.ol", "include \"bad.ol\"\n");
    write("sub/bad.ol", "let x = (\n");
    const std::string message = load_error("main.ol");
    EXPECT_EQ(message.rfind("In '" + text(path("sub/bad.ol")) + "': Parse error at ", 0), 0u) << message;

    // A lexer failure passes through in the same way, with its column inside bad.ol.
    write("sub/bad.ol", "let s = \"\\q\"\n");
    EXPECT_EQ(load_error("main.ol"), "In '" + text(path("sub/bad.ol")) +
                                         "': Lexer error at 1:11: Unknown escape sequence '\\q' in string literal");

    // A failing standard module is named by its key rather than a path.
    write("main.ol", "include \"std:json\"\n");
    EXPECT_EQ(load_error("main.ol").rfind("In standard module 'std:json': Parse error at ", 0), 0u);
}

TEST_F(Loader, UnreadableFilesAreReported) {
    // The entry name keeps the form it was given in, while an included file is reported by its
    // full path.
    EXPECT_EQ(load_error("missing.ol"), "Could not read file 'missing.ol': No such file or directory");

    fs::create_directories(path("folder.ol"));
    write("main.ol", "include \"folder.ol\"\n");
    EXPECT_EQ(load_error("main.ol"), "Could not read file '" + text(path("folder.ol")) + "': Is a directory");

    // Bytes that are not valid UTF-8 count as a read failure. Only the prefix is checked, since
    // the reason text is not pinned down.
    write("latin1.ol", "let s = \"caf\xE9\"\n");
    EXPECT_EQ(load_error("latin1.ol").rfind("Could not read file '" + text(path("latin1.ol")) + "': ", 0), 0u);
}

TEST_F(Loader, DeepIncludeChainsFailInsteadOfExhaustingTheStack) {
    // A chain of kMaxIncludeDepth + 5 files, each including the next. Loading it must give the
    // depth error rather than recursing until the stack runs out.
    const int files = static_cast<int>(loader::kMaxIncludeDepth) + 5;
    for (int i = 0; i < files; ++i) {
        write("f" + std::to_string(i) + ".ol", "include \"f" + std::to_string(i + 1) + ".ol\"\n");
    }
    write("f" + std::to_string(files) + ".ol", "let end = 1\n");
    EXPECT_EQ(load_error("f0.ol"), "Include error at 1:1: Includes nested more than 200 levels deep");

    // Overwriting f150 ends the chain 150 includes deep, inside the limit, so it loads to the
    // single name end.
    write("f150.ol", "let end = 1\n");
    EXPECT_EQ(load_names("f0.ol"), (Names{"end"}));
}

TEST_F(Loader, LoadsAStandardModuleAsTheEntryPoint) {
    // The blanks around " std:ui " are trimmed, and the module's nested includes expand as they do
    // from a file.
    EXPECT_EQ(load_names(" std:ui "), (Names{"gui_thing", "string_up", "icons_thing", "ui_thing"}));
    // The entry module's own key is not recorded, so hw -> audio -> hw expands
    // hw once more before the cycle shows.
    EXPECT_EQ(load_error("std/hw"), "Circular include detected at 1:1: <std:audio> -> <std:hw> -> <std:audio>");
    // An unknown entry module is reported without a position, with "Available:" instead of the
    // include form's wording, and with the untrimmed text in quotes.
    EXPECT_EQ(load_error(" std:nope"), "Unknown standard library module ' std:nope'. Available: " + kFixtureModules);
    EXPECT_EQ(load_error("std:json").rfind("In standard module 'std:json': Parse error at ", 0), 0u);
    // Relative includes inside an entry module resolve against ".".
    write("helper.ol", "let helper = 1\n");
    // The module's relative include finds helper.ol in the root, because an entry module resolves
    // against ".".
    EXPECT_EQ(load_names("std:game"), (Names{"helper", "game_thing"}));
}

TEST_F(Loader, CollectsEveryIncludedFileAndModuleKey) {
    // lib.ol reaches sub/x.ol, and std:ui brings in its module chain.
    write("main.ol", "include \"lib.ol\"\ninclude \"std:ui\"\n");
    write("lib.ol", "include \"sub/x.ol\"\n");
    write("sub/x.ol", "let x = 1\n");
    auto files = loader::collect_included_files("main.ol", orlith_test::loader_fixture_modules());
    ASSERT_TRUE(files.ok()) << files.error();
    // The set holds the entry file, each included file as its normalized path and each module as
    // its <std:name> key.
    EXPECT_EQ(*files, (loader::VisitedSet{path("main.ol"), path("lib.ol"), path("sub/x.ol"), "<std:ui>",
                                          "<std:gui>", "<std:string>", "<std:icons>"}));

    write("sub/x.ol", "include \"none.ol\"\n");
    // If any nested include fails, the collection fails with that include's error and returns no
    // set.
    EXPECT_EQ(loader::collect_included_files("main.ol", orlith_test::loader_fixture_modules()).error(),
              "Include error at 1:1: Included file 'none.ol' not found (looked at '" + text(path("sub/none.ol")) +
                  "')");
}

TEST_F(Loader, ResolvesIncludesOfAnAlreadyParsedDocument) {
    write("doc.ol", "let saved = 1\n");
    write("other.ol", "include \"doc.ol\"\nlet other = 1\n");
    // The document is built from text in memory, so it has no path; its include still reads
    // other.ol, which reads doc.ol from disk.
    auto tokens = Lexer("include \"other.ol\"\nlet unsaved = 1\n").tokenize();
    ASSERT_TRUE(tokens.ok());
    auto parsed = Parser(std::move(tokens).value()).parse_program();
    ASSERT_TRUE(parsed.ok());
    // The document itself is not on the stack: including it again reads the saved file.
    auto program = loader::resolve_includes(*parsed, ".", orlith_test::loader_fixture_modules());
    ASSERT_TRUE(program.ok()) << program.error();
    EXPECT_EQ(names(*program), (Names{"saved", "other", "unsaved"}));
    EXPECT_EQ(parsed->items.size(), 2u);  // the input is left alone
}

TEST(LoaderNormalizePath, CanonicalWhenResolvableElseUnchanged) {
    // temp is canonicalized first so that the comparison does not depend on links in the system's
    // temp path.
    const fs::path temp = fs::canonical(fs::temp_directory_path());
    EXPECT_EQ(loader::normalize_path(temp / "."), temp);
    // The path does not exist, so it comes back exactly as given; "no/such/.." is not collapsed
    // lexically.
    EXPECT_EQ(loader::normalize_path("no/such/../file.ol"), fs::path("no/such/../file.ol"));
}

// A regular file is read whole in one buffer of its size, so a source larger
// than the limit for pipes and devices loads (here mostly a comment of NUL
// bytes: a sparse file, made at once); included, it loads as well.
TEST_F(Loader, RegularSourcesLargerThanTheStreamLimitLoad) {
    // One byte over the limit for unsized sources. The assertion guards the premise that the limit
    // for regular files is still larger.
    const std::uint64_t size = loader::kSourceLimits.unsized + 1;
    ASSERT_GT(loader::kSourceLimits.sized, size);
    write("big.ol", "let big = 1\n#");
    // Extending the file pads it with zero bytes after "#", so they fall inside that comment and
    // only big is declared.
    fs::resize_file(path("big.ol"), size);
    write("main.ol", "include \"big.ol\"\nlet after = 2\n");
    EXPECT_EQ(load_names("big.ol"), (Names{"big"}));
    EXPECT_EQ(load_names("main.ol"), (Names{"big", "after"}));
}
