// Static types of expressions: check_expr after a prelude has filled the checker.
#include <gtest/gtest.h>

#include "check_support.h"

namespace orlith {
namespace {

// The prelude gives each expectation its names. a is Any as the result of map_get, and ma is a
// Map[String, Any] built from it. written_any's Any is a struct name, foo has the undeclared
// struct type Foo yet holds null, and fs is a list holding the function sin. It must check
// cleanly, or every case reports a "prelude:" error instead.
const char* const kPrelude =
    "struct Point:\n"
    "    x: Int\n"
    "    y: Float\n"
    "fn Point_norm(self: Point) -> Float:\n"
    "    return 0.0\n"
    "fn scale(p: Point, by: Int) -> Point:\n"
    "    return p\n"
    "let p = Point(1, 2.0)\n"
    "let i = 7\n"
    "let f = 1.5\n"
    "let s = \"text\"\n"
    "let b = true\n"
    "let l = [1, 2, 3]\n"
    "let m: Map[String, Int] = {\"a\": 1}\n"
    "let t = (1, \"two\")\n"
    "let a = map_get(m, \"a\")\n"
    "let ma = {\"k\": a}\n"
    "let written_any: Map[String, Any] = {}\n"
    "let foo: Foo = null\n"
    "let fs = [sin]\n";

TEST(CheckExpr, LiteralsAndIdentifiers) {
    // Point as a value is its constructor, with one parameter per field in declaration order, Int
    // then Float.
    test::expect_types(kPrelude, {
                                     {"42", "Int"},
                                     {"4.2", "Float"},
                                     {"\"s\"", "String"},
                                     {"false", "Bool"},
                                     {"null", "null"},
                                     {"((((i))))", "Int"},
                                     {"p", "Point"},
                                     {"nope", "1:1-1:4: Undefined variable 'nope'"},
                                     // Functions, constructors and built-ins are values of function type.
                                     {"sin", "fn(Float) -> Float"},
                                     {"Point", "fn(Int, Float) -> Point"},
                                     {"Point_norm", "fn(Point) -> Float"},
                                     {"map_get", "fn(Any, Any) -> Any"},
                                     {"assert_eq", "fn(Int, Int) -> Unit"},
                                     // Names with only call rules of their own are no values.
                                     {"print", "1:1-1:5: Undefined variable 'print'"},
                                     {"len", "1:1-1:3: Undefined variable 'len'"},
                                 });
    // A variable hides a function of the same name.
    EXPECT_EQ(test::type_of("let sin = 3\n", "sin"), "Int");
}

// An error span covers the whole operator expression, as "1 + 2.0" does at 1:1-1:7. Int and Float
// do not mix in +, -, != or >, and Any passes equality with Int but no arithmetic, logical or
// unary operator.
TEST(CheckExpr, Operators) {
    test::expect_types(
        kPrelude,
        {
            {"1 + 2", "Int"},
            {"1.0 + 2.5", "Float"},
            {"\"a\" + \"b\"", "String"},
            {"1 + 2.0", "1:1-1:7: Operator '+' cannot be applied to types 'Int' and 'Float'"},
            {"a + 1", "1:1-1:5: Operator '+' cannot be applied to types 'Any' and 'Int'"},
            {"ma[s] + 1", "1:1-1:9: Operator '+' cannot be applied to types 'Any' and 'Int'"},
            {"ma[s] == 1", "Bool"},
            // Any written as a type name is a struct name, not the Any type.
            {"written_any[s] == 1", "1:1-1:19: Cannot compare different types 'Any' and 'Int' for equality"},
            {"i - f", "1:1-1:5: Arithmetic operator cannot be applied to types 'Int' and 'Float'"},
            {"s * 2", "1:1-1:5: Arithmetic operator cannot be applied to types 'String' and 'Int'"},
            {"f / f", "Float"},
            {"7 % 2", "Int"},
            {"7.0 % 2.0", "1:1-1:9: Modulo operator '%' requires Int operands, found 'Float' and 'Float'"},
            {"p == null", "Bool"},
            {"null == p", "Bool"},
            {"1 == \"a\"", "1:1-1:8: Cannot compare different types 'Int' and 'String' for equality"},
            {"1 != 1.0", "1:1-1:8: Cannot compare different types 'Int' and 'Float' for equality"},
            {"l == [1]", "Bool"},
            {"\"a\" < \"b\"", "1:1-1:9: Comparison operator cannot compare types 'String' and 'String'"},
            {"1 <= 2", "Bool"},
            {"f > 1", "1:1-1:5: Comparison operator cannot compare types 'Float' and 'Int'"},
            {"b and i < 3", "Bool"},
            {"b or 1", "1:1-1:6: Logical operator requires Bool operands, found 'Bool' and 'Int'"},
            {"a and b", "1:1-1:7: Logical operator requires Bool operands, found 'Any' and 'Bool'"},
            // Both operands are checked before the operator's rule.
            {"1 + nope", "1:5-1:8: Undefined variable 'nope'"},
            {"nope + 1", "1:1-1:4: Undefined variable 'nope'"},
            {"-i", "Int"},
            {"-(2.5)", "Float"},
            {"-true", "1:1-1:5: Unary '-' cannot be applied to type 'Bool'"},
            {"-a", "1:1-1:2: Unary '-' cannot be applied to type 'Any'"},
            {"not b", "Bool"},
            {"not 1", "1:1-1:5: Unary 'not' requires Bool operand, found 'Int'"},
        });
}

// Built-in methods show as function types without the receiver, while a struct method such as
// p.norm keeps its self parameter. Errors span the receiver and name, as "t.2" does at 1:1-1:3.
TEST(CheckExpr, Members) {
    // foo's type names a struct never declared, so member access on it reports an unknown struct
    // rather than a missing field.
    test::expect_types(
        kPrelude, {
                      {"s.len", "fn() -> Int"},
                      {"s.split", "fn(String) -> List[String]"},
                      {"s.replace", "fn(String, String) -> String"},
                      {"s.substring", "fn(Int, Int) -> String"},
                      {"s.size", "1:1-1:6: String has no method 'size'"},
                      {"l.length", "fn() -> Int"},
                      {"l.push", "1:1-1:6: List has no method 'push'"},
                      {"m.keys", "fn() -> List[String]"},
                      {"m.values", "fn() -> List[Int]"},
                      {"m.get", "fn(String) -> Int"},
                      {"m.has", "fn(String) -> Bool"},
                      {"m.length", "1:1-1:8: Map has no method 'length'"},
                      {"t.0", "Int"},
                      {"t.1", "String"},
                      {"t.2", "1:1-1:3: Tuple index out of bounds: index 2 for 2-element tuple"},
                      {"p.x", "Int"},
                      {"p.y", "Float"},
                      {"p.norm", "fn(Point) -> Float"},
                      // The bare-name candidate, with its whole parameter list.
                      {"p.scale", "fn(Point, Int) -> Point"},
                      {"p.z", "1:1-1:3: Struct 'Point' has no field 'z'"},
                      {"foo.x", "1:1-1:5: Unknown struct 'Foo'"},
                      {"i.x", "1:1-1:3: Cannot access field 'x' on non-struct type Int"},
                      {"a.x", "1:1-1:3: Cannot access field 'x' on non-struct type Any"},
                      {"sin.x", "1:1-1:5: Cannot access field 'x' on non-struct type fn(Float) -> Float"},
                      {"null.x", "1:1-1:6: Cannot access field 'x' on non-struct type null"},
                  });
}

// Tuple members are read from the field text, which trees from other tools
// may fill with anything: only plain decimal digits within 64 bits count.
TEST(CheckExpr, TupleMemberNamesAreDigitsOnly) {
    // The lambda wraps t in a MemberExpr with the given field text and returns the type display or
    // the bare message, with no span.
    TypeChecker checker;
    checker.define_variable("t", Type::Tuple({Type::Int(), Type::String()}));
    auto member = [&](std::string field) {
        Expr expr{MemberExpr{make_expr(Expr{IdentifierExpr{"t"}, Span::at(1, 1)}), std::move(field)},
                  Span{1, 1, 1, 5}};
        auto type = checker.check_expr(expr);
        return type ? type.value().to_string() : type.error().message;
    };
    EXPECT_EQ(member("1"), "String");
    // A leading zero is accepted, so "01" reads as index 1.
    EXPECT_EQ(member("01"), "String");
    EXPECT_EQ(member("x"), "Cannot access non-numeric field 'x' on tuple");
    EXPECT_EQ(member(""), "Cannot access non-numeric field '' on tuple");
    EXPECT_EQ(member("+1"), "Cannot access non-numeric field '+1' on tuple");
    // Signs, spaces and exponents fail, even where the value would be a valid index.
    EXPECT_EQ(member("-0"), "Cannot access non-numeric field '-0' on tuple");
    EXPECT_EQ(member(" 1"), "Cannot access non-numeric field ' 1' on tuple");
    EXPECT_EQ(member("1e0"), "Cannot access non-numeric field '1e0' on tuple");
    // 2^64 - 1, the largest 64-bit value, still parses and then fails the bounds check against two
    // elements.
    EXPECT_EQ(member("18446744073709551615"),
              "Tuple index out of bounds: index 18446744073709551615 for 2-element tuple");
    // One past that overflows and is reported as non-numeric rather than out of bounds.
    EXPECT_EQ(member("18446744073709551616"),
              "Cannot access non-numeric field '18446744073709551616' on tuple");
    EXPECT_EQ(member("99999999999999999999999"),
              "Cannot access non-numeric field '99999999999999999999999' on tuple");
}

// The first element fixes the type, and each later one must match it, with the error spanning the
// offending element: in "[1, \"a\"]" the string sits at columns 5 to 7. null may follow a Point,
// but not the reverse.
TEST(CheckExpr, Collections) {
    // An empty list or map gives Any element types, and an empty list fits among List[Int]
    // elements.
    test::expect_types(
        kPrelude,
        {
            {"[]", "List[Any]"},
            {"[1, 2, 3]", "List[Int]"},
            {"[1, \"a\"]", "1:5-1:7: Array elements must have uniform types: expected Int, found String"},
            {"[p, null]", "List[Point]"},
            {"[null, p]", "1:8-1:8: Array elements must have uniform types: expected null, found Point"},
            // The first element's type stands, not a widened one.
            {"[a, 1]", "List[Any]"},
            {"[1, a]", "List[Int]"},
            {"[[1], []]", "List[List[Int]]"},
            {"{}", "Map[Any, Any]"},
            {"{\"a\": 1, \"b\": 2}", "Map[String, Int]"},
            {"{\"a\": 1, 2: 3}", "1:10-1:10: Map keys must have uniform types: expected String, found Int"},
            {"{\"a\": 1, \"b\": \"c\"}",
             "1:15-1:17: Map values must have uniform types: expected Int, found String"},
            // Key and value are both checked before either is compared.
            {"{\"a\": 1, 2: nope}", "1:13-1:16: Undefined variable 'nope'"},
            {"()", "()"},
            {"(1,)", "(Int)"},
            {"(1, s, [f])", "(Int, String, List[Float])"},
        });
}

// Index errors span only the index expression, as "s[a]" does at 1:3-1:3, while a value that
// cannot be indexed, as in "5[0]", spans the whole expression. A string index gives a String, a
// bracketed tuple index gives Any, and an Any key is accepted by the String-keyed map.
TEST(CheckExpr, Indexing) {
    // fs[0](1.0) calls the function stored in the list, giving sin's Float result.
    test::expect_types(kPrelude, {
                                     {"s[0]", "String"},
                                     {"s[a]", "1:3-1:3: String index must be Int, found Any"},
                                     {"l[0]", "Int"},
                                     {"l[\"x\"]", "1:3-1:5: Index must be Int, found String"},
                                     {"m[\"a\"]", "Int"},
                                     {"m[1]", "1:3-1:3: Map key mismatch: expected String, found Int"},
                                     {"m[a]", "Int"},
                                     {"t[0]", "Any"},
                                     {"t[a]", "1:3-1:3: Tuple index must be Int, found Any"},
                                     {"5[0]", "1:1-1:4: Cannot index into type Int"},
                                     {"a[0]", "1:1-1:4: Cannot index into type Any"},
                                     {"fs[0](1.0)", "Float"},
                                 });
}

// After each query, whether it succeeds or fails, the scope count, function count, return type and
// loop depth must match their state before it.
TEST(CheckExpr, NeverChangesTheChecker) {
    TypeChecker checker;
    ASSERT_TRUE(checker.check_program(test::parse(kPrelude)));
    checker.enter_scope();
    checker.define_variable("local", Type::Bool());
    // Taken after the prelude, so a call or constructor query must not register anything new.
    const std::size_t functions = checker.function_count();
    for (const char* expression : {"p.norm()", "nope", "[1, 2]", "local and b", "Point(1, 2.0)"}) {
        test::type_of(checker, expression);
        EXPECT_EQ(checker.scope_count(), 2u);
        EXPECT_EQ(checker.function_count(), functions);
        EXPECT_FALSE(checker.current_return_type().has_value());
        EXPECT_EQ(checker.loop_depth(), 0u);
    }
    // The local defined in the inner scope is still visible after all the queries.
    EXPECT_EQ(test::type_of(checker, "local and b"), "Bool");
}

}  // namespace
}  // namespace orlith
