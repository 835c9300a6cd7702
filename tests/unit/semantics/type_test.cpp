/*
 * Tests the checker's type values and annotation resolution. Each test walks a table of cases: a
 * Type is rendered with to_string, compared for equality, copied, and passed to
 * TypeChecker::types_compatible with the expected type first. The annotation helper builds
 * TypeAnnotation trees for semantics::resolve_type_annotation. Its results are checked for the
 * built type, for the message and span of the first bad argument count, and for refusal past
 * TypeChecker::kMaxTypeDepth. The last test checks how a TypeError prints its position.
 */
#include "semantics/type.h"

#include <gtest/gtest.h>

#include "semantics/type_checker.h"

namespace orlith {
namespace {

// A struct type whose name is case-sensitive: Struct("point") is a different type (see
// TypeEquality).
Type point() { return Type::Struct("Point"); }

// A struct named Any prints exactly like the Any type, so only equality can tell them apart. A
// one-element tuple prints as "(Int)" with no trailing comma, and the empty tuple prints as "()".
TEST(TypeDisplay, ShowsEveryVariant) {
    struct Case {
        Type type;
        const char* text;
    };
    const Case cases[] = {
        {Type::Int(), "Int"},
        {Type::Float(), "Float"},
        {Type::Bool(), "Bool"},
        {Type::String(), "String"},
        {Type::Unit(), "Unit"},
        {Type::Null(), "null"},
        {Type::Any(), "Any"},
        {point(), "Point"},
        {Type::Struct("Any"), "Any"},
        {Type::List(Type::Int()), "List[Int]"},
        {Type::Map(Type::String(), Type::List(Type::Int())), "Map[String, List[Int]]"},
        {Type::Tuple({}), "()"},
        {Type::Tuple({Type::Int()}), "(Int)"},
        {Type::Tuple({Type::Int(), Type::String()}), "(Int, String)"},
        {Type::Function({}, Type::Unit()), "fn() -> Unit"},
        {Type::Function({Type::Int(), Type::String()}, Type::Bool()), "fn(Int, String) -> Bool"},
        {Type::Function({Type::Int(), Type::Float()}, Type::Tuple({Type::Int(), Type::Bool()})),
         "fn(Int, Float) -> (Int, Bool)"},
        {Type::List(Type::Function({}, Type::Unit())), "List[fn() -> Unit]"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.type.to_string(), c.text);
}

// Equality compares kind and every component, recursively.
TEST(TypeEquality, IsStructural) {
    EXPECT_EQ(Type::List(Type::Int()), Type::List(Type::Int()));
    EXPECT_NE(Type::List(Type::Int()), Type::List(Type::Float()));
    EXPECT_NE(Type::Struct("Any"), Type::Any());
    EXPECT_NE(Type::Struct("point"), point());
    EXPECT_NE(Type::Tuple({Type::Int()}), Type::Tuple({Type::Int(), Type::Int()}));
    // A function's result is not one more parameter.
    EXPECT_NE(Type::Function({Type::Int()}, Type::Int()),
              Type::Function({Type::Int(), Type::Int()}, Type::Unit()));
    // Both sides hold two Int components, but they differ in kind, so they are not equal.
    EXPECT_NE(Type::Tuple({Type::Int(), Type::Int()}), Type::Function({Type::Int()}, Type::Int()));
    // A default-constructed Type is Unit.
    EXPECT_EQ(Type(), Type::Unit());
}

// Reassigning the copy must leave the original's nested Map, List and Point intact.
TEST(TypeCopy, IsDeep) {
    Type original = Type::Map(Type::String(), Type::List(point()));
    Type copy = original;
    copy = Type::Int();
    EXPECT_EQ(original.to_string(), "Map[String, List[Point]]");
    // Depth counts nesting levels down the deepest branch, Map, then List, then Point, giving 3;
    // the String key adds nothing beyond level 2.
    EXPECT_EQ(original.depth(), 3u);
}

// Null fits only where a struct is expected, including a struct named Any, and never fits Int. The
// Any type fits either side. Int and Float never convert into each other. Lists and maps compare
// their elements recursively, so Any inside them fits both ways. Tuples must match in length.
TEST(TypesCompatible, FollowsTheRules) {
    struct Case {
        Type expected;
        Type actual;
        bool compatible;
    };
    // The element type the checker gives an empty list literal, per the statement tests' "found
    // List[Any]".
    const Type list_any = Type::List(Type::Any());
    const Case cases[] = {
        {point(), Type::Null(), true},
        {Type::Null(), point(), false},
        {Type::Int(), Type::Null(), false},
        {Type::Int(), Type::Float(), false},
        {Type::Float(), Type::Int(), false},
        {Type::Any(), Type::Int(), true},
        {Type::Int(), Type::Any(), true},
        {Type::Struct("Any"), Type::Int(), false},
        {Type::Struct("Any"), Type::Null(), true},
        {Type::List(Type::Int()), list_any, true},
        {list_any, Type::List(Type::Int()), true},
        {Type::List(Type::Int()), Type::List(Type::Float()), false},
        {Type::Map(Type::String(), Type::Int()), Type::Map(Type::Any(), Type::Int()), true},
        {Type::Map(Type::String(), Type::Int()), Type::Map(Type::String(), Type::String()), false},
        {Type::Map(Type::String(), point()), Type::Map(Type::String(), Type::Null()), true},
        {Type::Tuple({Type::Int(), Type::Int()}), Type::Tuple({Type::Int(), Type::Int(), Type::Int()}),
         false},
        {Type::Tuple({}), Type::Tuple({}), true},
        {Type::Tuple({Type::Int(), Type::Any()}), Type::Tuple({Type::Int(), Type::String()}), true},
        {Type::Function({Type::Int()}, Type::Int()), Type::Function({Type::Any()}, Type::Int()), false},
        {Type::Function({Type::Int()}, Type::Int()), Type::Function({Type::Int()}, Type::Int()), true},
        {point(), Type::Struct("Other"), false},
        {Type::List(Type::Int()), Type::Map(Type::Int(), Type::Int()), false},
    };
    // On a mismatch the case's two types are printed to identify the failing row.
    for (const auto& c : cases) {
        EXPECT_EQ(TypeChecker::types_compatible(c.expected, c.actual), c.compatible)
            << "expected " << c.expected.to_string() << ", actual " << c.actual.to_string();
    }
}

// Builds one annotation node; the default span 1:1 is used where a case does not test error
// positions.
TypeAnnotation annotation(std::string name, std::vector<TypeAnnotation> args = {},
                          Span span = Span::at(1, 1)) {
    return TypeAnnotation{std::move(name), std::move(args), span};
}

// Resolution looks up no struct: unknown names such as Point or lowercase int become struct types.
// A bare Tuple resolves to the empty tuple.
TEST(ResolveTypeAnnotation, BuildsTypes) {
    struct Case {
        TypeAnnotation annotation;
        const char* type;
    };
    const Case cases[] = {
        {annotation("Int"), "Int"},
        {annotation("Unit"), "Unit"},
        {annotation("List", {annotation("String")}), "List[String]"},
        {annotation("Map", {annotation("String"), annotation("List", {annotation("Int")})}),
         "Map[String, List[Int]]"},
        {annotation("Tuple"), "()"},
        {annotation("Tuple", {annotation("Int"), annotation("Point")}), "(Int, Point)"},
        {annotation("int"), "int"},
        {annotation("Any"), "Any"},
    };
    for (const auto& c : cases) {
        auto type = semantics::resolve_type_annotation(c.annotation);
        ASSERT_TRUE(type) << c.type;
        EXPECT_EQ(type.value().to_string(), c.type);
    }
    // Any as written is a struct name, not the Any type.
    EXPECT_EQ(semantics::resolve_type_annotation(annotation("Any")).value(), Type::Struct("Any"));
    // Built-in type names are matched case-sensitively, so int is a struct name.
    EXPECT_EQ(semantics::resolve_type_annotation(annotation("int")).value(), Type::Struct("int"));
}

// A struct name is refused exactly when resolving that name alone gives a non-struct type.
TEST(ResolveTypeAnnotation, BuiltinTypeNamesAreTheNamesItResolvesItself) {
    // The names a struct may not take are exactly those no annotation can
    // give as a struct type.
    const std::vector<TypeAnnotation> ints{annotation("Int"), annotation("Int")};
    for (const char* name : {"Int", "Float", "Bool", "String", "Unit", "List", "Map", "Tuple", "Any", "Color",
                             "Point", "int", "Lists", "Function", "Null"}) {
        const std::string_view n = name;
        // Each name gets the argument count it needs to resolve without error. For example, Map
        // gets two Int arguments and becomes Map[Int, Int]; names other than List and Map get
        // none.
        const std::size_t count = n == "List" ? 1 : n == "Map" ? 2 : 0;
        auto type = semantics::resolve_type_annotation(
            annotation(name, std::vector<TypeAnnotation>(ints.begin(), ints.begin() + count)));
        ASSERT_TRUE(type) << name;
        // Any, Function and Null resolve to struct types, so they are not built-in type names.
        EXPECT_EQ(semantics::is_builtin_type_name(name), !type.value().is(Type::Kind::Struct)) << name;
    }
}

// The error carries the span of the annotation that is actually wrong, so a bad Map nested inside
// a List reports the inner span. A struct name like Point given arguments is refused just as Int
// is.
TEST(ResolveTypeAnnotation, ReportsWrongArgumentCounts) {
    const Span outer{2, 5, 2, 30};
    const Span inner{2, 12, 2, 22};
    struct Case {
        TypeAnnotation annotation;
        const char* message;
        Span span;
    };
    const Case cases[] = {
        {annotation("List", {}, outer), "Type 'List' expects 1 generic type argument, found 0", outer},
        {annotation("List", {annotation("Int"), annotation("Int")}, outer),
         "Type 'List' expects 1 generic type argument, found 2", outer},
        {annotation("Map", {annotation("Int")}, outer),
         "Type 'Map' expects 2 generic type arguments, found 1", outer},
        {annotation("Int", {annotation("Int")}, outer), "Type 'Int' does not take generic type arguments",
         outer},
        {annotation("Point", {annotation("Int")}, outer), "Type 'Point' does not take generic type arguments",
         outer},
        {annotation("List", {annotation("Map", {annotation("Int")}, inner)}, outer),
         "Type 'Map' expects 2 generic type arguments, found 1", inner},
        {annotation("Tuple", {annotation("Int"), annotation("Unit", {annotation("Int")}, inner)}, outer),
         "Type 'Unit' does not take generic type arguments", inner},
    };
    for (const auto& c : cases) {
        auto type = semantics::resolve_type_annotation(c.annotation);
        ASSERT_FALSE(type) << c.message;
        EXPECT_EQ(type.error().message, c.message);
        EXPECT_EQ(type.error().span, c.span) << c.message;
    }
}

// Each pass wraps the previous annotation in one more List, giving kMaxTypeDepth + 10 Lists around
// Int. Resolution must refuse this tree rather than build it.
TEST(ResolveTypeAnnotation, RefusesAnnotationsNestedBeyondTheLimit) {
    TypeAnnotation deep = annotation("Int");
    for (std::size_t i = 0; i < TypeChecker::kMaxTypeDepth + 10; ++i) {
        deep = annotation("List", {std::move(deep)});
    }
    auto type = semantics::resolve_type_annotation(deep);
    ASSERT_FALSE(type);
    EXPECT_EQ(type.error().message, "Type nested too deeply");
}

// Only the start line:column (3:7) is printed; the end 4:9 is dropped.
TEST(TypeErrorDisplay, ShowsStartOfSpanOnly) {
    TypeError error{"Undefined variable 'x'", Span{3, 7, 4, 9}};
    EXPECT_EQ(error.to_string(), "Type error at 3:7: Undefined variable 'x'");
}

}  // namespace
}  // namespace orlith
