/*
 * Checks the native type mapping: map_type and map_extern_type turn a type name into the C
 * spelling used in annotations and in extern declarations, and map_semantic_type does the same for
 * a built Type value. Each test walks a table of cases and tags any failing expectation with its
 * input, so a mismatch names the row it came from.
 */
#include "native/type_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orlith::native {
namespace {

// One row of the name table. The two spellings differ only for String and the container names,
// where the extern form is a plain C string or a struct name instead of the runtime handle type.
struct NameCase {
    const char* name;
    const char* annotation;  // map_type
    const char* external;    // map_extern_type
};

TEST(TypeMap, AnnotationAndExternNames) {
    // Unknown names fall through to the ol_struct_ prefix in both forms. That includes the
    // lowercase "int", so matching is case-sensitive.
    const std::vector<NameCase> cases = {
        {"Int", "int64_t", "int64_t"},
        {"Float", "double", "double"},
        {"Bool", "bool", "bool"},
        {"Unit", "void", "void"},
        {"String", "ol_string_t", "const char*"},
        {"List", "ol_array_t", "ol_struct_List"},
        {"Tuple", "ol_array_t", "ol_struct_Tuple"},
        {"Map", "ol_map_t", "ol_struct_Map"},
        {"Foo", "ol_struct_Foo", "ol_struct_Foo"},
        {"int", "ol_struct_int", "ol_struct_int"},
        {"Color", "ol_struct_Color", "ol_struct_Color"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(map_type(c.name), c.annotation) << c.name;
        EXPECT_EQ(map_extern_type(c.name), c.external) << c.name;
    }
}

// Element and key types never change the handle type of a List or Map. The str, str, int tuple
// gets a named ol_tuple_ type. Other tuples become an anonymous struct with fields _f0, _f1 and so
// on, and inner tuples follow the same rule.
TEST(TypeMap, SemanticTypes) {
    const std::vector<std::pair<Type, std::string>> cases = {
        {Type::Int(), "int64_t"},
        {Type::Float(), "double"},
        {Type::Bool(), "bool"},
        {Type::String(), "ol_string_t"},
        {Type::Unit(), "void"},
        {Type::List(Type::String()), "ol_array_t"},
        {Type::List(Type::List(Type::Int())), "ol_array_t"},
        {Type::Map(Type::String(), Type::Float()), "ol_map_t"},
        {Type::Struct("Point"), "ol_struct_Point"},
        {Type::Function({Type::Int()}, Type::Int()), "void*"},
        {Type::Null(), "void*"},
        {Type::Any(), "int64_t"},
        {Type::Tuple({Type::String(), Type::String(), Type::Int()}), "ol_tuple_str_str_int_t"},
        {Type::Tuple({Type::String(), Type::Int(), Type::String()}),
         "struct { ol_string_t _f0; int64_t _f1; ol_string_t _f2; }"},
        {Type::Tuple({Type::Int(), Type::Float()}), "struct { int64_t _f0; double _f1; }"},
        {Type::Tuple({}), "struct { }"},
        {Type::Tuple({Type::Int(), Type::Tuple({Type::Bool(), Type::Struct("P")})}),
         "struct { int64_t _f0; struct { bool _f0; ol_struct_P _f1; } _f1; }"},
        {Type::Tuple({Type::Tuple({Type::String(), Type::String(), Type::Int()})}),
         "struct { ol_tuple_str_str_int_t _f0; }"},
    };
    for (const auto& [type, expected] : cases)
        EXPECT_EQ(map_semantic_type(type), expected) << type.to_string();
}

}  // namespace
}  // namespace orlith::native
