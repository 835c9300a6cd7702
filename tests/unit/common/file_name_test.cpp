/*
 * Runs each name through is_valid_file_name twice, with the flag off and on. The two columns
 * differ only for reserved device names, which the flag rejects in any letter case and with any
 * extension.
 */
#include "common/file_name.h"

#include <gtest/gtest.h>

using namespace orlith;

namespace {

TEST(FileName, Validator) {
    struct Case {
        std::string_view name;
        bool valid;          // on a host without reserved device names
        bool valid_windows;  // with them
    };
    // "com0", "console" and "lpt10" stay valid, so only exact names with digits one to nine count.
    // Separators, "C:", control bytes, DEL and the encoded C1 byte fail either way.
    const Case cases[] = {
        {"demo", true, true},
        {"my_pkg-1.2.0", true, true},
        {".git", true, true},
        {"..a", true, true},
        {"caf\xC3\xA9", true, true},
        {"", false, false},
        {".", false, false},
        {"..", false, false},
        {"a/b", false, false},
        {"a\\b", false, false},
        {"C:", false, false},
        {"tab\there", false, false},
        {std::string_view("nul\0x", 5), false, false},
        {"del\x7f", false, false},
        {"c1\xC2\x85", false, false},
        {"con", true, false},
        {"CON", true, false},
        {"nul.txt", true, false},
        {"Aux .tar.gz", true, false},
        {"com1", true, false},
        {"LPT9.log", true, false},
        {"com0", true, true},
        {"console", true, true},
        {"lpt10", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_valid_file_name(c.name, false), c.valid) << c.name;
        EXPECT_EQ(is_valid_file_name(c.name, true), c.valid_windows) << c.name;
    }
}

}  // namespace
