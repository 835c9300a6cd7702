/*
 * Checks the built-in signature table against the built-in registry and the type checker. It
 * covers the row and name counts, which names have two rows, and where the Color type may appear.
 * It checks that the table and the specially checked built-ins together cover exactly the global
 * built-ins, and that a fresh TypeChecker registers one builtin function per table name.
 * table_names maps each row's id through builtins::name, so rows that share a name fold into one
 * entry.
 */
#include "semantics/builtin_signatures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "builtins/builtins.h"
#include "semantics/type_checker.h"

namespace orlith {
namespace {

using semantics::builtin_signature_rows;

std::set<std::string_view> table_names() {
    std::set<std::string_view> names;
    for (const auto& row : builtin_signature_rows()) names.insert(builtins::name(row.id));
    return names;
}

TEST(BuiltinSignatureTable, HasOneHundredEightyNineRowsForOneHundredEightySevenNames) {
    EXPECT_EQ(builtin_signature_rows().size(), 189u);
    // 189 rows over 187 names means exactly two names carry two rows each; the loop below finds
    // which.
    EXPECT_EQ(table_names().size(), 187u);

    std::map<std::string_view, int> seen;
    for (const auto& row : builtin_signature_rows()) ++seen[builtins::name(row.id)];
    std::set<std::string_view> twice;
    for (const auto& [name, n] : seen) {
        if (n > 1) twice.insert(name);
    }
    EXPECT_EQ(twice, (std::set<std::string_view>{"os_get_env", "os_set_env"}));
}

TEST(BuiltinSignatureTable, ColorAppearsInTwentyOneRowsAndNoResult) {
    int rows_with_color = 0;
    for (const auto& row : builtin_signature_rows()) {
        bool has_color = false;
        for (std::size_t i = 0; i < row.param_count(); ++i)
            has_color |= row.params[i] == semantics::SigType::Color;
        rows_with_color += has_color ? 1 : 0;
        EXPECT_NE(row.result, semantics::SigType::Color);
    }
    // Color is accepted as a parameter in 21 rows but is never a result type.
    EXPECT_EQ(rows_with_color, 21);
}

TEST(BuiltinSignatureTable, TogetherWithTheSpecialAndExternNamesCoversEveryBuiltin) {
    const auto table = table_names();
    std::set<std::string_view> special;
    for (BuiltinId id : semantics::specially_checked_builtins()) special.insert(builtins::name(id));
    // Of the 14 names with rules of their own, five also have a row in the table.
    EXPECT_EQ(special.size(), 14u);

    std::set<std::string_view> special_with_row;
    std::set<std::string_view> all = table;
    for (auto name : special) {
        if (table.count(name)) special_with_row.insert(name);
        all.insert(name);
    }
    EXPECT_EQ(special_with_row,
              (std::set<std::string_view>{"panic", "assert", "assert_eq", "assert_ne", "thread_spawn"}));

    for (const auto& info : builtins::kAll) {
        // A built-in with Global reach must be covered by a row or a special rule, and any other
        // reach must be covered by neither.
        const bool covered = table.count(info.name) || special.count(info.name);
        // Exactly the six extern-only names have no row and no rule of their own.
        EXPECT_EQ(covered, info.reach == BuiltinReach::Global) << info.name;
        all.insert(info.name);
    }
    // 202 is the size of the union of table names, special names and every registry name.
    EXPECT_EQ(all.size(), 202u);
}

TEST(BuiltinSignatureTable, NewCheckerHoldsOneEntryPerNameMarkedBuiltin) {
    TypeChecker checker;
    // 187 equals the number of table names, so a name with two rows still gives a single checker
    // entry.
    EXPECT_EQ(checker.function_count(), 187u);
    for (auto name : table_names()) {
        const FunctionSignature* sig = checker.function(name);
        ASSERT_NE(sig, nullptr) << name;
        EXPECT_TRUE(sig->builtin) << name;
        // The span 1:1-1:1 is the position every built-in carries, since none comes from source
        // text.
        EXPECT_EQ(sig->span.to_string(), "1:1-1:1") << name;
    }
    const FunctionSignature* get_env = checker.function("os_get_env");
    // Of os_get_env's two rows, the checker's entry has the one-argument shape.
    EXPECT_EQ(get_env->function_type().to_string(), "fn(String) -> String");
    EXPECT_EQ(checker.function("os_set_env")->function_type().to_string(), "fn(String, String) -> Bool");
    EXPECT_EQ(checker.function("net_udp_recv_from")->function_type().to_string(),
              "fn(Int, Int) -> (String, String, Int)");
    EXPECT_EQ(checker.function("ui_button_styled")->function_type().to_string(),
              "fn(Int, Int, Int, Int, Int, Int, Color, Color, Color, String) -> Bool");
    EXPECT_EQ(checker.function("map_keys")->function_type().to_string(), "fn(Any) -> List[Any]");
    EXPECT_EQ(checker.function("time_get_time_sec")->return_type, Type::Float());
    EXPECT_EQ(checker.function("time_now_sec")->return_type, Type::Int());
    // print and puts have no checker entry: print is absent from the table and checked by its own
    // rule.
    EXPECT_EQ(checker.function("print"), nullptr);
    EXPECT_EQ(checker.function("puts"), nullptr);
}

}  // namespace
}  // namespace orlith
