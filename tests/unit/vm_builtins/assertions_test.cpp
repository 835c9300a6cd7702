/*
 * Calls each assertion built-in directly through call_builtin with argument lists from a table.
 * For each case it checks either the exact failure text or a successful Unit result. A fresh
 * machine is made per case, so no case can see state left by another. The table shows that a
 * non-Bool condition fails before any check, that Int 1 and Float 1.0 are unequal although both
 * display as `1`, and that a trailing note is added in parentheses only when it is text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "call_builtin.h"

namespace orlith {
namespace {

using test::call_builtin;
using test::str;

// One table row: the built-in to call, the exact arguments it receives, and the failure text it
// must produce.
struct Case {
    const char* label;
    BuiltinId id;
    std::vector<VmValue> args;
    const char* failure;  // null: the call passes with Unit
};

TEST(AssertionBuiltins, ResultsAndMessages) {
    const VmValue one = VmValue::make_int(1);
    const VmValue two = VmValue::make_int(2);
    const std::vector<Case> cases = {
        {"panic without message", BuiltinId::panic, {}, "Panic: Explicit panic triggered"},
        {"panic with text", BuiltinId::panic, {str("stop")}, "Panic: stop"},
        {"panic with Int", BuiltinId::panic, {VmValue::make_int(42)}, "Panic: 42"},
        {"assert no argument", BuiltinId::assert, {}, "'assert' expects at least 1 argument"},
        {"assert Int", BuiltinId::assert, {one}, "'assert' condition must be Bool, got 'Int'"},
        {"assert true", BuiltinId::assert, {VmValue::make_bool(true), str("unused")}, nullptr},
        {"assert false", BuiltinId::assert, {VmValue::make_bool(false)}, "Assertion failed: assertion failed"},
        {"assert false text", BuiltinId::assert, {VmValue::make_bool(false), str("why")},
         "Assertion failed: why"},
        {"assert false value", BuiltinId::assert, {VmValue::make_bool(false), VmValue::make_array({one, two})},
         "Assertion failed: [1, 2]"},
        {"assert_eq none", BuiltinId::assert_eq, {}, "'assert_eq' expects actual value"},
        {"assert_eq one", BuiltinId::assert_eq, {one}, "'assert_eq' expects expected value"},
        {"assert_eq equal", BuiltinId::assert_eq, {VmValue::make_array({one}), VmValue::make_array({one})},
         nullptr},
        {"assert_eq Int and Float", BuiltinId::assert_eq, {one, VmValue::make_float(1.0)},
         "Assertion failed: expected `1`, got `1`"},
        {"assert_eq note", BuiltinId::assert_eq, {one, two, str("note")},
         "Assertion failed: expected `2`, got `1` (note)"},
        {"assert_eq non-text note", BuiltinId::assert_eq, {one, two, VmValue::make_int(3)},
         "Assertion failed: expected `2`, got `1`"},
        {"assert_ne none", BuiltinId::assert_ne, {}, "'assert_ne' expects actual value"},
        {"assert_ne one", BuiltinId::assert_ne, {one}, "'assert_ne' expects expected value"},
        {"assert_ne differ", BuiltinId::assert_ne, {one, two}, nullptr},
        {"assert_ne equal", BuiltinId::assert_ne, {str("a"), str("a"), str("same")},
         "Assertion failed: expected values to differ, but both were `a` (same)"},
    };
    // Each row is checked independently; the label is streamed into every expectation so a failing
    // row can be identified.
    for (const Case& c : cases) {
        OrlithVM vm;
        auto r = call_builtin(vm, c.id, c.args);
        if (c.failure) {
            ASSERT_FALSE(r.ok()) << c.label;
            // The handler's error is compared as a whole string, so any change of wording or
            // prefix ("Panic: ", "Assertion failed: ") breaks the matching rows.
            EXPECT_EQ(r.error(), c.failure) << c.label;
        } else {
            // The streamed r.error() is evaluated only when the assertion fails, which is the only
            // case in which r holds an error.
            ASSERT_TRUE(r.ok()) << c.label << ": " << r.error();
            EXPECT_TRUE(r.value().is_unit()) << c.label;
        }
    }
}

}  // namespace
}  // namespace orlith
