// Value display and equality, the global scope, and freeing.
#include <gtest/gtest.h>

#include <cmath>

#include "interpreter/environment.h"
#include "interpreter/value.h"
#include "support.h"

namespace orlith::test {
namespace {

Value S(const char* s) { return Value::make_string(s); }
Value I(std::int64_t i) { return Value::make_int(i); }
Value A(std::vector<Value> v) { return Value::make_array(std::move(v)); }
Value T(std::vector<Value> v) { return Value::make_tuple(std::move(v)); }
Value M(std::vector<std::pair<Value, Value>> p) { return Value::make_map(std::move(p)); }

// A text its only holder extends in place after indexing it: the characters
// at the old end can change (here a cut sequence completes).
TEST(Values, StringIndexingFollowsGrowthInPlace) {
    const Value s = S("\xE2\x82");
    ASSERT_TRUE(s.string_object().char_at(1).has_value());
    s.string_object().append("\xAC");
    ASSERT_TRUE(s.string_object().char_at(0).has_value());
    EXPECT_EQ(*s.string_object().char_at(0), "\xE2\x82\xAC");
    EXPECT_FALSE(s.string_object().char_at(1).has_value());
}

TEST(Values, Display) {
    const double zero = 0.0;
    struct Row {
        Value value;
        const char* text;
    };
    const Row rows[] = {
        {Value::make_float(3.0), "3"},
        {Value::make_float(-0.0), "-0"},
        {Value::make_float(1e21), "1000000000000000000000"},
        {Value::make_float(1e-7), "0.0000001"},
        {Value::make_float(zero / zero), "NaN"},
        {Value::make_float(-1.0 / zero), "-inf"},
        {T({S("x")}), "(x,)"},
        {T({}), "()"},
        {Value::unit(), "()"},
        {A({I(1), S("two"), A({Value::make_float(3.5), Value::make_bool(true)}), Value::null()}),
         "[1, two, [3.5, true], null]"},
        {M({{S("a"), I(1)}, {S("b"), T({I(2)})}}), "{a: 1, b: (2,)}"},
        {Value::make_builtin("show"), "<builtin show>"},
        {Value::make_builtin("foo"), "<builtin foo>"},
    };
    for (const Row& r : rows) EXPECT_EQ(r.value.display(), r.text);
    EXPECT_EQ(I(1).type_name(), "Int");
    EXPECT_EQ(Value::make_builtin("x").type_name(), "BuiltinFunction");
}

TEST(Values, CyclesShowPlaceholders) {
    Value a = A({I(1)});
    a.as_array().push_back(a);
    EXPECT_EQ(a.display(), "[1, [...]]");
    Value m = M({});
    m.map_object().set(S("self"), m);
    EXPECT_EQ(m.display(), "{self: {...}}");
    EXPECT_TRUE(a.eq(a));
    Value b = A({I(1)});
    b.as_array().push_back(b);
    EXPECT_TRUE(a.eq(b));  // nothing in them differs
    a.as_array().clear();  // break the cycles so the test frees them
    b.as_array().clear();
    m.map_object().clear();
}

TEST(Values, StructsShowFieldsInDeclarationOrder) {
    Outcome o = run("struct Point:\n    x: Int\n    y: Int\nlet p = Point(1, 2)\np.show()\nstruct E:\n    n: Int\nprint([p])\n");
    EXPECT_EQ(o.lines, (std::vector<std::string>{"Point(x: 1, y: 2)", "[Point(x: 1, y: 2)]"}));
    EXPECT_EQ(run("struct Empty:\n    n: Int\nfn f():\n    print(1)\nprint(f, Empty)\n").lines,
              (std::vector<std::string>{"<function f> <struct Empty>"}));
}

TEST(Values, Equality) {
    const double zero = 0.0;
    EXPECT_FALSE(I(1).eq(Value::make_float(1.0)));
    EXPECT_FALSE(Value::make_float(zero / zero).eq(Value::make_float(zero / zero)));
    EXPECT_TRUE(Value::make_float(0.0).eq(Value::make_float(-0.0)));
    EXPECT_TRUE(A({I(1), I(2)}).eq(A({I(1), I(2)})));
    EXPECT_FALSE(M({{I(1), I(2)}, {I(3), I(4)}}).eq(M({{I(3), I(4)}, {I(1), I(2)}})));
    EXPECT_TRUE(Value::unit().eq(Value::unit()));
    EXPECT_FALSE(T({}).eq(Value::unit()));
}

TEST(Values, SharingAndCopying) {
    EXPECT_EQ(run_text("let a = [1]\nlet b = a\npush(b, 2)\nprint(a)\nlet t1 = ([1], 2)\nlet t2 = t1\npush(t2[0], 3)\nprint(t1)\n"),
              "[1, 2]\n([1, 3], 2)");
}

TEST(Values, LongChainsAreFreedWithoutRecursion) {
    Value head = A({});
    for (int i = 0; i < 1'000'000; ++i) head = A({std::move(head)});
    head = Value();  // would overflow the stack if freeing recursed
    SUCCEED();
}

TEST(Values, RuntimeErrorText) {
    EXPECT_EQ((RuntimeError{Span{3, 7, 3, 8}, "Undefined variable 'x'"}.to_string()),
              "Runtime error at 3:7: Undefined variable 'x'");
    EXPECT_EQ((RuntimeError{std::nullopt, "Undefined variable 'x'"}.to_string()), "Runtime error: Undefined variable 'x'");
}

TEST(Scopes, GlobalScope) {
    Environment env;
    env.define("b", I(1));
    env.define("A", I(2));
    env.define("a", I(3));
    env.define("ab", I(4));
    env.define("a", I(5));  // replaces
    std::vector<std::string> names;
    for (const auto& [name, value] : env.all_bindings()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "a", "ab", "b"}));
    EXPECT_EQ(env.get("a")->display(), "5");
    EXPECT_FALSE(env.get("zz"));
    EXPECT_TRUE(env.assign("b", I(9)));
    EXPECT_FALSE(env.assign("nope", I(1)));
    EXPECT_FALSE(env.get("nope"));
    EXPECT_TRUE(Environment().all_bindings().empty());
}

TEST(Scopes, FreshInterpreterBindsTheBuiltins) {
    Interpreter in;
    const auto all = in.globals().all_bindings();
    EXPECT_EQ(all.size(), 196u);
    EXPECT_EQ(in.globals().get("print")->display(), "<builtin show>");
    EXPECT_EQ(in.globals().get("input")->display(), "<builtin enter>");
    EXPECT_EQ(in.globals().get("array_push")->display(), "<builtin push>");
    EXPECT_FALSE(in.globals().get("puts"));
    EXPECT_FALSE(in.globals().get("MessageBoxA"));
}

}  // namespace
}  // namespace orlith::test
