// A throw-away project tree in a temporary folder that is also the working
// directory while a test runs, and helpers to read loaded programs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "loader/loader.h"
#include "platform/fs.h"

namespace orlith_test {
// The module texts passed to every `load_program` call made through the fixture.
orlith::stdlib::ModuleTexts loader_fixture_modules();
}

namespace loader_test {

namespace fs = std::filesystem;

// The names of the functions and `let` statements of a program, in order.
inline std::vector<std::string> names(const orlith::Program& program) {
    // Items that are neither functions nor `let` statements show as `?`, so an unexpected item
    // still shows up in the comparison.
    std::vector<std::string> out;
    for (const orlith::Item& item : program.items) {
        if (const auto* fn = item.as<orlith::FunctionDecl>()) out.push_back(fn->name);
        else if (const auto* stmt = item.as<orlith::Stmt>(); stmt && stmt->as<orlith::LetStmt>())
            out.push_back(stmt->as<orlith::LetStmt>()->name);
        else out.push_back("?");
    }
    return out;
}

// UTF-8 text of a path, used to build the exact paths that appear in expected loader messages.
inline std::string text(const fs::path& path) { return orlith::platform::path_to_utf8(path); }

class LoaderFixture : public ::testing::Test {
protected:
    // The folder name joins the suite and test names, so each test has its own tree. Leftovers
    // from an earlier run are removed first.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() /
                (std::string("orlith_loader_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        // `canonical` resolves symlinks in the temporary path, so the absolute paths that `path()`
        // returns are already in resolved form when they appear in expected messages.
        root_ = fs::canonical(root_);
        saved_cwd_ = fs::current_path();
        // The working directory is process-wide. Relative entry names and working-directory
        // lookups resolve inside the tree until `TearDown` restores it.
        fs::current_path(root_);
    }
    void TearDown() override {
        fs::current_path(saved_cwd_);
        fs::remove_all(root_);
    }

    // Parent folders are created on demand, and existing files are rewritten, which tests use to
    // change a file between loads. `ASSERT_TRUE` in a void helper returns only from `write`, not
    // from the test.
    void write(const std::string& rel, std::string_view contents) {
        const fs::path path = root_ / rel;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(orlith::platform::write_file(path, contents).ok()) << rel;
    }
    fs::path path(const std::string& rel) const { return root_ / rel; }

    orlith::Result<orlith::Program> load(const std::string& entry) const {
        return orlith::loader::load_program(entry, orlith_test::loader_fixture_modules());
    }
    // A load failure is recorded as a non-fatal failure that includes the loader's message. It
    // returns an empty list, so the caller's comparison also fails.
    std::vector<std::string> load_names(const std::string& entry) const {
        auto program = load(entry);
        EXPECT_TRUE(program.ok()) << (program.ok() ? "" : program.error());
        return program.ok() ? names(*program) : std::vector<std::string>{};
    }
    // Returns an empty string when the load unexpectedly succeeds, after recording a non-fatal
    // failure naming the entry.
    std::string load_error(const std::string& entry) const {
        auto program = load(entry);
        EXPECT_FALSE(program.ok()) << entry;
        return program.ok() ? "" : program.error();
    }

    fs::path root_;
    fs::path saved_cwd_;
};

using Names = std::vector<std::string>;

}  // namespace loader_test
