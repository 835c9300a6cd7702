// A temporary project folder whose name holds a "+" and a blank, and the
// file URIs of the documents in it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "net/url_coding.h"
#include "platform/fs.h"

namespace orlith::lsp::test_support {

class ProjectFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() /
            ("orlith lsp+" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        root_ = std::filesystem::canonical(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void write(std::string_view name, std::string_view text) {
        ASSERT_TRUE(platform::write_file(root_ / name, text).ok());
    }

    // The URI an editor sends for a file of the folder: blanks escaped, "+" not.
    std::string uri(std::string_view name) const {
        std::string path = platform::path_to_utf8(root_ / name);
        std::string out = "file://";
        for (char c : path) {
            if (c == ' ') {
                out += "%20";
            } else {
                out += c;
            }
        }
        return out;
    }

    std::filesystem::path root_;
};

}  // namespace orlith::lsp::test_support
