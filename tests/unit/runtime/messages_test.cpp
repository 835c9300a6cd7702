#include "runtime/messages.h"

#include <gtest/gtest.h>

using namespace orlith::runtime;

TEST(RuntimeMessages, Texts) {
    EXPECT_EQ(msg::range_expects_int("Float"), "'range' expects Int, got 'Float'");
    EXPECT_EQ(msg::range_expects_ints("Int", "String"), "'range' expects Ints, got ('Int', 'String')");
    EXPECT_EQ(msg::range_expects_three_ints(), "'range' expects (Int, Int, Int)");
    EXPECT_EQ(msg::range_argument_count(4), "'range' expects 1 to 3 arguments, got 4");
    EXPECT_EQ(msg::fs_expects_path("fs_read_to_string"), "'fs_read_to_string' expects 1 argument (path)");
    EXPECT_EQ(msg::fs_expects_path_and_content("fs_write_to_string"),
              "'fs_write_to_string' expects 2 arguments: (path, content)");
    EXPECT_EQ(msg::fs_path_type("fs_list_dir", "Int"), "'fs_list_dir' path must be String, got 'Int'");
    EXPECT_EQ(msg::fs_content_type("fs_append_to_string", "Bool"),
              "'fs_append_to_string' content must be String, got 'Bool'");
    EXPECT_EQ(msg::os_sleep_expects_ms(), "'os_sleep_ms' expects 1 argument (ms)");
    EXPECT_EQ(msg::os_sleep_ms_type("Float"), "'os_sleep_ms' ms must be Int, got 'Float'");
    EXPECT_EQ(msg::cannot_allocate("array_new", 5), "'array_new' cannot allocate 5 elements");
}
