// Program layout, declarations and the constant pool.
#include <gtest/gtest.h>

#include <limits>

#include "bytecode/compiler/compiler.h"
#include "bytecode/compiler/constant_pool.h"
#include "compile_support.h"

namespace orlith::test {
namespace {

using Lines = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// Pins the pool, the code, the entry and the encoded image of the smallest program with a main. A
// change to the instruction encoding or to the pool order breaks it.
TEST(ProgramLayout, MainReturningOnePlusTwoCompilesToTheKnownImage) {
    const BytecodeProgram program = compile_ok("fn main():\n    return 1 + 2\n");

    // The function constant sits at index 1, ahead of the literals its body adds. It is therefore
    // pooled before the body compiles, and its code is filled in afterward.
    ASSERT_EQ(program.constants.size(), 4u);
    EXPECT_EQ(program.constants[0], Constant::make_string("main"));
    EXPECT_EQ(program.constants[1],
              Constant::make_function(FunctionProto{"main", {0x01, 0x00, 0x02, 0x01, 0x00, 0x03, 0x20, 0x52, 0x02, 0x52}, 0}));
    EXPECT_EQ(program.constants[2], Constant::make_int(1));
    EXPECT_EQ(program.constants[3], Constant::make_int(2));
    EXPECT_EQ(program.code, (Bytes{0x01, 0x00, 0x01, 0x14, 0x00, 0x00, 0x01, 0x00, 0x01, 0x50, 0x00, 0x00}));
    // entry is the pool index of main's function constant, 1 here.
    EXPECT_EQ(program.entry, std::optional<std::uint32_t>(1));

    const Bytes image = {
        0x4F, 0x4C, 0x42, 0x43, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04,
        0x02, 0x00, 0x00, 0x00, 0x04, 0x6D, 0x61, 0x69, 0x6E,
        0x05, 0x00, 0x00, 0x00, 0x04, 0x6D, 0x61, 0x69, 0x6E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A,
        0x01, 0x00, 0x02, 0x01, 0x00, 0x03, 0x20, 0x52, 0x02, 0x52,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
        0x00, 0x00, 0x00, 0x0C, 0x01, 0x00, 0x01, 0x14, 0x00, 0x00, 0x01, 0x00, 0x01, 0x50, 0x00, 0x00};
    // The encoding is compared byte for byte with the expected image.
    EXPECT_EQ(program.encode(), image);
}

// With no main, entry stays empty and the top-level code ends in PushUnit, Halt. print's value is
// popped because the call is a statement.
TEST(ProgramLayout, TopLevelStatementsOnlyEndWithPushUnitAndHaltWithoutEntry) {
    const BytecodeProgram program = compile_ok("let x = 5\nprint(x)\n");
    EXPECT_FALSE(program.entry.has_value());
    EXPECT_EQ(listing(program.code, program.constants),
              (Lines{"LoadConst 5", "DefineGlobal \"x\"", "LoadGlobal \"x\"", "CallBuiltin \"print\" 1", "Pop",
                     "PushUnit", "Halt"}));
}

TEST(ProgramLayout, DeclarationsComeFirstInSourceOrderAndMainIsCalledLast) {
    const BytecodeProgram program = compile_ok(
        "let before = 1\n"
        "fn helper(a: Int) -> Int:\n    return a\n"
        "struct Point:\n    x: Int\n    y: Int\n"
        "extern fn puts(s: String) -> Int\n"
        "fn main() -> Int:\n    return helper(2)\n"
        "let after = 3\n");
    // First every function and struct constructor is defined as a global, in source order. Then
    // both lets run in source order, and main is loaded and called with no arguments just before
    // Halt. The extern adds nothing.
    EXPECT_EQ(listing(program.code, program.constants),
              (Lines{"LoadConst <fn helper/1>", "DefineGlobal \"helper\"", "LoadConst <fn Point/2>",
                     "DefineGlobal \"Point\"", "LoadConst <fn main/0>", "DefineGlobal \"main\"", "LoadConst 1",
                     "DefineGlobal \"before\"", "LoadConst 3", "DefineGlobal \"after\"", "LoadConst <fn main/0>",
                     "Call 0", "Halt"}));
    ASSERT_TRUE(program.entry.has_value());
    // entry indexes the pool, and it must name main's function.
    EXPECT_EQ(program.constants[*program.entry].as_function()->name, "main");
}

TEST(ProgramLayout, StructConstructorLoadsEachFieldAndBuildsTheStruct) {
    const BytecodeProgram program = compile_ok("struct Vec3:\n    x: Int\n    y: Int\n    z: Int\n");
    const FunctionProto& ctor = function_named(program, "Vec3");
    EXPECT_EQ(ctor.arity, 3u);
    // The constructor takes one parameter per field and loads slots 0 to 2 in field order.
    // MakeStruct refers to the definition constant, and the result is returned directly.
    EXPECT_EQ(listing(ctor.code, program.constants),
              (Lines{"LoadLocal 0", "LoadLocal 1", "LoadLocal 2", "MakeStruct <struct Vec3>", "Return"}));
    // Pool order: the name, the definition, the constructor.
    EXPECT_EQ(program.constants[0], Constant::make_string("Vec3"));
    EXPECT_EQ(program.constants[1], Constant::make_struct_def(StructDefProto{"Vec3", {"x", "y", "z"}}));
    EXPECT_EQ(program.constants[2].tag(), Constant::Tag::Function);
}

TEST(ProgramLayout, FunctionWithoutReturnEndsWithPushUnitReturn) {
    const BytecodeProgram program = compile_ok("fn greet(name: String):\n    print(name)\n");
    // A body that runs off its end gets PushUnit, Return, so every path returns a value.
    EXPECT_EQ(function_listing(program, "greet"),
              (Lines{"LoadLocal 0", "CallBuiltin \"print\" 1", "Pop", "PushUnit", "Return"}));
}

TEST(ProgramLayout, ExternDeclarationEmitsNothing) {
    const BytecodeProgram program = compile_ok("extern fn puts(s: String) -> Int\n");
    // An extern declaration adds no code and no constants, so only the closing PushUnit, Halt
    // remain.
    EXPECT_EQ(listing(program.code, program.constants), (Lines{"PushUnit", "Halt"}));
    EXPECT_TRUE(program.constants.empty());
}

TEST(ProgramLayout, TypeErrorsDoNotStopTheCompile) {
    const BytecodeProgram program = compile_ok("let x: Int = \"text\"\nfn main():\n    return undefined_name\n");
    // A type mismatch and an unknown name do not fail the compile. The unknown name is emitted as
    // a LoadGlobal.
    EXPECT_EQ(function_listing(program, "main"),
              (Lines{"LoadGlobal \"undefined_name\"", "Return", "PushUnit", "Return"}));
}

TEST(ProgramLayout, IncludeItemsAreSkipped) {
    Program program = parse("let x = 1\n");
    // An include item put ahead of the parsed items adds nothing to the code.
    program.items.insert(program.items.begin(), Item{IncludeDecl{"std:math", Span{}}});
    auto result = Compiler().compile_program(program);
    ASSERT_TRUE(result);
    EXPECT_EQ(listing(result->code, result->constants), (Lines{"LoadConst 1", "DefineGlobal \"x\"", "PushUnit", "Halt"}));
}

TEST(ProgramLayout, CompilerCanBeReused) {
    Compiler compiler;
    const Program program = parse("fn main():\n    return 1 + 2\n");
    auto first = compiler.compile_program(program);
    auto second = compiler.compile_program(program);
    ASSERT_TRUE(first && second);
    // Two compiles with one Compiler give equal programs, so nothing from the first compile
    // changes the second.
    EXPECT_EQ(first.value(), second.value());
}

TEST(ConstantDedup, FunctionsShareEqualConstants) {
    const BytecodeProgram program = compile_ok(
        "fn a():\n    print(\"hi\")\n    print(1)\n"
        "fn b():\n    print(\"hi\")\n    print(1)\n");
    int hi = 0;
    int one = 0;
    int print = 0;
    for (const Constant& c : program.constants) {
        hi += c == Constant::make_string("hi");
        one += c == Constant::make_int(1);
        print += c == Constant::make_string("print");
    }
    EXPECT_EQ(hi, 1);
    EXPECT_EQ(one, 1);
    EXPECT_EQ(print, 1);
    // The listings refer to pool indexes, so they are equal only because both functions share the
    // same entries.
    EXPECT_EQ(function_listing(program, "a"), function_listing(program, "b"));
}

TEST(ConstantDedup, PoolComparesByValueAndVariant) {
    compiler::ConstantPool pool;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // add returns the index of the first equal entry, or else appends. Equality checks both the
    // variant and the value, and the pool ends with 9 entries.
    EXPECT_EQ(pool.add(Constant::make_int(1)), 0u);
    EXPECT_EQ(pool.add(Constant::make_float(1.0)), 1u);  // Int 1 and Float 1.0 differ
    EXPECT_EQ(pool.add(Constant::make_string("1")), 2u);
    EXPECT_EQ(pool.add(Constant::make_bool(true)), 3u);
    EXPECT_EQ(pool.add(Constant::make_int(1)), 0u);
    EXPECT_EQ(pool.add(Constant::make_float(0.0)), 4u);
    EXPECT_EQ(pool.add(Constant::make_float(-0.0)), 4u);  // IEEE equal
    EXPECT_EQ(pool.add(Constant::make_float(nan)), 5u);
    EXPECT_EQ(pool.add(Constant::make_float(nan)), 6u);  // NaN equals nothing
    EXPECT_EQ(pool.add(Constant::make_bool(false)), 7u);
    EXPECT_EQ(pool.add(Constant::make_bool(true)), 3u);
    EXPECT_EQ(pool.add(Constant::make_unit()), 8u);
    EXPECT_EQ(pool.add(Constant::make_unit()), 8u);
    EXPECT_EQ(pool.size(), 9u);
}

TEST(ConstantDedup, FunctionsAndStructDefsCompareWhole) {
    compiler::ConstantPool pool;
    const auto fn = [](std::string name, Bytes code, std::uint32_t arity) {
        return Constant::make_function(FunctionProto{std::move(name), std::move(code), arity});
    };
    // Functions match only when name, code and arity are all equal. Struct definitions match by
    // name and by their whole field list.
    EXPECT_EQ(pool.add(fn("f", {}, 1)), 0u);
    EXPECT_EQ(pool.add(fn("f", {}, 1)), 0u);
    EXPECT_EQ(pool.add(fn("f", {}, 2)), 1u);
    EXPECT_EQ(pool.add(fn("f", {0x02, 0x52}, 1)), 2u);
    EXPECT_EQ(pool.add(Constant::make_struct_def(StructDefProto{"f", {"a"}})), 3u);
    EXPECT_EQ(pool.add(Constant::make_struct_def(StructDefProto{"f", {"a", "b"}})), 4u);
    EXPECT_EQ(pool.add(Constant::make_struct_def(StructDefProto{"f", {"a"}})), 3u);

    // A placeholder that receives its body is found by its new content only.
    pool.replace(0, fn("f", {0x07, 0x52}, 1));
    EXPECT_EQ(pool.add(fn("f", {0x07, 0x52}, 1)), 0u);
    // The old empty-code content no longer matches entry 0, so it is appended as entry 5.
    EXPECT_EQ(pool.add(fn("f", {}, 1)), 5u);
    // The same content twice in the pool: the first entry wins.
    pool.replace(5, fn("f", {0x02, 0x52}, 1));
    // Entries 2 and 5 are now equal, and add returns 2, the lower index.
    EXPECT_EQ(pool.add(fn("f", {0x02, 0x52}, 1)), 2u);
}

TEST(ConstantDedup, ReplacingAScalarKeepsFirstOccurrenceLookups) {
    compiler::ConstantPool pool;
    EXPECT_EQ(pool.add(Constant::make_int(7)), 0u);
    EXPECT_EQ(pool.add(Constant::make_int(8)), 1u);
    pool.replace(0, Constant::make_int(8));
    // After the replace, entries 0 and 1 both hold 8 and add returns 0. The 7 is no longer
    // present, so it is appended at index 2.
    EXPECT_EQ(pool.add(Constant::make_int(8)), 0u);
    EXPECT_EQ(pool.add(Constant::make_int(7)), 2u);
}

}  // namespace
}  // namespace orlith::test
