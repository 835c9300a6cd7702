// Calls the core built-ins' handlers directly, with argument lists that a
// type-checked program cannot produce (the checker has rules of its own for
// len, range and push), and checks what only a fresh machine shows.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "builtins/builtins.h"
#include "vm/builtin_table.h"
#include "vm/machine.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith {
namespace {

class CoreBuiltins : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vm_builtins::register_all(); }

    // "=> Type display" for a result, "!! message" for a failure.
    std::string call(std::string_view name, std::vector<VmValue> args) {
        const std::optional<BuiltinId> id = builtins::lookup(name);
        if (!id) return "no such built-in";
        VmBuiltinHandler handler = vm::builtin_handler(*id);
        if (!handler) return "not registered";
        VmBuiltinResult result = handler(machine_, std::span<VmValue>(args));
        if (!result) return "!! " + result.error();
        return "=> " + std::string(result.value().type_name()) + " " + result.value().display();
    }

    OrlithVM machine_;
};

VmValue text(std::string_view s) { return VmValue::make_string(s); }
VmValue integer(std::int64_t i) { return VmValue::make_int(i); }

struct Case {
    std::string builtin;
    std::vector<VmValue> args;
    std::string expected;
};

TEST_F(CoreBuiltins, ChecksTheCheckerCannotReach) {
    const VmValue point = VmValue::make_struct("Point", {{"x", integer(1)}});
    const std::vector<Case> cases = {
        {"len", {}, "!! 'len' expects 1 argument"},
        {"len", {integer(5)}, "!! 'len' not supported for type 'Int'"},
        {"len", {VmValue::make_float(1.5)}, "!! 'len' not supported for type 'Float'"},
        {"len", {VmValue::make_bool(true)}, "!! 'len' not supported for type 'Bool'"},
        {"len", {VmValue::unit()}, "!! 'len' not supported for type 'Unit'"},
        {"len", {VmValue::null()}, "!! 'len' not supported for type 'Null'"},
        {"len", {VmValue::make_function(3)}, "!! 'len' not supported for type 'Function'"},
        {"len", {point}, "!! 'len' not supported for type 'Struct'"},
        {"len", {text("héllo"), integer(1)}, "=> Int 6"},
        {"range", {}, "!! 'range' expects 1 to 3 arguments, got 0"},
        {"range", {integer(0), integer(1), integer(1), integer(1)}, "!! 'range' expects 1 to 3 arguments, got 4"},
        {"push", {}, "!! 'push' expects 2 arguments: (array, element)"},
        {"array_push", {VmValue::make_array()}, "!! 'push' expects 2 arguments: (array, element)"},
        {"push", {VmValue::make_tuple(std::vector<VmValue>{integer(1)}), integer(2)},
         "!! 'push' expects an Array as first argument, got 'Tuple'"},
        {"array_push", {VmValue::make_map(), integer(2)}, "!! 'push' expects an Array as first argument, got 'Map'"},
        {"array_new", {integer(2)}, "!! 'array_new' expects 2 arguments: (length, default_val)"},
        {"array_new", {integer(std::numeric_limits<std::int64_t>::max()), integer(0)},
         "!! 'array_new' cannot allocate 9223372036854775807 elements"},
        // Surplus arguments are ignored, also by the checking built-ins.
        {"push", {VmValue::make_array(), integer(1), integer(2)}, "=> Unit ()"},
        {"fs_file_exists", {text("/"), integer(1)}, "=> Bool true"},
        {"map_get", {VmValue::make_map(), integer(1), integer(2)}, "=> Null null"},
        // A text built-in called with nothing at all.
        {"str_substring", {}, "=> String "},
        {"str_split", {}, "=> Array []"},
        {"str_index_of", {}, "=> Int 0"},
        {"to_int", {}, "=> Int 0"},
        {"to_int", {integer(-3)}, "=> Int -3"},
        {"to_float", {}, "=> Float 0"},
        {"abs", {}, "=> Int 0"},
        {"math_rand_int", {integer(100)}, "=> Int 100"},
        {"time_sleep_ms", {}, "=> Unit ()"},
        {"os_get_env", {}, "=> String "},
        {"fs_file_size", {}, "=> Int -1"},
        {"fs_copy_file", {}, "=> Bool false"},
    };
    for (const Case& c : cases) {
        std::vector<VmValue> args = c.args;
        EXPECT_EQ(call(c.builtin, std::move(args)), c.expected) << c.builtin;
    }
}

TEST_F(CoreBuiltins, PushAppendsToTheSharedArrayAndFailuresChangeNothing) {
    VmValue array = VmValue::make_array({integer(1)});
    EXPECT_EQ(call("push", {array, text("x")}), "=> Unit ()");
    EXPECT_EQ(call("array_new", {integer(-1), array}), "=> Array []");
    EXPECT_EQ(array.display(), "[1, x]");
    // An array pushed onto itself: the array now holds itself.
    EXPECT_EQ(call("push", {array, array}), "=> Unit ()");
    EXPECT_EQ(array.as_array().items.size(), 3u);
    EXPECT_EQ(array.as_array().items[2].object(), array.object());
    array.as_array().items.pop_back();  // break the cycle so the array is freed

    VmValue map = VmValue::make_map({VmMapEntry{text("a"), integer(1)}, VmMapEntry{text("b"), integer(2)}});
    EXPECT_EQ(call("map_remove", {map}), "!! 'map_remove' expects 2 arguments: (map, key)");
    EXPECT_EQ(call("map_remove", {map, text("a")}), "=> Int 1");
    EXPECT_EQ(map.display(), "{b: 2}");
}

TEST_F(CoreBuiltins, MachineClocksStartAtCreation) {
    OrlithVM fresh;
    VmValue none[1];
    VmBuiltinResult ticks = vm::builtin_handler(BuiltinId::time_get_ticks_ms)(fresh, std::span<VmValue>(none, 0));
    ASSERT_TRUE(ticks);
    EXPECT_GE(ticks.value().as_int(), 0);
    VmBuiltinResult secs = vm::builtin_handler(BuiltinId::time_get_time_sec)(fresh, std::span<VmValue>(none, 0));
    ASSERT_TRUE(secs);
    EXPECT_TRUE(secs.value().is_float());
    EXPECT_GE(secs.value().as_float(), 0.0);
}

}  // namespace
}  // namespace orlith
