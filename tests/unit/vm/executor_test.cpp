// Every instruction and every executor message, as tables of hand-assembled
// programs with the outcome they must have.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "vm_test_support.h"

namespace orlith {
namespace {

using test::Case;
using test::Code;
using test::Pool;
using enum Opcode;

// Each case gets a fresh Pool and Code, so constant indices restart at 0 for every case. outcome
// renders a finished run as "=> Type value" and a failure as "!! message", and the case name
// labels any mismatch.
void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        Pool pool;
        Code code;
        c.build(pool, code);
        EXPECT_EQ(test::outcome(pool, code), c.expected) << c.name;
    }
}

constexpr std::int64_t kMaxInt = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinInt = std::numeric_limits<std::int64_t>::min();

// Pushes a constant of each kind: the value is given as a Constant.
void load(Pool& p, Code& c, Constant k) { c.op(LoadConst, p.add(std::move(k))); }
// Shorthands that keep each table case on one line.
Constant I(std::int64_t v) { return Constant::make_int(v); }
Constant F(double v) { return Constant::make_float(v); }
Constant S(std::string v) { return Constant::make_string(std::move(v)); }

// a OP b for two constants.
Case binary(const char* name, Constant a, Constant b, Opcode op, std::string expected) {
    // The constants are captured by value and a is pushed first, so a is the left operand:
    // binary("sub", I(5), I(7), Sub, ...) computes 5 - 7 = -2.
    return Case{name,
                [a, b, op](Pool& p, Code& c) {
                    load(p, c, a);
                    load(p, c, b);
                    c.op(op);
                },
                std::move(expected)};
}

TEST(Executor, ConstantsAndTheStack) {
    // Halt stops before the PushTrue that follows it. An empty stack at the end gives Unit;
    // otherwise the result is the top value, as "halt returns the top" shows with 2 over 1.
    run_cases({
        {"int", [](Pool& p, Code& c) { load(p, c, I(5)); }, "=> Int 5"},
        {"float", [](Pool& p, Code& c) { load(p, c, F(2.5)); }, "=> Float 2.5"},
        {"string", [](Pool& p, Code& c) { load(p, c, S("hi")); }, "=> String hi"},
        {"bool", [](Pool& p, Code& c) { load(p, c, Constant::make_bool(true)); }, "=> Bool true"},
        {"unit constant", [](Pool& p, Code& c) { load(p, c, Constant::make_unit()); }, "=> Unit ()"},
        {"function constant",
         [](Pool& p, Code& c) {
             // Putting an integer at index 0 moves the function to index 1, which is the number
             // shown in "<function @1>".
             p.integer(0);
             c.op(LoadConst, p.function("f", 0, Code{}));
         },
         "=> Function <function @1>"},
        {"struct def constant", [](Pool& p, Code& c) { c.op(LoadConst, p.struct_def("P", {"x"})); },
         "!! Cannot load StructDef constant directly"},
        {"constant index out of range", [](Pool&, Code& c) { c.op(LoadConst, 9); },
         "!! Constant index 9 out of range (pool has 1 constants)"},
        {"push unit", [](Pool&, Code& c) { c.op(PushUnit); }, "=> Unit ()"},
        {"push true", [](Pool&, Code& c) { c.op(PushTrue); }, "=> Bool true"},
        {"push false", [](Pool&, Code& c) { c.op(PushFalse); }, "=> Bool false"},
        {"push null", [](Pool&, Code& c) { c.op(PushNull); }, "=> Null null"},
        {"pop", [](Pool&, Code& c) { c.op(PushTrue).op(PushFalse).op(Pop); }, "=> Bool true"},
        {"pop empty", [](Pool&, Code& c) { c.op(Pop); }, "!! Stack underflow"},
        {"dup", [](Pool& p, Code& c) { load(p, c, I(3)); c.op(Dup).op(Add); }, "=> Int 6"},
        {"dup empty", [](Pool&, Code& c) { c.op(Dup); }, "!! Stack underflow"},
        {"empty code ends with unit", [](Pool&, Code&) {}, "=> Unit ()"},
        {"halt with empty stack", [](Pool&, Code& c) { c.op(Halt).op(PushTrue); }, "=> Unit ()"},
        {"halt returns the top", [](Pool& p, Code& c) { load(p, c, I(1)); load(p, c, I(2)); c.op(Halt); },
         "=> Int 2"},
    });
}

TEST(Executor, LocalsAndGlobals) {
    // A local that was never stored reads as Unit. StoreLocal leaves its value on the stack, which
    // is why later cases Pop after it.
    run_cases({
        {"local never stored is unit", [](Pool&, Code& c) { c.op(LoadLocal, 3); }, "=> Unit ()"},
        {"store keeps the value on the stack", [](Pool& p, Code& c) { load(p, c, I(7)); c.op(StoreLocal, 0); },
         "=> Int 7"},
        {"store far slot fills the gap with unit",
         [](Pool& p, Code& c) {
             load(p, c, I(7));
             // Storing at slot 5 pads slots 0 to 4 with Unit, so slot 2 reads () and slot 5 reads
             // 7.
             c.op(StoreLocal, 5).op(Pop).op(LoadLocal, 2).op(LoadLocal, 5).op(MakeTuple, 2);
         },
         "=> Tuple ((), 7)"},
        {"store on empty stack", [](Pool&, Code& c) { c.op(StoreLocal, 0); }, "!! Stack underflow"},
        {"define then load global",
         [](Pool& p, Code& c) {
             auto g = p.text("g");
             load(p, c, I(4));
             c.op(DefineGlobal, g).op(LoadGlobal, g);
         },
         "=> Int 4"},
        {"define consumes the value",
         [](Pool& p, Code& c) {
             auto g = p.text("g");
             // DefineGlobal pops the 4, which leaves the earlier true as the result.
             c.op(PushTrue);
             load(p, c, I(4));
             c.op(DefineGlobal, g);
         },
         "=> Bool true"},
        {"undefined global", [](Pool& p, Code& c) { c.op(LoadGlobal, p.text("x")); },
         "!! Undefined global variable 'x'"},
        {"store undefined global",
         [](Pool& p, Code& c) {
             c.op(PushTrue).op(StoreGlobal, p.text("x"));
         },
         "!! Cannot assign to undefined global variable 'x'"},
        {"store global replaces and keeps the value",
         [](Pool& p, Code& c) {
             auto g = p.text("g");
             load(p, c, I(1));
             c.op(DefineGlobal, g);
             load(p, c, I(2));
             // The 1 was consumed by DefineGlobal. StoreGlobal keeps 2 on the stack and LoadGlobal
             // pushes another 2, so the tuple is (2, 2).
             c.op(StoreGlobal, g).op(LoadGlobal, g).op(MakeTuple, 2);
         },
         "=> Tuple (2, 2)"},
        {"name operand not a string", [](Pool& p, Code& c) { c.op(LoadGlobal, p.integer(1)); },
         "!! Constant 0 is not a String name"},
        {"name operand out of range", [](Pool&, Code& c) { c.op(PushTrue).op(DefineGlobal, 40); },
         "!! Constant index 40 out of range (pool has 1 constants)"},
    });
}

TEST(Executor, Arithmetic) {
    // Int arithmetic wraps in 64-bit two's complement. kMaxInt + 1 is kMinInt, and 2^62 * 4 = 2^64
    // wraps to 0. kMinInt / -1 and -kMinInt both give kMinInt, and kMinInt % -1 gives 0. Division
    // truncates toward zero and the remainder takes the dividend's sign: -7 / 2 = -3 and -7 % 2 =
    // -1. Int and Float operands are never mixed. Float division by zero yields inf or NaN rather
    // than an error.
    run_cases({
        binary("int add", I(2), I(3), Add, "=> Int 5"),
        binary("int add float", I(2), F(3.0), Add, "!! Cannot add types 'Int' and 'Float'"),
        binary("string add", S("ab"), S("cd"), Add, "=> String abcd"),
        binary("string add int", S("a"), I(1), Add, "!! Cannot add types 'String' and 'Int'"),
        binary("add wraps", I(kMaxInt), I(1), Add, "=> Int -9223372036854775808"),
        binary("float add", F(0.5), F(0.25), Add, "=> Float 0.75"),
        binary("sub", I(5), I(7), Sub, "=> Int -2"),
        binary("sub wraps", I(kMinInt), I(1), Sub, "=> Int 9223372036854775807"),
        binary("float sub", F(1.5), F(2.0), Sub, "=> Float -0.5"),
        binary("sub strings", S("a"), S("b"), Sub, "!! Cannot subtract 'String' and 'String'"),
        binary("mul", I(6), I(7), Mul, "=> Int 42"),
        binary("mul wraps", I(std::int64_t{1} << 62), I(4), Mul, "=> Int 0"),
        binary("float mul", F(1.5), F(2.0), Mul, "=> Float 3"),
        binary("mul bool", Constant::make_bool(true), I(2), Mul, "!! Cannot multiply 'Bool' and 'Int'"),
        binary("div", I(7), I(2), Div, "=> Int 3"),
        binary("div negative truncates", I(-7), I(2), Div, "=> Int -3"),
        binary("div by zero", I(7), I(0), Div, "!! Division by zero"),
        binary("div min by minus one", I(kMinInt), I(-1), Div, "=> Int -9223372036854775808"),
        binary("float div by zero", F(7.0), F(0.0), Div, "=> Float inf"),
        binary("float div zero by zero", F(0.0), F(0.0), Div, "=> Float NaN"),
        binary("div mixed", F(1.0), I(2), Div, "!! Cannot divide 'Float' and 'Int'"),
        binary("mod sign of dividend", I(-7), I(2), Mod, "=> Int -1"),
        binary("mod", I(7), I(3), Mod, "=> Int 1"),
        binary("mod by zero", I(7), I(0), Mod, "!! Modulo by zero"),
        binary("mod min by minus one", I(kMinInt), I(-1), Mod, "=> Int 0"),
        binary("float mod", F(7.5), F(2.0), Mod, "!! Cannot apply modulo to 'Float' and 'Float'"),
        {"negate min", [](Pool& p, Code& c) { load(p, c, I(kMinInt)); c.op(Negate); },
         "=> Int -9223372036854775808"},
        {"negate int", [](Pool& p, Code& c) { load(p, c, I(5)); c.op(Negate); }, "=> Int -5"},
        {"negate zero float", [](Pool& p, Code& c) { load(p, c, F(0.0)); c.op(Negate); }, "=> Float -0"},
        {"negate string", [](Pool& p, Code& c) { load(p, c, S("x")); c.op(Negate); },
         "!! Cannot negate type 'String'"},
        {"not", [](Pool&, Code& c) { c.op(PushTrue).op(Not); }, "=> Bool false"},
        {"not int", [](Pool& p, Code& c) { load(p, c, I(0)); c.op(Not); }, "!! Cannot invert type 'Int'"},
        {"add with one value", [](Pool& p, Code& c) { load(p, c, I(1)); c.op(Add); }, "!! Stack underflow"},
        {"negate empty", [](Pool&, Code& c) { c.op(Negate); }, "!! Stack underflow"},
    });
}

TEST(Executor, Comparisons) {
    // Less and Greater on Strings give false in both directions rather than failing. Int never
    // equals Float, even for 1 and 1.0. Any ordering test against NaN gives false.
    run_cases({
        binary("strings are not ordered", S("a"), S("b"), Less, "=> Bool false"),
        binary("strings are not ordered either way", S("b"), S("a"), Greater, "=> Bool false"),
        binary("int less float", I(1), F(2.5), Less, "=> Bool false"),
        binary("int eq float", I(1), F(1.0), Eq, "=> Bool false"),
        binary("int noteq float", I(1), F(1.0), NotEq, "=> Bool true"),
        binary("less", I(1), I(2), Less, "=> Bool true"),
        binary("less equal", F(2.0), F(2.0), LessEq, "=> Bool true"),
        binary("greater", I(3), I(2), Greater, "=> Bool true"),
        binary("greater equal", I(2), I(3), GreaterEq, "=> Bool false"),
        binary("nan", F(std::nan("")), F(1.0), LessEq, "=> Bool false"),
        binary("nan greater", F(std::nan("")), F(1.0), GreaterEq, "=> Bool false"),
        binary("string eq", S("x"), S("x"), Eq, "=> Bool true"),
        {"arrays by content",
         [](Pool& p, Code& c) {
             load(p, c, I(1));
             c.op(MakeArray, 1);
             load(p, c, I(1));
             // Two separately built arrays with equal elements compare equal, so Eq compares
             // contents.
             c.op(MakeArray, 1).op(Eq);
         },
         "=> Bool true"},
        {"eq with one value", [](Pool&, Code& c) { c.op(PushTrue).op(Eq); }, "!! Stack underflow"},
    });
}

TEST(Executor, Jumps) {
    run_cases({
        {"jump skips",
         [](Pool& p, Code& c) {
             load(p, c, I(1));
             // The jump emitted here lands after the second load, so that load never runs.
             auto j = c.jump(Jump);
             load(p, c, I(2));
             c.land(j);
         },
         "=> Int 1"},
        {"jump past the end ends the frame",
         [](Pool& p, Code& c) {
             load(p, c, I(1));
             // A target past the end finishes the frame as if the code had run out, which keeps 1
             // on top.
             c.op(Jump, 100000);
             load(p, c, I(2));
         },
         "=> Int 1"},
        {"jump backwards loops",
         [](Pool& p, Code& c) {
             // local0 = 0; while local0 < 5: local0 = local0 + 1
             load(p, c, I(0));
             c.op(StoreLocal, 0).op(Pop);
             // Trace: local0 goes 0, 1, ..., 5. At 5 Less gives false, JumpIfFalse leaves the
             // loop, and the final LoadLocal pushes 5.
             const auto top = c.here();
             c.op(LoadLocal, 0);
             load(p, c, I(5));
             c.op(Less);
             // This jump lands after the backward Jump, so a false condition skips the whole loop
             // body.
             auto exit = c.jump(JumpIfFalse);
             c.op(LoadLocal, 0);
             load(p, c, I(1));
             c.op(Add).op(StoreLocal, 0).op(Pop).op(Jump, top);
             c.land(exit);
             c.op(LoadLocal, 0);
         },
         "=> Int 5"},
        {"jump if false takes false",
         [](Pool& p, Code& c) {
             c.op(PushFalse);
             // JumpIfFalse consumes the false, so after the skip the stack is empty and the result
             // is Unit.
             auto j = c.jump(JumpIfFalse);
             load(p, c, I(2));
             c.land(j);
         },
         "=> Unit ()"},
        {"jump if false keeps going on true",
         [](Pool& p, Code& c) {
             c.op(PushTrue);
             auto j = c.jump(JumpIfFalse);
             load(p, c, I(2));
             c.land(j);
         },
         "=> Int 2"},
        {"jump if true", [](Pool& p, Code& c) {
             c.op(PushTrue);
             auto j = c.jump(JumpIfTrue);
             load(p, c, I(2));
             c.land(j);
         },
         "=> Unit ()"},
        {"jump condition must be bool", [](Pool& p, Code& c) { load(p, c, I(0)); c.op(JumpIfFalse, 0); },
         "!! Expected Bool in jump condition, found 'Int'"},
        {"jump if true condition must be bool", [](Pool&, Code& c) { c.op(PushNull).op(JumpIfTrue, 0); },
         "!! Expected Bool in jump condition, found 'Null'"},
        {"jump into the middle of an instruction",
         [](Pool&, Code& c) {
             // Jumping to the operand byte 0x03 of LoadConst 3 runs PushTrue.
             c.op(Jump, 7).op(LoadConst, 3);
         },
         "=> Bool true"},
    });
}

TEST(Executor, Calls) {
    auto sub_fn = [](Pool& p) {
        Code f;
        // Computes local 0 minus local 1.
        f.op(LoadLocal, 0).op(LoadLocal, 1).op(Sub).op(Return);
        return p.function("sub", 2, f);
    };
    run_cases({
        {"arguments in call order",
         [sub_fn](Pool& p, Code& c) {
             auto f = sub_fn(p);
             load(p, c, I(10));
             load(p, c, I(3));
             // The arguments are pushed before the callee: 10 becomes local 0 and 3 becomes local
             // 1. The result 10 - 3 = 7 shows the call order.
             c.op(LoadConst, f).op(Call, 2);
         },
         "=> Int 7"},
        {"arity mismatch",
         [sub_fn](Pool& p, Code& c) {
             auto f = sub_fn(p);
             load(p, c, I(10));
             c.op(LoadConst, f).op(Call, 1);
         },
         "!! Function 'sub' expects 2 arguments, but 1 were provided"},
        {"call an int", [](Pool& p, Code& c) { load(p, c, I(1)); c.op(Call, 0); },
         "!! Cannot call non-function of type 'Int'"},
        {"call with too few values",
         [sub_fn](Pool& p, Code& c) {
             auto f = sub_fn(p);
             load(p, c, I(10));
             c.op(LoadConst, f).op(Call, 2);  // arity fits, one value missing
         },
         "!! Stack underflow"},
        {"function ending without return pushes nothing",
         [](Pool& p, Code& c) {
             load(p, c, I(1));
             // The callee ends without Return and leaves nothing on the caller's stack, so 1 stays
             // on top.
             c.op(LoadConst, p.function("f", 0, Code{})).op(Call, 0);
         },
         "=> Int 1"},
        {"return cuts the stack back",
         [](Pool& p, Code& c) {
             Code f;
             f.op(PushTrue).op(PushFalse).op(PushNull).op(Return);
             load(p, c, I(1));
             // Return keeps only the callee's top value (null) and drops true and false. The
             // caller's stack is then 1, null.
             c.op(LoadConst, p.function("f", 0, f)).op(Call, 0).op(MakeTuple, 2);
         },
         "=> Tuple (1, null)"},
        {"return on an empty stack", [](Pool&, Code& c) { c.op(Return); }, "!! Stack underflow"},
        {"halt inside a call ends the run",
         [](Pool& p, Code& c) {
             Code f;
             load(p, f, I(9));
             f.op(Halt);
             // Halt in the callee ends the whole run with 9, so the caller's PushNull never runs.
             c.op(LoadConst, p.function("f", 0, f)).op(Call, 0).op(PushNull);
         },
         "=> Int 9"},
        {"call missing operand", [](Pool&, Code& c) { c.raw({0x50}); }, "!! Truncated instruction operand"},
        {"recursion past 1024 frames",
         [](Pool& p, Code& c) {
             Code f;
             // The function sits at constant 0 and loads constant 0, which is itself, before
             // calling. It recurses until the 1024-frame limit fails the run.
             f.op(LoadConst, 0).op(Call, 0);
             p.function("deep", 0, f);
             c.op(LoadConst, 0).op(Call, 0);
         },
         "!! Call stack overflow (max depth 1024 frames)"},
    });
}

TEST(Executor, Aggregates) {
    // Each call adds a fresh "Point" definition to the pool. The values are pushed in field order,
    // x then y.
    auto point = [](Pool& p, Code& c, std::int64_t x, std::int64_t y) {
        auto def = p.struct_def("Point", {"x", "y"});
        load(p, c, I(x));
        load(p, c, I(y));
        c.op(MakeStruct, def);
    };
    auto tuple78 = [](Pool& p, Code& c) {
        load(p, c, I(7));
        load(p, c, I(8));
        c.op(MakeTuple, 2);
    };
    auto get = [](Pool& p, Code& c, const char* field) { c.op(GetField, p.text(field)); };
    // Accepted field names differ by type: String takes "len" and "length", Array only "length",
    // and Map "size" and "len" but not "length". Tuple members are read as indexes, with a leading
    // "+" accepted. A number too large to read as an index is reported as a named member.
    // "h\xC3\xA9llo" is 6 bytes: "len" counts those bytes, while Index counts 5 characters,
    // treating \xC3\xA9 as one.
    run_cases({
        {"make struct", [point](Pool& p, Code& c) { point(p, c, 1, 2); }, "=> Struct Point { x: 1, y: 2 }"},
        {"empty struct", [](Pool& p, Code& c) { c.op(MakeStruct, p.struct_def("E", {})); }, "=> Struct E {  }"},
        {"field declared twice keeps the last value",
         [](Pool& p, Code& c) {
             load(p, c, I(1));
             load(p, c, I(2));
             // The definition names "a" twice. The later pushed value, 2, wins and the struct
             // shows a single field.
             c.op(MakeStruct, p.struct_def("S", {"a", "a"}));
         },
         "=> Struct S { a: 2 }"},
        {"make struct needs a struct def", [](Pool& p, Code& c) { c.op(MakeStruct, p.integer(1)); },
         "!! Constant 0 is not a StructDef"},
        {"make struct short of values", [](Pool& p, Code& c) { load(p, c, I(1)); c.op(MakeStruct, p.struct_def("P", {"a", "b"})); },
         "!! Stack underflow"},
        {"get field", [point, get](Pool& p, Code& c) { point(p, c, 1, 2); get(p, c, "y"); }, "=> Int 2"},
        {"missing field", [point, get](Pool& p, Code& c) { point(p, c, 1, 2); get(p, c, "z"); },
         "!! Field 'z' not found on struct 'Point'"},
        {"string length in bytes", [get](Pool& p, Code& c) { load(p, c, S("h\xC3\xA9llo")); get(p, c, "len"); },
         "=> Int 6"},
        {"string length alias", [get](Pool& p, Code& c) { load(p, c, S("abc")); get(p, c, "length"); }, "=> Int 3"},
        {"string other field", [get](Pool& p, Code& c) { load(p, c, S("abc")); get(p, c, "size"); },
         "!! Cannot get field 'size' on String"},
        {"array length", [get](Pool& p, Code& c) { c.op(PushNull).op(MakeArray, 1); get(p, c, "length"); },
         "=> Int 1"},
        {"array other field", [get](Pool& p, Code& c) { c.op(MakeArray, 0); get(p, c, "size"); },
         "!! Cannot get field 'size' on Array"},
        {"map size", [get](Pool& p, Code& c) { c.op(PushNull).op(PushNull).op(MakeMap, 1); get(p, c, "size"); },
         "=> Int 1"},
        {"map len", [get](Pool& p, Code& c) { c.op(MakeMap, 0); get(p, c, "len"); }, "=> Int 0"},
        {"map length is not accepted", [get](Pool& p, Code& c) { c.op(MakeMap, 0); get(p, c, "length"); },
         "!! Cannot get field 'length' on Map"},
        {"tuple member 0", [tuple78, get](Pool& p, Code& c) { tuple78(p, c); get(p, c, "0"); }, "=> Int 7"},
        {"tuple member +1", [tuple78, get](Pool& p, Code& c) { tuple78(p, c); get(p, c, "+1"); }, "=> Int 8"},
        {"tuple member out of bounds", [tuple78, get](Pool& p, Code& c) { tuple78(p, c); get(p, c, "2"); },
         "!! Tuple index 2 out of bounds (len 2)"},
        {"tuple named member", [tuple78, get](Pool& p, Code& c) { tuple78(p, c); get(p, c, "x"); },
         "!! Cannot access named member 'x' on Tuple"},
        {"tuple member too large", [tuple78, get](Pool& p, Code& c) { tuple78(p, c); get(p, c, "99999999999999999999999"); },
         "!! Cannot access named member '99999999999999999999999' on Tuple"},
        {"field of an int", [get](Pool& p, Code& c) { load(p, c, I(1)); get(p, c, "x"); },
         "!! Cannot get field 'x' on non-struct/non-tuple type 'Int'"},
        {"set field is seen through every holder",
         [point](Pool& p, Code& c) {
             point(p, c, 1, 2);
             // Dup keeps a second reference. Setting x through the top one still shows x: 9 in the
             // value left behind, so the struct is shared, not copied.
             c.op(Dup);
             load(p, c, I(9));
             c.op(SetField, p.text("x"));
         },
         "=> Struct Point { x: 9, y: 2 }"},
        {"set missing field",
         [point](Pool& p, Code& c) {
             point(p, c, 1, 2);
             c.op(PushTrue).op(SetField, p.text("z"));
         },
         "!! Field 'z' not found on struct 'Point'"},
        {"set field of an array", [](Pool& p, Code& c) { c.op(MakeArray, 0).op(PushTrue).op(SetField, p.text("x")); },
         "!! Cannot set field 'x' on non-struct type 'Array'"},
        {"make array", [](Pool& p, Code& c) { load(p, c, I(1)); load(p, c, S("b")); c.op(PushNull).op(MakeArray, 3); },
         "=> Array [1, b, null]"},
        {"make tuple of one", [](Pool& p, Code& c) { load(p, c, I(1)); c.op(MakeTuple, 1); }, "=> Tuple (1,)"},
        {"make array short of values", [](Pool&, Code& c) { c.op(PushNull).op(MakeArray, 2); }, "!! Stack underflow"},
        {"map merges repeated keys",
         [](Pool& p, Code& c) {
             load(p, c, I(1));
             load(p, c, S("a"));
             load(p, c, I(1));
             load(p, c, S("b"));
             // MakeMap 2 reads two key-value pairs in push order. Both keys are 1, so the later
             // value "b" replaces "a" and one pair remains.
             c.op(MakeMap, 2);
         },
         "=> Map {1: b}"},
        {"map index finds the later value of a repeated key",
         [](Pool& p, Code& c) {
             load(p, c, I(1));
             load(p, c, S("a"));
             load(p, c, I(1));
             load(p, c, S("b"));
             c.op(MakeMap, 2);
             load(p, c, I(1));
             c.op(Index);
         },
         "=> String b"},
        {"map set index replaces the merged pair",
         [](Pool& p, Code& c) {
             load(p, c, I(1));
             load(p, c, S("a"));
             load(p, c, I(1));
             load(p, c, S("b"));
             // Before SetIndex the stack is map, map, key 1, value "c". SetIndex replaces the
             // value for key 1, and the remaining map shows {1: c}.
             c.op(MakeMap, 2).op(Dup);
             load(p, c, I(1));
             load(p, c, S("c"));
             c.op(SetIndex);
         },
         "=> Map {1: c}"},
        {"map set index appends a new key",
         [](Pool& p, Code& c) {
             // MakeMap 0 builds an empty map. SetIndex with the new key true adds a pair rather
             // than failing.
             c.op(MakeMap, 0).op(Dup).op(PushTrue);
             load(p, c, I(5));
             c.op(SetIndex);
         },
         "=> Map {true: 5}"},
        {"map missing key",
         [](Pool& p, Code& c) {
             c.op(MakeMap, 0);
             load(p, c, S("zz"));
             c.op(Index);
         },
         "!! Key 'zz' not found in map"},
        {"array index", [](Pool& p, Code& c) { load(p, c, I(4)); load(p, c, I(5)); c.op(MakeArray, 2); load(p, c, I(1)); c.op(Index); },
         "=> Int 5"},
        {"array index negative",
         [](Pool& p, Code& c) {
             c.op(PushNull).op(PushNull).op(PushNull).op(MakeArray, 3);
             load(p, c, I(-1));
             // Negative indexes are not counted from the end: -1 fails like any index outside 0 to
             // len - 1.
             c.op(Index);
         },
         "!! Index -1 out of bounds (len 3)"},
        {"array index at length",
         [](Pool& p, Code& c) {
             c.op(PushNull).op(PushNull).op(PushNull).op(MakeArray, 3);
             load(p, c, I(3));
             c.op(Index);
         },
         "!! Index 3 out of bounds (len 3)"},
        {"array with string index", [](Pool& p, Code& c) { c.op(MakeArray, 0); load(p, c, S("0")); c.op(Index); },
         "!! Cannot index into 'Array' with 'String'"},
        {"tuple index", [tuple78](Pool& p, Code& c) { tuple78(p, c); load(p, c, I(1)); c.op(Index); }, "=> Int 8"},
        {"tuple index out of bounds", [tuple78](Pool& p, Code& c) { tuple78(p, c); load(p, c, I(2)); c.op(Index); },
         "!! Tuple index 2 out of bounds (len 2)"},
        {"string index counts characters",
         [](Pool& p, Code& c) { load(p, c, S("h\xC3\xA9llo")); load(p, c, I(1)); c.op(Index); },
         "=> String \xC3\xA9"},
        {"string index at character count",
         [](Pool& p, Code& c) { load(p, c, S("h\xC3\xA9llo")); load(p, c, I(5)); c.op(Index); },
         "!! String index 5 out of bounds (len 5)"},
        {"ascii string index", [](Pool& p, Code& c) { load(p, c, S("abc")); load(p, c, I(2)); c.op(Index); },
         "=> String c"},
        {"ascii string index negative", [](Pool& p, Code& c) { load(p, c, S("abc")); load(p, c, I(-1)); c.op(Index); },
         "!! String index -1 out of bounds (len 3)"},
        {"index an int", [](Pool& p, Code& c) { load(p, c, I(1)); load(p, c, I(0)); c.op(Index); },
         "!! Cannot index into 'Int' with 'Int'"},
        {"set index shares the array",
         [](Pool& p, Code& c) {
             load(p, c, I(1));
             c.op(MakeArray, 1).op(Dup);
             load(p, c, I(0));
             load(p, c, I(9));
             // The change made through the top array is seen in the remaining one, so arrays are
             // shared the same way structs are.
             c.op(SetIndex);
         },
         "=> Array [9]"},
        {"set index out of bounds",
         [](Pool& p, Code& c) {
             c.op(MakeArray, 0);
             load(p, c, I(0));
             // Index 0 fails on a length-0 array. The next two cases show that Strings and Tuples
             // reject index assignment entirely.
             c.op(PushNull).op(SetIndex);
         },
         "!! Index 0 out of bounds (len 0)"},
        {"set index of a string",
         [](Pool& p, Code& c) {
             load(p, c, S("ab"));
             load(p, c, I(0));
             c.op(PushNull).op(SetIndex);
         },
         "!! Cannot index-assign into 'String' with 'Int'"},
        {"set index of a tuple",
         [tuple78](Pool& p, Code& c) {
             tuple78(p, c);
             load(p, c, I(0));
             c.op(PushNull).op(SetIndex);
         },
         "!! Cannot index-assign into 'Tuple' with 'Int'"},
        {"set index with two values", [](Pool&, Code& c) { c.op(PushNull).op(PushNull).op(SetIndex); },
         "!! Stack underflow"},
    });
}

TEST(Executor, TryAndThrow) {
    // try { body } catch -> the caught message (or whatever the catch block leaves).
    auto guarded = [](Code& c, const std::function<void()>& body) {
        // The handler jump and the end jump land at the same spot, so the catch block is empty.
        // After a throw, the caught message is what remains on top. After a normal exit, PopTry
        // drops the handler and the jump skips nothing.
        auto handler = c.jump(SetupTry);
        body();
        c.op(PopTry);
        auto end = c.jump(Jump);
        c.land(handler);
        c.land(end);
    };
    // Thrown values reach the handler as text: Int 42 arrives as "42", a struct as its display,
    // and null as "null".
    run_cases({
        {"thrown int arrives as text",
         [guarded](Pool& p, Code& c) { guarded(c, [&] { load(p, c, I(42)); c.op(Throw); }); }, "=> String 42"},
        {"thrown string arrives unchanged",
         [guarded](Pool& p, Code& c) { guarded(c, [&] { load(p, c, S("boom")); c.op(Throw); }); },
         "=> String boom"},
        {"thrown struct arrives as its display",
         [guarded](Pool& p, Code& c) {
             guarded(c, [&] {
                 load(p, c, I(1));
                 c.op(MakeStruct, p.struct_def("E", {"code"})).op(Throw);
             });
         },
         "=> String E { code: 1 }"},
        {"uncaught throw", [](Pool& p, Code& c) { load(p, c, S("boom")); c.op(Throw); }, "!! boom"},
        {"throw on empty stack", [](Pool&, Code& c) { c.op(Throw); }, "!! Stack underflow"},
        {"no failure leaves the try normally",
         [guarded](Pool& p, Code& c) { guarded(c, [&] { load(p, c, I(5)); }); }, "=> Int 5"},
        {"failure in a called function unwinds frames and the stack",
         [guarded](Pool& p, Code& c) {
             Code f;
             load(p, f, I(5));
             load(p, f, I(0));
             f.op(Div);
             auto fn = p.function("f", 0, f);
             load(p, c, I(1));
             // Before the call the stack holds 1, true, f. The division fails inside f, f's frame
             // is dropped, and the stack is cut back to its depth at SetupTry, which removes true.
             // The array therefore holds 1 and the message.
             guarded(c, [&] { c.op(PushTrue).op(LoadConst, fn).op(Call, 0); });
             c.op(MakeArray, 2);
         },
         "=> Array [1, Division by zero]"},
        {"a handler set up in a function is dropped when it returns",
         [](Pool& p, Code& c) {
             Code f;
             // The handler belongs to f's frame and goes when f returns, so the later throw in the
             // caller is uncaught.
             f.op(SetupTry, 0).op(PushUnit).op(Return);
             c.op(LoadConst, p.function("f", 0, f)).op(Call, 0);
             load(p, c, S("late"));
             c.op(Throw);
         },
         "!! late"},
        {"a handler is dropped when its frame runs off the end",
         [](Pool& p, Code& c) {
             Code f;
             f.op(SetupTry, 0);
             c.op(LoadConst, p.function("f", 0, f)).op(Call, 0);
             load(p, c, S("late"));
             c.op(Throw);
         },
         "!! late"},
        {"pop try without a handler does nothing", [](Pool&, Code& c) { c.op(PopTry).op(PushTrue); }, "=> Bool true"},
        {"nested handlers: the inner catches, then rethrows to the outer",
         [guarded](Pool& p, Code& c) {
             guarded(c, [&] {
                 // The inner handler leaves "inner" on the stack and "+outer" is appended to it.
                 // The concatenation is thrown to the outer handler, which leaves it as the
                 // result.
                 guarded(c, [&] { load(p, c, S("inner")); c.op(Throw); });
                 load(p, c, S("+outer"));
                 c.op(Add).op(Throw);
             });
         },
         "=> String inner+outer"},
        {"unknown opcode is caught", [guarded](Pool&, Code& c) { guarded(c, [&] { c.raw({0x08}); }); },
         "=> String Unknown opcode byte 0x08"},
        {"unknown opcode 0xff", [](Pool&, Code& c) { c.raw({0xFF, 0x00}); }, "!! Unknown opcode byte 0xff"},
        {"truncated u16", [](Pool&, Code& c) { c.raw({0x01, 0x00}); }, "!! Truncated u16 instruction operand"},
        {"truncated u32", [](Pool&, Code& c) { c.raw({0x40, 0x00, 0x00}); }, "!! Truncated u32 instruction operand"},
        {"truncated builtin count", [](Pool& p, Code& c) { c.raw({0x51, 0x00, static_cast<std::uint8_t>(p.text("x"))}); },
         "!! Truncated instruction operand"},
        {"catch target past the end ends the frame",
         [](Pool& p, Code& c) {
             load(p, c, I(3));
             // The throw of null is caught and its text "null" is pushed. Landing past the end
             // then finishes the frame with that text on top.
             c.op(SetupTry, 100000).op(PushNull).op(Throw);
         },
         "=> String null"},
    });
}

}  // namespace
}  // namespace orlith
