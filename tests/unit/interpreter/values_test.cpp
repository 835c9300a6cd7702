// Value display and equality, the global scope, and freeing.
#include <gtest/gtest.h>

#include <cmath>

#include "hash_flood.h"
#include "interpreter/environment.h"
#include "interpreter/value.h"
#include "support.h"

namespace orlith::test {
namespace {

// One-letter builders keep the tables short; M sets its pairs in list order, which the displayed
// order and the order-sensitive map equality below rely on.
Value S(const char* s) { return Value::make_string(s); }
Value I(std::int64_t i) { return Value::make_int(i); }
Value A(std::vector<Value> v) { return Value::make_array(std::move(v)); }
Value T(std::vector<Value> v) { return Value::make_tuple(std::move(v)); }
Value M(std::vector<std::pair<Value, Value>> p) {
    Value m = Value::make_map();
    for (auto& [key, value] : p) m.map_object().set(std::move(key), std::move(value));
    return m;
}

// A text its only holder extends in place after indexing it: the characters
// at the old end can change (here a cut sequence completes).
TEST(Values, StringIndexingFollowsGrowthInPlace) {
    const Value s = S("\xE2\x82");
    // Before the append the incomplete byte sequence leaves a second indexable position at 1.
    ASSERT_TRUE(s.string_object().char_at(1).has_value());
    // The append goes through the const Value onto its string object; afterwards the three bytes
    // read as one character, so index 1 disappears.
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
    // Floats show no exponent and no trailing .0, so 1e21 prints all 22 digits; a one-element
    // tuple keeps its comma, while the empty tuple and unit both show ().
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
    // Struct E is only declared and prints nothing; p shows its fields by name both on its own and
    // inside an array.
    Outcome o = run("struct Point:\n    x: Int\n    y: Int\nlet p = Point(1, 2)\np.show()\nstruct E:\n    n: Int\nprint([p])\n");
    EXPECT_EQ(o.lines, (std::vector<std::string>{"Point(x: 1, y: 2)", "[Point(x: 1, y: 2)]"}));
    // f is never called, so 1 is not printed; function and struct values show as tags with their
    // names.
    EXPECT_EQ(run("struct Empty:\n    n: Int\nfn f():\n    print(1)\nprint(f, Empty)\n").lines,
              (std::vector<std::string>{"<function f> <struct Empty>"}));
}

TEST(Values, Equality) {
    const double zero = 0.0;
    // Int 1 and Float 1.0 differ, NaN is unequal to itself, and 0.0 equals -0.0.
    EXPECT_FALSE(I(1).eq(Value::make_float(1.0)));
    EXPECT_FALSE(Value::make_float(zero / zero).eq(Value::make_float(zero / zero)));
    EXPECT_TRUE(Value::make_float(0.0).eq(Value::make_float(-0.0)));
    EXPECT_TRUE(A({I(1), I(2)}).eq(A({I(1), I(2)})));
    // Maps with the same pairs in a different insertion order are unequal, and the empty tuple
    // differs from unit though both display as ().
    EXPECT_FALSE(M({{I(1), I(2)}, {I(3), I(4)}}).eq(M({{I(3), I(4)}, {I(1), I(2)}})));
    EXPECT_TRUE(Value::unit().eq(Value::unit()));
    EXPECT_FALSE(T({}).eq(Value::unit()));
}

// Removals leave holes the walks skip: the map shows and compares like one
// built without them, its other pairs keep their order, a key set again
// goes last, and keys of every kind are found again after many removals.
TEST(Values, MapsAfterRemovals) {
    std::vector<Value> keys;
    // Forty-eight keys: ints 0 to 319 in steps of 11 at indexes 0 to 29, strings at 30 to 39, -0.0
    // at 40, 2.5 at 41, other kinds up to 47.
    for (std::int64_t k = 0; k < 30; ++k) keys.push_back(I(k * 11));
    for (int k = 0; k < 10; ++k) keys.push_back(S(("k" + std::to_string(k)).c_str()));
    keys.push_back(Value::make_float(-0.0));
    keys.push_back(Value::make_float(2.5));
    keys.push_back(Value::make_bool(true));
    keys.push_back(Value::unit());
    keys.push_back(Value::null());
    keys.push_back(Value::make_builtin("len"));
    keys.push_back(A({I(1)}));
    keys.push_back(T({I(2), S("t")}));
    Value holed = M({});
    for (std::size_t k = 0; k < keys.size(); ++k) holed.map_object().set(keys[k], I(static_cast<std::int64_t>(k)));
    Value plain = M({});
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // Every index with remainder 1 mod 3 (1, 4, 7, ..., 46) is removed from holed and never
        // added to plain; a second removal finds nothing.
        if (k % 3 == 1) {
            EXPECT_EQ(holed.map_object().remove(keys[k])->as_int(), static_cast<std::int64_t>(k));
            EXPECT_FALSE(holed.map_object().remove(keys[k]).has_value());
        } else {
            plain.map_object().set(keys[k], I(static_cast<std::int64_t>(k)));
        }
    }
    EXPECT_EQ(holed.display(), plain.display());
    EXPECT_TRUE(holed.eq(plain));
    EXPECT_EQ(holed.map_object().size(), plain.map_object().size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const Value* v = holed.map_object().find(keys[k]);
        if (k % 3 == 1) {
            EXPECT_EQ(v, nullptr) << k;
        } else {
            ASSERT_NE(v, nullptr) << k;
            EXPECT_EQ(v->as_int(), static_cast<std::int64_t>(k));
        }
    }
    // Index 40 held -0.0, which was removed, so the equal key 0.0 is absent too; 2.5 at index 41
    // survives.
    EXPECT_EQ(holed.map_object().find(Value::make_float(0.0)), nullptr) << "0.0 equals the removed -0.0";
    EXPECT_EQ(plain.map_object().find(Value::make_float(2.5))->as_int(), 41);
    // keys[1] is 11; set again after its removal, it goes to the end, as the display check shows.
    holed.map_object().set(keys[1], I(-1));
    EXPECT_FALSE(holed.eq(plain));
    EXPECT_TRUE(holed.display().ends_with(", 11: -1}")) << holed.display();
    // Everything removed, then filled again.
    for (const Value& key : keys) holed.map_object().remove(key);
    EXPECT_EQ(holed.display(), "{}");
    holed.map_object().set(S("again"), I(1));
    EXPECT_EQ(holed.display(), "{again: 1}");
    // Forty entries, then the twenty even keys removed and 0 set again: 21 remain, the first key
    // is 1 and the last, at index 20, is 0.
    EXPECT_EQ(run_text("let m = {}\nfor i in range(40):\n    m[i] = i\nfor i in range(0, 40, 2):\n    map_remove(m, i)\n"
                       "m[0] = 0\nprint(len(m), map_keys(m)[0], map_keys(m)[20], m.has(2), m.has(3))\n"),
              "21 1 0 false true");
}

// Texts made to share the C++ library's hash (tests/tools/hash_flood.h)
// part at once under the interpreter's text hash: every look-up, found or
// missed, ends within a few slots.
TEST(Values, MapKeysSharingTheLibraryHashPartAtOnce) {
    MapObject::Table table;
    // probe_table fills the table with the flood keys mapped to ints, checks each answer and
    // reports the longest and mean probe counts, bounded here to 40 and 5.
    const auto probes = test::hash_flood::probe_table(
        table, test::hash_flood::keys(4000, 128, 7),
        [](const std::string& k) { return Value::make_string(k); }, I, [](const Value& v) { return v.as_int(); });
    EXPECT_TRUE(probes.answers_right);
    EXPECT_LE(probes.longest, 40u);
    EXPECT_LE(probes.mean, 5.0);
}

TEST(Values, SharingAndCopying) {
    // Assigning an array shares it, so pushing through b shows in a; a copied tuple shares its
    // inner array, so the push through t2[0] shows in t1.
    EXPECT_EQ(run_text("let a = [1]\nlet b = a\npush(b, 2)\nprint(a)\nlet t1 = ([1], 2)\nlet t2 = t1\npush(t2[0], 3)\nprint(t1)\n"),
              "[1, 2]\n([1, 3], 2)");
}

TEST(Values, LongChainsAreFreedWithoutRecursion) {
    Value head = A({});
    // Each pass wraps the previous head, leaving a chain a million arrays deep with one holder per
    // link.
    for (int i = 0; i < 1'000'000; ++i) head = A({std::move(head)});
    head = Value();  // would overflow the stack if freeing recursed
    SUCCEED();
}

TEST(Values, RuntimeErrorText) {
    // Only the span's start line and column appear, 3:7; without a span the text drops the
    // position part.
    EXPECT_EQ((RuntimeError{Span{3, 7, 3, 8}, "Undefined variable 'x'"}.to_string()),
              "Runtime error at 3:7: Undefined variable 'x'");
    EXPECT_EQ((RuntimeError{std::nullopt, "Undefined variable 'x'"}.to_string()), "Runtime error: Undefined variable 'x'");
}

// The parts a failure of memory is reported in, without allocating, read
// as the error's text does: with and without a position, from the program's
// file, another file and a standard module.
TEST(Values, RuntimeErrorPartsReadAsItsText) {
    const std::vector<RuntimeError> errors = {
        {Span{3, 7, 3, 8}, "Out of memory"},
        {std::nullopt, "Out of memory"},
        {Span{12345678901, 1, 12345678901, 2}, "x", std::string("lib/util.ol")},
        {Span{1, 99, 1, 99}, "Key 'k' not found in map", std::string("std:json")},
        {std::nullopt, "no position", std::string("lib/util.ol")},
        {Span{2, 2, 2, 2}, "", std::string()},
    };
    // For each case, the pieces from parts() concatenated must equal to_string, including the
    // eleven-digit line, the empty message and the empty file name.
    for (const RuntimeError& error : errors) {
        const RuntimeErrorParts parts(error);
        std::string joined;
        for (const std::string_view part : parts.parts()) joined += part;
        EXPECT_EQ(joined, error.to_string());
    }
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
    // Bindings come out sorted by byte value, so the uppercase A precedes the lowercase names.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "a", "ab", "b"}));
    EXPECT_EQ(env.get("a")->display(), "5");
    EXPECT_FALSE(env.get("zz"));
    EXPECT_TRUE(env.assign("b", I(9)));
    // assign only updates existing names: it fails on an unknown one and does not create it.
    EXPECT_FALSE(env.assign("nope", I(1)));
    EXPECT_FALSE(env.get("nope"));
    EXPECT_TRUE(Environment().all_bindings().empty());
}

TEST(Scopes, FreshInterpreterBindsTheBuiltins) {
    Interpreter in;
    const auto all = in.globals().all_bindings();
    // A fresh interpreter binds 196 globals; some names are aliases that display their builtin's
    // own name, as print shows show.
    EXPECT_EQ(all.size(), 196u);
    EXPECT_EQ(in.globals().get("print")->display(), "<builtin show>");
    EXPECT_EQ(in.globals().get("input")->display(), "<builtin enter>");
    EXPECT_EQ(in.globals().get("array_push")->display(), "<builtin push>");
    EXPECT_FALSE(in.globals().get("puts"));
    EXPECT_FALSE(in.globals().get("MessageBoxA"));
}

}  // namespace
}  // namespace orlith::test
