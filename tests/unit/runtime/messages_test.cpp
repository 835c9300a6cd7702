/*
 * Pins the exact wording of the runtime error messages: each msg helper splices a builtin's name,
 * a received type name or a count into a fixed sentence. Builtin names and type names appear in
 * single quotes, and expected argument lists appear in parentheses. Any change to the wording
 * shows up here.
 */
#include "runtime/messages.h"

#include <gtest/gtest.h>

using namespace orlith::runtime;

TEST(RuntimeMessages, Texts) {
    EXPECT_EQ(msg::range_expects_int("Float"), "'range' expects Int, got 'Float'");
    // With two arguments the received types are shown as a parenthesised pair, each one quoted.
    EXPECT_EQ(msg::range_expects_ints("Int", "String"), "'range' expects Ints, got ('Int', 'String')");
    EXPECT_EQ(msg::range_expects_three_ints(), "'range' expects (Int, Int, Int)");
    EXPECT_EQ(msg::range_argument_count(4), "'range' expects 1 to 3 arguments, got 4");
    // The fs and map helpers take the builtin's name as their first argument, so one sentence
    // serves several builtins.
    EXPECT_EQ(msg::fs_expects_path("fs_read_to_string"), "'fs_read_to_string' expects 1 argument (path)");
    EXPECT_EQ(msg::fs_expects_path_and_content("fs_write_to_string"),
              "'fs_write_to_string' expects 2 arguments: (path, content)");
    EXPECT_EQ(msg::fs_path_type("fs_list_dir", "Int"), "'fs_list_dir' path must be String, got 'Int'");
    EXPECT_EQ(msg::fs_content_type("fs_append_to_string", "Bool"),
              "'fs_append_to_string' content must be String, got 'Bool'");
    EXPECT_EQ(msg::os_sleep_expects_ms(), "'os_sleep_ms' expects 1 argument (ms)");
    EXPECT_EQ(msg::os_sleep_ms_type("Float"), "'os_sleep_ms' ms must be Int, got 'Float'");
    EXPECT_EQ(msg::len_expects_argument(), "'len' expects 1 argument");
    EXPECT_EQ(msg::len_unsupported("Int"), "'len' not supported for type 'Int'");
    EXPECT_EQ(msg::push_expects_arguments(), "'push' expects 2 arguments: (array, element)");
    EXPECT_EQ(msg::push_expects_array("Tuple"), "'push' expects an Array as first argument, got 'Tuple'");
    EXPECT_EQ(msg::array_new_expects_arguments(), "'array_new' expects 2 arguments: (length, default_val)");
    EXPECT_EQ(msg::array_new_length_type("Float"), "'array_new' length must be Int, got 'Float'");
    EXPECT_EQ(msg::map_expects_map_and_key("map_remove"), "'map_remove' expects 2 arguments: (map, key)");
    EXPECT_EQ(msg::map_first_not_map("map_get", "Array"), "'map_get' expects a Map as first argument, got 'Array'");
    EXPECT_EQ(msg::map_expects_map("map_keys"), "'map_keys' expects 1 argument: (map)");
    EXPECT_EQ(msg::map_not_map("map_values", "Null"), "'map_values' expects a Map, got 'Null'");
    // The count is printed as a plain number before the word elements.
    EXPECT_EQ(msg::cannot_allocate("array_new", 5), "'array_new' cannot allocate 5 elements");
}
