// The core built-ins called directly, with argument lists that a checked
// program cannot produce (the checker has rules of its own for len, range
// and push), and what only a fresh machine shows.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "call_builtin.h"

namespace orlith {
namespace {

using test::call_builtin;
using test::str;

// "=> Type display" for a result, "!! message" for a failure.
std::string outcome(OrlithVM& vm, BuiltinId id, std::vector<VmValue> args) {
    // Formats a direct handler call in the same "=> Type display" / "!! message" form, so a table
    // row can state success and failure in one string.
    VmBuiltinResult result = call_builtin(vm, id, std::move(args));
    if (!result) return "!! " + result.error();
    return "=> " + std::string(result.value().type_name()) + " " + result.value().display();
}

VmValue integer(std::int64_t i) { return VmValue::make_int(i); }

// One row: the built-in, its exact arguments, and the expected outcome string.
struct Case {
    BuiltinId id;
    std::vector<VmValue> args;
    std::string expected;
};

// Argument counts and types that type-checked source cannot produce. Each error must name the
// built-in and the offending type or count, and surplus arguments must be ignored.
TEST(CoreBuiltins, ChecksTheCheckerCannotReach) {
    OrlithVM vm;
    const VmValue point = VmValue::make_struct("Point", {{"x", integer(1)}});
    // Several expectations in this table follow from the rows themselves. len of "héllo" is 6, so
    // text length counts bytes, and é takes two. array_new with Int max fails with a message
    // instead of trying the allocation. The lenient built-ins return a neutral value when called
    // with no arguments: "", [], 0, -1 or false.
    const std::vector<Case> cases = {
        {BuiltinId::len, {}, "!! 'len' expects 1 argument"},
        {BuiltinId::len, {integer(5)}, "!! 'len' not supported for type 'Int'"},
        {BuiltinId::len, {VmValue::make_float(1.5)}, "!! 'len' not supported for type 'Float'"},
        {BuiltinId::len, {VmValue::make_bool(true)}, "!! 'len' not supported for type 'Bool'"},
        {BuiltinId::len, {VmValue::unit()}, "!! 'len' not supported for type 'Unit'"},
        {BuiltinId::len, {VmValue::null()}, "!! 'len' not supported for type 'Null'"},
        {BuiltinId::len, {VmValue::make_function(3)}, "!! 'len' not supported for type 'Function'"},
        {BuiltinId::len, {point}, "!! 'len' not supported for type 'Struct'"},
        {BuiltinId::len, {str("héllo"), integer(1)}, "=> Int 6"},
        {BuiltinId::range, {}, "!! 'range' expects 1 to 3 arguments, got 0"},
        {BuiltinId::range,
         {integer(0), integer(1), integer(1), integer(1)},
         "!! 'range' expects 1 to 3 arguments, got 4"},
        {BuiltinId::push, {}, "!! 'push' expects 2 arguments: (array, element)"},
        {BuiltinId::array_push, {VmValue::make_array()}, "!! 'push' expects 2 arguments: (array, element)"},
        {BuiltinId::push,
         {VmValue::make_tuple(std::vector<VmValue>{integer(1)}), integer(2)},
         "!! 'push' expects an Array as first argument, got 'Tuple'"},
        {BuiltinId::array_push,
         {VmValue::make_map(), integer(2)},
         "!! 'push' expects an Array as first argument, got 'Map'"},
        {BuiltinId::array_new, {integer(2)}, "!! 'array_new' expects 2 arguments: (length, default_val)"},
        {BuiltinId::array_new,
         {integer(std::numeric_limits<std::int64_t>::max()), integer(0)},
         "!! 'array_new' cannot allocate 9223372036854775807 elements"},
        // Surplus arguments are ignored, also by the checking built-ins.
        {BuiltinId::push, {VmValue::make_array(), integer(1), integer(2)}, "=> Unit ()"},
        {BuiltinId::fs_file_exists, {str("/"), integer(1)}, "=> Bool true"},
        {BuiltinId::map_get, {VmValue::make_map(), integer(1), integer(2)}, "=> Null null"},
        // Lenient built-ins called with nothing at all.
        {BuiltinId::str_substring, {}, "=> String "},
        {BuiltinId::str_split, {}, "=> Array []"},
        {BuiltinId::str_index_of, {}, "=> Int 0"},
        {BuiltinId::to_int, {}, "=> Int 0"},
        {BuiltinId::to_int, {integer(-3)}, "=> Int -3"},
        {BuiltinId::to_float, {}, "=> Float 0"},
        {BuiltinId::abs, {}, "=> Int 0"},
        {BuiltinId::math_rand_int, {integer(100)}, "=> Int 100"},
        {BuiltinId::time_sleep_ms, {}, "=> Unit ()"},
        {BuiltinId::os_get_env, {}, "=> String "},
        {BuiltinId::fs_file_size, {}, "=> Int -1"},
        {BuiltinId::fs_copy_file, {}, "=> Bool false"},
    };
    // The built-in's name labels a failing row, because rows share ids and have no label of their
    // own.
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(vm, c.id, c.args), c.expected) << builtins::name(c.id);
    }
}

// Arguments are passed by handle, so a push or remove through call_builtin changes the caller's
// array or map.
TEST(CoreBuiltins, PushSharesTheArrayAndAFailedRemoveChangesNothing) {
    OrlithVM vm;
    VmValue array = VmValue::make_array({integer(1)});
    EXPECT_EQ(outcome(vm, BuiltinId::push, {array, str("x")}), "=> Unit ()");
    // The copy of `array` placed in the argument vector refers to the same object, so the pushed
    // "x" shows through the original.
    EXPECT_EQ(array.display(), "[1, x]");
    // An array pushed onto itself holds itself.
    EXPECT_EQ(outcome(vm, BuiltinId::push, {array, array}), "=> Unit ()");
    ASSERT_EQ(array.as_array().items.size(), 3u);
    // The third item is the array object itself, not a copy of it.
    EXPECT_EQ(array.as_array().items[2].object(), array.object());
    array.as_array().items.pop_back();  // break the cycle so the array is freed

    VmValue map = VmValue::make_map({VmMapEntry{str("a"), integer(1)}, VmMapEntry{str("b"), integer(2)}});
    // A call missing its key fails before touching the map, so both entries remain.
    EXPECT_EQ(outcome(vm, BuiltinId::map_remove, {map}), "!! 'map_remove' expects 2 arguments: (map, key)");
    EXPECT_EQ(map.display(), "{a: 1, b: 2}");
    // Removing "a" returns the value it held, 1, and leaves only b.
    EXPECT_EQ(outcome(vm, BuiltinId::map_remove, {map, str("a")}), "=> Int 1");
    EXPECT_EQ(map.display(), "{b: 2}");
}

// A fresh machine's clocks count from its creation, so both readings are non-negative and the
// seconds come back as a Float.
TEST(CoreBuiltins, MachineClocksStartAtCreation) {
    OrlithVM fresh;
    VmBuiltinResult ticks = call_builtin(fresh, BuiltinId::time_get_ticks_ms, {});
    ASSERT_TRUE(ticks);
    EXPECT_GE(ticks.value().as_int(), 0);
    VmBuiltinResult secs = call_builtin(fresh, BuiltinId::time_get_time_sec, {});
    ASSERT_TRUE(secs);
    ASSERT_TRUE(secs.value().is_float());
    EXPECT_GE(secs.value().as_float(), 0.0);
}

}  // namespace
}  // namespace orlith
