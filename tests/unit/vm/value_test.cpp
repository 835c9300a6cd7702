/*
 * Unit tests pin down the observable contract of the VM value type: its 16-byte size, the display
 * text for every tag, the equality rules, which aggregates share storage on copy, map insertion
 * order, and robustness against cyclic and very deeply nested values. Each test builds values
 * through the short helpers below. Results are checked only through display, equals, type_name and
 * the aggregate accessors, so the expectations describe behaviour rather than internal layout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vm/value.h"

namespace orlith {
namespace {

// These helpers keep each case table to one line per value; point builds a struct named Point with
// int fields x then y.
VmValue str(const char* s) { return VmValue::make_string(s); }
VmValue i(std::int64_t v) { return VmValue::make_int(v); }
VmValue f(double v) { return VmValue::make_float(v); }
VmValue arr(std::vector<VmValue> v) { return VmValue::make_array(std::move(v)); }
VmValue tup(std::vector<VmValue> v) { return VmValue::make_tuple(std::move(v)); }
VmValue point(std::int64_t x, std::int64_t y) { return VmValue::make_struct("Point", {{"x", i(x)}, {"y", i(y)}}); }

// The size check runs at test time rather than compile time, so a tag or payload change that grows
// VmValue fails here.
TEST(VmValueLayout, IsSixteenBytes) { EXPECT_EQ(sizeof(VmValue), 16u); }

TEST(VmValueDisplay, ScalarsAndAggregates) {
    const struct {
        VmValue value;
        const char* text;
    } cases[] = {
        {i(-42), "-42"},
        {i(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {f(2.0), "2"},
        {f(3.0), "3"},
        {f(0.1), "0.1"},
        {f(-2.5), "-2.5"},
        {f(1e21), "1000000000000000000000"},
        {f(1e-7), "0.0000001"},
        {f(-0.0), "-0"},
        {f(std::nan("")), "NaN"},
        {f(INFINITY), "inf"},
        {f(-INFINITY), "-inf"},
        {str("plain"), "plain"},
        {VmValue::make_bool(true), "true"},
        {VmValue::unit(), "()"},
        {VmValue::null(), "null"},
        {VmValue::make_function(7), "<function @7>"},
        {arr({str("a"), str("b")}), "[a, b]"},
        {arr({}), "[]"},
        {tup({i(1)}), "(1,)"},
        {tup({}), "()"},
        {tup({i(1), str("x"), VmValue::null()}), "(1, x, null)"},
        {VmValue::make_map({}), "{}"},
        {VmValue::make_map({{str("k"), i(1)}, {i(2), arr({f(1.5)})}}), "{k: 1, 2: [1.5]}"},
        {point(1, 2), "Point { x: 1, y: 2 }"},
        {VmValue::make_struct("Point", {}), "Point {  }"},
    };
    // Floats drop a trailing ".0" (2.0 prints "2"), and 1e21 and 1e-7 print in full decimal, not
    // exponent form. A one-element tuple keeps its trailing comma, and an empty struct prints two
    // spaces between its braces.
    for (const auto& c : cases) EXPECT_EQ(c.value.display(), c.text);
}

TEST(VmValueDisplay, TypeNamesFollowTheTagOrder) {
    const char* names[] = {"Int", "Float", "String", "Bool", "Unit", "Null",
                           "Function", "Struct", "Array", "Tuple", "Map"};
    // Values 0 through 10 are cast straight to VmTag, so this holds only while the enum lists
    // those eleven tags in exactly the order of names.
    for (int t = 0; t <= 10; ++t) EXPECT_EQ(VmValue::type_name(static_cast<VmTag>(t)), names[t]);
    EXPECT_EQ(point(0, 0).type_name(), "Struct");
}

TEST(VmValueEquality, Rules) {
    const struct {
        VmValue a, b;
        bool equal;
    } cases[] = {
        {i(1), f(1.0), false},
        {i(3), i(3), true},
        {f(0.0), f(-0.0), true},
        {f(std::nan("")), f(std::nan("")), false},
        {VmValue::null(), VmValue::unit(), false},
        {VmValue::null(), VmValue::null(), true},
        {str("ab"), str("ab"), true},
        {str("ab"), str("abc"), false},
        {VmValue::make_function(1), VmValue::make_function(1), true},
        {arr({i(1), str("x")}), arr({i(1), str("x")}), true},
        {arr({i(1)}), tup({i(1)}), false},
        {tup({i(1), i(2)}), tup({i(1), i(2)}), true},
        {tup({i(1), i(2)}), tup({i(2), i(1)}), false},
        {VmValue::make_map({{i(1), i(2)}, {i(3), i(4)}}), VmValue::make_map({{i(1), i(2)}, {i(3), i(4)}}), true},
        // Same pairs, other order: unequal.
        {VmValue::make_map({{i(1), i(2)}, {i(3), i(4)}}), VmValue::make_map({{i(3), i(4)}, {i(1), i(2)}}), false},
        // Same fields set in another order: equal.
        {VmValue::make_struct("P", {{"x", i(1)}, {"y", i(2)}}), VmValue::make_struct("P", {{"y", i(2)}, {"x", i(1)}}),
         true},
        {VmValue::make_struct("P", {{"x", i(1)}}), VmValue::make_struct("Q", {{"x", i(1)}}), false},
        {VmValue::make_struct("P", {{"x", i(1)}}), VmValue::make_struct("P", {{"z", i(1)}}), false},
    };
    // Each pair is checked both ways to keep equals symmetric. Int 1 never equals float 1.0, 0.0
    // equals -0.0 while NaN never equals NaN, and map pairs compare in order while struct fields
    // compare regardless of the order they were set.
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.equals(c.b), c.equal) << c.a.display() << " vs " << c.b.display();
        EXPECT_EQ(c.b.equals(c.a), c.equal) << c.b.display() << " vs " << c.a.display();
    }
}

TEST(VmValueSharing, ArraysAndStructsAreSharedTuplesAreValues) {
    VmValue first = arr({point(1, 2)});
    VmValue second = first;
    // p is a copy of the element, yet writing its field changes first, because array and struct
    // copies share one object.
    VmValue p = second.as_array().items[0];
    *p.as_struct().find_field("x") = i(9);
    EXPECT_EQ(first.display(), "[Point { x: 9, y: 2 }]");

    VmValue t = tup({i(1), i(2)});
    VmValue copy = t;
    // Reassigning t installs a new tuple while copy keeps the old elements, so tuples behave as
    // values.
    t = tup({i(3)});
    EXPECT_EQ(copy.display(), "(1, 2)");
}

TEST(VmValueSharing, MapSetReplacesTheFirstEqualKeyOrAppends) {
    VmValue m = VmValue::make_map({{i(1), str("a")}, {i(1), str("b")}});
    // Key 1 appears twice; set replaces only the first match ("a" becomes "c") and appends key 2
    // at the end.
    m.as_map().set(i(1), str("c"));
    m.as_map().set(i(2), str("d"));
    EXPECT_EQ(m.display(), "{1: c, 1: b, 2: d}");
    EXPECT_EQ(m.as_map().find(i(1))->display(), "c");
    // Lookup goes through equals, so float 1.0 does not find int key 1.
    EXPECT_EQ(m.as_map().find(f(1.0)), nullptr);
}

TEST(VmValueEquality, ACopiedTupleHoldingNaNIsUnequalLikeItsElements) {
    // Copies of a tuple share one buffer, which must not make them equal
    // where separate copies would not be.
    VmValue t = tup({f(std::nan("")), i(1)});
    VmValue copy = t;
    EXPECT_FALSE(t.equals(copy));
    // Even a tuple compared with itself is unequal when it holds NaN.
    EXPECT_FALSE(t.equals(t));
    EXPECT_TRUE(tup({i(1), tup({str("x")})}).equals(tup({i(1), tup({str("x")})})));
}

TEST(VmValueSafety, CyclicValuesDisplayAndCompareWithoutEndlessRecursion) {
    VmValue a = arr({i(1)});
    a.as_array().items.push_back(a);
    // Re-entering the array prints "[...]". Two separately built cycles compare equal, but a
    // differing element (2 versus 1) still makes them unequal.
    EXPECT_EQ(a.display(), "[1, [...]]");
    EXPECT_TRUE(a.equals(a));
    VmValue b = arr({i(1)});
    b.as_array().items.push_back(b);
    EXPECT_TRUE(a.equals(b));
    VmValue c = arr({i(2)});
    c.as_array().items.push_back(c);
    EXPECT_FALSE(a.equals(c));
    // A cycle through a map and a struct.
    VmValue m = VmValue::make_map({});
    VmValue s = VmValue::make_struct("Node", {{"next", m}});
    m.as_map().set(str("k"), s);
    // Reaching the map again from inside the struct prints "{...}".
    EXPECT_EQ(m.display(), "{k: Node { next: {...} }}");
    EXPECT_TRUE(m.equals(m));
    // Removing key k drops the map's reference to the struct, undoing that cycle.
    m.as_map().remove(str("k"));
    // Break the cycles so the objects are freed.
    a.as_array().items.clear();
    b.as_array().items.clear();
    c.as_array().items.clear();
}

TEST(VmValueSafety, VeryDeepNestingDisplaysComparesAndFreesWithoutOverflow) {
    auto chain = [](std::int64_t innermost) {
        VmValue v = arr({i(innermost)});
        // Each pass wraps the previous value in a new one-element array, so chain(1) yields 300001
        // nested arrays with int 1 innermost.
        for (int n = 0; n < 300000; ++n) v = arr({std::move(v)});
        return v;
    };
    VmValue a = chain(1);
    VmValue b = chain(1);
    VmValue c = chain(2);
    const std::string text = a.display();
    EXPECT_EQ(text.substr(0, 3), "[[[");
    // The non-cyclic chain still shows "[...]", so display stops descending past some depth
    // instead of printing every level.
    EXPECT_NE(text.find("[...]"), std::string::npos);
    EXPECT_TRUE(a.equals(b));
    // The innermost 1 versus 2 must decide the result, so comparison reaches the bottom of all
    // 300001 levels.
    EXPECT_FALSE(a.equals(c));
    // Dropping them frees nearly a million arrays without recursion.
}

}  // namespace
}  // namespace orlith
