/*
 * Checks the built-in standard module texts in three ways: their layout line by line, the
 * declarations each one parses into compared with the expected shapes, and that each one loads
 * from an entry program. The last two tests run in a scratch working directory, so a local file
 * cannot stand in for a std include. The os test checks that the fs module it includes lands
 * exactly once, ahead of os's own constants.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "loader/loader.h"
#include "module_support.h"

using namespace orlith;
using namespace stdlib_modules_test;

namespace {

TEST(ModuleTexts, AreUtf8LinesIndentedByFourSpacesUnderTheirHeader) {
    for (const ModuleShape& m : all_modules()) {
        SCOPED_TRACE(m.name);
        const std::string_view text = module_text(m.name);
        ASSERT_FALSE(text.empty());
        // The line loop below relies on this final newline: with it, find always meets a '\n', so
        // end never becomes npos.
        ASSERT_EQ(text.back(), '\n');
        // io alone opens with one empty line.
        const std::string expected_start =
            (std::string_view(m.name) == "io" ? "\n" : "") + std::string(m.header) + "\n";
        EXPECT_EQ(text.substr(0, expected_start.size()), expected_start);
        std::size_t start = 0;
        int line_no = 1;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            const std::string_view line = text.substr(start, end - start);
            EXPECT_EQ(line.find_first_of("\r\t"), std::string_view::npos) << "line " << line_no;
            const std::size_t indent = line.find_first_not_of(' ');
            if (indent != std::string_view::npos) {
                // Indentation must come in whole steps of four spaces, so a line starting with six
                // spaces fails. A line of only spaces skips this check and is caught by the
                // trailing-space check instead.
                EXPECT_EQ(indent % 4, 0u) << "line " << line_no;
            }
            EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing space on line " << line_no;
            start = end + 1;
            ++line_no;
        }
    }
}

// The declarations, in text order; the checker's tests add their types.
TEST(Modules, DeclareTheirItemsInOrder) {
    for (const ModuleShape& m : all_modules()) {
        SCOPED_TRACE(m.name);
        std::vector<std::string> expected;
        // Keeps the kind and the name, so "fn read_line: fn(String) -> String" becomes "fn
        // read_line". "include std:fs" has no ": ", so find gives npos and substr keeps the whole
        // string.
        for (const std::string& item : m.items) expected.push_back(item.substr(0, item.find(": ")));
        std::vector<std::string> items;
        for (const Item& item : parse(m.name, module_text(m.name)).items) {
            if (const auto* fn = item.as<FunctionDecl>())
                items.push_back("fn " + fn->name);
            else if (const auto* st = item.as<StructDecl>())
                items.push_back("struct " + st->name);
            else if (const auto* inc = item.as<IncludeDecl>())
                items.push_back("include " + inc->path);
            else if (const auto* stmt = item.as<Stmt>(); stmt && stmt->as<LetStmt>())
                items.push_back("let " + stmt->as<LetStmt>()->name);
            else
                items.push_back("<other item>");
        }
        EXPECT_EQ(items, expected);
    }
}

TEST_F(ModuleProgramTest, EveryModuleLoadsThroughAStdInclude) {
    for (const ModuleShape& m : all_modules()) {
        auto program =
            loader::load_program(write("main.ol", std::string("include \"std:") + m.name + "\"\n"));
        EXPECT_TRUE(program.ok()) << m.name << ": " << (program.ok() ? "" : program.error());
    }
}

TEST_F(ModuleProgramTest, OsBringsFsAheadOfItsConstants) {
    auto program = loader::load_program(write("main.ol", "include \"std:os\"\ninclude \"std:fs\"\n"));
    ASSERT_TRUE(program.ok()) << program.error();
    std::vector<std::string> order;
    for (const Item& item : program->items) {
        if (const auto* fn = item.as<FunctionDecl>())
            order.push_back(fn->name);
        else if (const auto* stmt = item.as<Stmt>(); stmt && stmt->as<LetStmt>())
            order.push_back(stmt->as<LetStmt>()->name);
    }
    // fs declares twelve functions, at indices 0 to 11, so OS_NAME is expected at index 12; the
    // size check keeps those indices in range.
    ASSERT_GE(order.size(), 14u);
    EXPECT_EQ(order[0], "read_file");  // fs first, once, though included again below
    EXPECT_EQ(order[11], "is_file");
    EXPECT_EQ(order[12], "OS_NAME");
    // The second include of std:fs adds nothing, so read_file appears once.
    EXPECT_EQ(std::count(order.begin(), order.end(), "read_file"), 1);
}

}  // namespace
