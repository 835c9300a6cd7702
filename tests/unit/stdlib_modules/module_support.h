// Shared pieces of the core-module tests: what each module promises to
// declare, and a scratch folder to write entry programs into.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ast.h"
#include "platform/fs.h"

namespace stdlib_modules_test {

namespace fs = std::filesystem;

// What a module declares, in text order: "fn name: type", "struct Name: constructor type",
// "let NAME: type" or "include path".
struct ModuleShape {
    const char* name;
    const char* header;
    std::vector<std::string> items;
    std::vector<std::string> aliases = {};  // every name that reaches it (graphical modules)
};

const std::vector<ModuleShape>& core_modules();
const std::vector<ModuleShape>& graphical_modules();
// Both lists, core first.
std::vector<ModuleShape> all_modules();

// The built-in source of std:<name>; an unknown module fails the test.
std::string_view module_text(std::string_view name);

// Lexes and parses a module text; an error fails the test.
orlith::Program parse(std::string_view name, std::string_view text);

// A scratch folder for entry files, removed afterwards.
class ModuleProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() /
                (std::string("orlith_stdlib_modules_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Bare includes ("json") look for a file of that name in the working
        // directory first, so run where nothing can shadow a module.
        saved_cwd_ = fs::current_path();
        fs::current_path(root_);
    }
    void TearDown() override {
        fs::current_path(saved_cwd_);
        fs::remove_all(root_);
    }

    fs::path write(const std::string& file, std::string_view contents) {
        const fs::path path = root_ / file;
        EXPECT_TRUE(orlith::platform::write_file(path, contents).ok()) << file;
        return path;
    }

    fs::path root_;
    fs::path saved_cwd_;
};

}  // namespace stdlib_modules_test
