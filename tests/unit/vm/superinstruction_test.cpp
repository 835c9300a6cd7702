// Superinstructions must be invisible: a run without a cycle limit (which
// uses them) and one with a limit (which runs plain instructions only) end
// with the same outcome after the same number of cycles, on the fast paths
// and on every path that falls back to the plain instructions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vm/builtin_table.h"
#include "vm/prepared_program.h"
#include "vm_test_support.h"

namespace orlith {
namespace {

using test::Case;
using test::Code;
using test::Pool;
using enum Opcode;

// A quiet NaN. The expected outcomes below rely on it comparing false under Less, GreaterEq and
// Eq, even against itself, and true under NotEq.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What one run of a case ends with: the rendered outcome and the machine's cycle count. run_cases
// needs both, because a fused run must match the plain run in its result and also in the number of
// cycles it is charged.
struct Outcome {
    // The outcome as test::outcome renders it: "=> " and the type and value on success, "!! " and
    // the message on an uncaught failure.
    std::string outcome;
    // Read from the machine after the run, so it covers every instruction the case executed,
    // including those on the failing path.
    std::uint64_t cycles;
};

// Each run builds its own OrlithVM, so the fused and the limited run of a case start from the same
// machine state. Setting a limit of 1 << 60 cycles is what selects the plain instructions. A case
// that ran into the limit would end with a different outcome than its fused run and fail the
// comparison.
Outcome run(const Pool& pool, const Code& code, bool limited) {
    OrlithVM vm;
    if (limited) vm.set_cycle_limit(std::uint64_t{1} << 60);
    // The code runs inside test::outcome. cycle_count is read only after it returns, so the count
    // includes the instruction that failed, if one did.
    std::string outcome = test::outcome(vm, pool, code);
    return {outcome, vm.cycle_count()};
}

// Each case is built once into its own Pool and Code and then run twice from the same bytes. Any
// difference between the two runs therefore comes from the machine's fused instructions and not
// from the code. Each check carries the case's name so a failure points at the shape that differs.
void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        Pool pool;
        Code code;
        c.build(pool, code);
        const Outcome fused = run(pool, code, false);
        const Outcome plain = run(pool, code, true);
        // Both runs are checked against the expected text. If only fused and plain were compared
        // to each other, a mistake made by both would pass.
        EXPECT_EQ(fused.outcome, c.expected) << c.name;
        EXPECT_EQ(plain.outcome, c.expected) << c.name;
        // Superinstructions must charge the cycles of the plain instructions they stand for. Equal
        // counts also show that a fallback path did not run part of the sequence twice.
        EXPECT_EQ(fused.cycles, plain.cycles) << c.name;
    }
}

// local 0 = start; local 1 = zero; while local 0 < limit: local 1 = local 1 + local 0 * step;
// local 0 = local 0 + one. Leaves local 1. The constants may be of any type.
void counting_loop(Pool& p, Code& c, Constant start, Constant limit, Constant step, Constant zero, Constant one) {
    // The five constants are moved into the pool, so start and limit may be of any type. The order
    // of the stores fixes the meaning of the slots: local 0 is the counter and local 1 the sum.
    c.op(LoadConst, p.add(std::move(start))).op(StoreLocal, 0).op(Pop);
    c.op(LoadConst, p.add(std::move(zero))).op(StoreLocal, 1).op(Pop);
    // The byte offset of the loop test. The Jump at the end of the body returns here, and a fused
    // compare-and-jump must start at this same instruction.
    const std::uint32_t top = c.here();
    // The counter is compared with a constant limit. When either side is not an Int, Less yields
    // false rather than failing, so the loop simply ends.
    c.op(LoadLocal, 0).op(LoadConst, p.add(std::move(limit))).op(Less);
    // JumpIfFalse is emitted with its target still open; land(exit) fills it in once the end of
    // the loop is known.
    const std::size_t exit = c.jump(JumpIfFalse);
    // The product local 0 * step is computed before it is added to the sum. With an Int counter
    // and a Float step, the Mul fails first. Worked case for "int loop": start 0, limit 100, step
    // 2 gives 2 * (0 + 1 + ... + 99) = 2 * 4950 = 9900.
    c.op(LoadLocal, 1).op(LoadLocal, 0).op(LoadConst, p.add(std::move(step))).op(Mul).op(Add);
    c.op(StoreLocal, 1).op(Pop);
    // The increment uses the constant `one`. With a Float counter and an Int one, the loop fails
    // here in its first round, after the sum has already been updated once.
    c.op(LoadLocal, 0).op(LoadConst, p.add(std::move(one))).op(Add).op(StoreLocal, 0).op(Pop);
    // Closing the loop before the final load matters: the exit jump lands on the LoadLocal 1 that
    // leaves the sum.
    c.op(Jump, top).land(exit);
    c.op(LoadLocal, 1);
}

// The loop above on Ints, with `start` and `step` of any type.
void counting_loop(Pool& p, Code& c, Constant start, std::int64_t limit, Constant step) {
    // Limit, zero and one are Ints here, so only start and step can bring a Float into the loop.
    counting_loop(p, c, std::move(start), Constant::make_int(limit), std::move(step), Constant::make_int(0),
                  Constant::make_int(1));
}

// The loop above on Floats: local 1 = sum of local 0 * step for local 0 = start, start + 1, ... below limit.
void float_loop(Pool& p, Code& c, double start, double limit, double step) {
    // All five constants are Floats. For "float loop", start 0.0, limit 10.0, step 1.5 sums 1.5 *
    // (0 + ... + 9) = 67.5. From -2.5 to 1.0 the counter takes -2.5, -1.5, -0.5 and 0.5, whose sum
    // -4 times 0.5 gives -2.
    counting_loop(p, c, Constant::make_float(start), Constant::make_float(limit), Constant::make_float(step),
                  Constant::make_float(0.0), Constant::make_float(1.0));
}

// local 0 = 0; local 1 = bound; while local 0 < local 1: local 0 = local 0 + 1.
// Leaves local 0.
void bounded_loop(Pool& p, Code& c, Constant bound) {
    // The counter starts as an Int whatever the bound is, so the bound's type alone decides
    // whether the comparison can be true.
    c.op(LoadConst, p.integer(0)).op(StoreLocal, 0).op(Pop);
    // The bound lives in local 1, so the loop test compares two locals rather than a local and a
    // constant. With a Float bound, Int 0 < Float 5.0 is false, the loop ends at once, and the
    // result is Int 0.
    c.op(LoadConst, p.add(std::move(bound))).op(StoreLocal, 1).op(Pop);
    const std::uint32_t top = c.here();
    c.op(LoadLocal, 0).op(LoadLocal, 1).op(Less);
    const std::size_t exit = c.jump(JumpIfFalse);
    // The increment always adds Int 1, so the counter stays an Int; with the bound 50 the loop
    // leaves Int 50.
    c.op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Add).op(StoreLocal, 0).op(Pop);
    c.op(Jump, top).land(exit);
    c.op(LoadLocal, 0);
}

// Every case pairs a fused shape with the input that sends it down a fallback: a type mismatch, a
// zero divisor, a local never stored, or a store over a value of another type.
TEST(Superinstructions, LoopsAndArithmetic) {
    run_cases({
        {"loop bounded by a local", [](Pool& p, Code& c) { bounded_loop(p, c, Constant::make_int(50)); }, "=> Int 50"},
        {"loop bounded by a Float local", [](Pool& p, Code& c) { bounded_loop(p, c, Constant::make_float(5.0)); },
         "=> Int 0"},
        {"int loop", [](Pool& p, Code& c) { counting_loop(p, c, Constant::make_int(0), 100, Constant::make_int(2)); },
         "=> Int 9900"},
        {"float step fails in the plain Add",
         [](Pool& p, Code& c) { counting_loop(p, c, Constant::make_int(0), 3, Constant::make_float(2.0)); },
         "!! Cannot multiply 'Int' and 'Float'"},
        {"float counter compares as false",
         [](Pool& p, Code& c) { counting_loop(p, c, Constant::make_float(0.0), 3, Constant::make_int(2)); },
         "=> Int 0"},
        {"local op const", [](Pool& p, Code& c) {
             // 7 % 3 = 1: a local combined with an Int constant.
             c.op(LoadConst, p.integer(7)).op(StoreLocal, 0).op(Pop);
             c.op(LoadLocal, 0).op(LoadConst, p.integer(3)).op(Mod);
         }, "=> Int 1"},
        {"modulo by a zero constant", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(7)).op(StoreLocal, 0).op(Pop);
             // The constant divisor is 0. The fused step must raise "Modulo by zero" where the
             // plain Mod would, rather than divide.
             c.op(LoadLocal, 0).op(LoadConst, p.integer(0)).op(Mod);
         }, "!! Modulo by zero"},
        {"division by zero into a local", [](Pool& p, Code& c) {
             // The division fails before StoreLocal runs, so the error is reported and nothing is
             // stored into local 0.
             c.op(LoadConst, p.integer(7)).op(LoadConst, p.integer(0)).op(Div).op(StoreLocal, 0).op(Pop);
         }, "!! Division by zero"},
        {"increment into a local of another type", [](Pool& p, Code& c) {
             // Local 1 first holds a text. Storing the Int result over it must replace the value
             // whatever it held, giving Int 42.
             c.op(LoadConst, p.text("old")).op(StoreLocal, 1).op(Pop);
             c.op(LoadConst, p.integer(41)).op(StoreLocal, 0).op(Pop);
             // 41 + 1 is stored into a different local from the one read, then read back.
             c.op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Add).op(StoreLocal, 1).op(Pop).op(LoadLocal, 1);
         }, "=> Int 42"},
        {"store beyond the frame's locals", [](Pool& p, Code& c) {
             // Local 2 is never stored, so it reads Unit, shown as (). Storing into slot 3 must
             // not make slot 2 hold anything else.
             c.op(LoadConst, p.integer(5)).op(StoreLocal, 3).op(Pop).op(LoadLocal, 2).op(LoadLocal, 3).op(MakeTuple, 2);
         }, "=> Tuple ((), 5)"},
        {"arithmetic on strings", [](Pool& p, Code& c) {
             // Add on two texts joins them. The result "ab" is stored back into the local it was
             // read from.
             c.op(LoadConst, p.text("a")).op(StoreLocal, 0).op(Pop);
             c.op(LoadLocal, 0).op(LoadConst, p.text("b")).op(Add).op(StoreLocal, 0).op(Pop).op(LoadLocal, 0);
         }, "=> String ab"},
        {"operator with a constant on a computed value", [](Pool& p, Code& c) {
             // A computed value, not a local, meets each constant: 6 * 7 = 42, 42 - 5 = 37, and 37
             // / 4 = 9 with Int division.
             c.op(LoadConst, p.integer(6)).op(LoadConst, p.integer(7)).op(Mul);
             c.op(LoadConst, p.integer(5)).op(Sub).op(LoadConst, p.integer(4)).op(Div);
         }, "=> Int 9"},
        {"constant operator on a Float, a String and a zero divisor", [](Pool& p, Code& c) {
             // SetupTry sends a failure to `handler`. The caught 1 % 0 leaves its message on the
             // stack, and the Return after PopTry is reached only if nothing failed.
             const std::size_t handler = c.jump(SetupTry);
             c.op(LoadConst, p.integer(1)).op(LoadConst, p.integer(0)).op(Mod).op(PopTry).op(Return).land(handler);
             // After the handler, Float 1.5 * Int 2 fails uncaught. That failure is the outcome of
             // the case.
             c.op(LoadConst, p.number(1.5)).op(LoadConst, p.integer(2)).op(Mul);
         }, "!! Cannot multiply 'Float' and 'Int'"},
        {"a string and a constant Int", [](Pool& p, Code& c) {
             // A text on the stack combined with an Int constant fails with the plain Add's
             // message.
             c.op(LoadConst, p.text("a")).op(LoadConst, p.integer(2)).op(Add);
         }, "!! Cannot add types 'String' and 'Int'"},
        {"a local, then a local combined with a constant", [](Pool& p, Code& c) {
             // Local 0 holds a text and local 1 an Int, so each order of the two locals reaches a
             // different operand type.
             c.op(LoadConst, p.text("x")).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.integer(20)).op(StoreLocal, 1).op(Pop);
             // First 20 % 7 = 6 is computed, with local 0's text left below it on the stack.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadConst, p.integer(7)).op(Mod);
             // Then the text in local 0 meets % 7 and fails. The error names String and Int in
             // that order.
             c.op(LoadLocal, 1).op(LoadLocal, 0).op(LoadConst, p.integer(7)).op(Mod);
         }, "!! Cannot apply modulo to 'String' and 'Int'"},
        {"a local, then a local divided by a zero constant", [](Pool& p, Code& c) {
             // Local 0 is never stored in this case, so its load pushes Unit.
             c.op(LoadConst, p.integer(20)).op(StoreLocal, 1).op(Pop);
             // The Unit from local 0 is only pushed. 20 / 0 fails first, and the error is
             // "Division by zero", not a type error.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadConst, p.integer(0)).op(Div);
         }, "!! Division by zero"},
        {"a local, then a missing local combined with a constant", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(20)).op(StoreLocal, 0).op(Pop);
             // 20 + 2 = 22 is made into a tuple, so this shape is shown succeeding before the
             // failing one.
             c.op(LoadLocal, 0).op(LoadLocal, 0).op(LoadConst, p.integer(2)).op(Add).op(MakeTuple, 2);
             // Local 4 was never stored and reads Unit. Unit + 2 fails, and the error names Unit
             // as the left operand.
             c.op(LoadLocal, 0).op(LoadLocal, 4).op(LoadConst, p.integer(2)).op(Add);
         }, "!! Cannot add types 'Unit' and 'Int'"},
        {"float loop", [](Pool& p, Code& c) { float_loop(p, c, 0.0, 10.0, 1.5); }, "=> Float 67.5"},
        {"float loop from a negative start", [](Pool& p, Code& c) { float_loop(p, c, -2.5, 1.0, 0.5); },
         "=> Float -2"},
        {"float loop with an Int step fails in the plain Mul",
         [](Pool& p, Code& c) {
             // A Float counter times an Int step fails in the first round's Mul, before the
             // increment.
             counting_loop(p, c, Constant::make_float(0.0), Constant::make_float(3.0), Constant::make_int(2),
                           Constant::make_float(0.0), Constant::make_float(1.0));
         },
         "!! Cannot multiply 'Float' and 'Int'"},
        {"float loop adding an Int one fails in the plain Add",
         [](Pool& p, Code& c) {
             // Step and sum are Floats, so the first round's Mul and Add succeed. The failure
             // comes from Float counter + Int one.
             counting_loop(p, c, Constant::make_float(0.0), Constant::make_float(3.0), Constant::make_float(2.0),
                           Constant::make_float(0.0), Constant::make_int(1));
         },
         "!! Cannot add types 'Float' and 'Int'"},
        {"float operators on locals and constants", [](Pool& p, Code& c) {
             // local 0 = 3.0; local 1 = 0.0
             c.op(LoadConst, p.number(3.0)).op(StoreLocal, 0).op(Pop);
             // Local 1 holds 0.0, so the divisions by it give inf and NaN rather than failing:
             // Float division has no zero check.
             c.op(LoadConst, p.number(0.0)).op(StoreLocal, 1).op(Pop);
             c.op(LoadLocal, 0).op(LoadConst, p.number(2.0)).op(Div);                      // 1.5
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(Div);                                   // inf
             c.op(LoadLocal, 1).op(LoadLocal, 1).op(Div);                                   // NaN
             c.op(LoadLocal, 0).op(LoadLocal, 0).op(LoadConst, p.number(0.5)).op(Sub);      // 3, 2.5
             c.op(LoadConst, p.number(4.0)).op(LoadLocal, 0).op(Mul);                       // 12
             c.op(LoadConst, p.number(1.0)).op(LoadConst, p.number(0.25)).op(Sub);          // 0.75
             // 3.0 * -1.0 = -3 goes through a store into local 2 and a load back, so the eighth
             // value also exercises a Float store.
             c.op(LoadLocal, 0).op(LoadConst, p.number(-1.0)).op(Mul).op(StoreLocal, 2).op(Pop);
             c.op(LoadLocal, 2).op(MakeTuple, 8);                                           // -3
         }, "=> Tuple (1.5, inf, NaN, 3, 2.5, 12, 0.75, -3)"},
        {"float modulo fails as the plain Mod does", [](Pool& p, Code& c) {
             // Mod is refused for Floats even when both operands are Floats. The fused form must
             // keep that refusal.
             c.op(LoadConst, p.number(7.5)).op(StoreLocal, 0).op(Pop);
             c.op(LoadLocal, 0).op(LoadConst, p.number(2.0)).op(Mod);
         }, "!! Cannot apply modulo to 'Float' and 'Float'"},
        {"float modulo of two locals", [](Pool& p, Code& c) {
             c.op(LoadConst, p.number(7.5)).op(StoreLocal, 0).op(Pop);
             // The same refusal when both operands are locals.
             c.op(LoadLocal, 0).op(LoadLocal, 0).op(Mod);
         }, "!! Cannot apply modulo to 'Float' and 'Float'"},
        {"a computed value and a local of the other type", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(2)).op(StoreLocal, 0).op(Pop);
             // 1.5 * 2.0 = 3.0 is a computed Float. Adding the Int local to it fails, and the
             // error names Float first.
             c.op(LoadConst, p.number(1.5)).op(LoadConst, p.number(2.0)).op(Mul).op(LoadLocal, 0).op(Add);
         }, "!! Cannot add types 'Float' and 'Int'"},
        {"a float result stored over a String local", [](Pool& p, Code& c) {
             // Local 1 holds a text that the Float result will replace.
             c.op(LoadConst, p.text("old")).op(StoreLocal, 1).op(Pop);
             c.op(LoadConst, p.number(0.5)).op(StoreLocal, 0).op(Pop);
             // 0.5 + 1.0 = 1.5 is stored over the text in local 1.
             c.op(LoadLocal, 0).op(LoadConst, p.number(1.0)).op(Add).op(StoreLocal, 1).op(Pop);
             // 0.5 * 0.5 = 0.25 is stored into local 0, the local it was read from.
             c.op(LoadLocal, 0).op(LoadLocal, 0).op(Mul).op(StoreLocal, 0).op(Pop);
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(MakeTuple, 2);
         }, "=> Tuple (0.25, 1.5)"},
        {"Int constants past 32 bits and a negative step",
         [](Pool& p, Code& c) {
             // These constants do not fit in 32 bits. The counter runs from 4,999,999,990 to
             // 4,999,999,999, whose sum is 49,999,999,945; times -3 this gives -149,999,999,835.
             counting_loop(p, c, Constant::make_int(4'999'999'990), Constant::make_int(5'000'000'000),
                           Constant::make_int(-3), Constant::make_int(0), Constant::make_int(1));
         },
         "=> Int -149999999835"},
        {"the smallest Int of 32 bits as a step and a negative bound",
         [](Pool& p, Code& c) {
             // The smallest 32-bit Int, -2147483648, used as the step.
             const std::int64_t smallest = std::numeric_limits<std::int32_t>::min();
             // The counter takes -10 up to -3, whose sum is -52. -52 * -2147483648 =
             // 111,669,149,696.
             counting_loop(p, c, Constant::make_int(-10), -2, Constant::make_int(smallest));
         },
         "=> Int 111669149696"},
        {"one past the largest Int of 32 bits as a step and a bound",
         [](Pool& p, Code& c) {
             // 2^31, one past the largest 32-bit Int.
             const std::int64_t past = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
             // Three rounds with counters 2^31 - 3 to 2^31 - 1 sum to 3 * 2^31 - 6. Times 2^31
             // this exceeds the Int range and wraps to -4611686031312289792; both runs must wrap
             // the same way.
             counting_loop(p, c, Constant::make_int(past - 3), past, Constant::make_int(past));
         },
         "=> Int -4611686031312289792"},
        {"two operators around a constant", [](Pool& p, Code& c) {
             // local 0 = 6; local 1 = 1.5
             c.op(LoadConst, p.integer(6)).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.number(1.5)).op(StoreLocal, 1).op(Pop);
             // (local 0 * (local 0 + 1)) / -4, (local 1 * (local 1 + 0.5)) - 0.5,
             // (local 0 - (local 0 - 1)) + 2^35
             c.op(LoadLocal, 0).op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Add);
             // 6 * (6 + 1) = 42, and 42 / -4 = -10 with Int division truncating toward zero.
             c.op(Mul).op(LoadConst, p.integer(-4)).op(Div);
             c.op(LoadLocal, 1).op(LoadLocal, 1).op(LoadConst, p.number(0.5)).op(Add);
             // 1.5 * (1.5 + 0.5) = 3.0, then - 0.5 = 2.5.
             c.op(Mul).op(LoadConst, p.number(0.5)).op(Sub);
             c.op(LoadLocal, 0).op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Sub);
             // 6 - (6 - 1) = 1, then + 2^35 = 34359738369. The constant needs more than 32 bits.
             c.op(Sub).op(LoadConst, p.integer(std::int64_t{1} << 35)).op(Add);
             c.op(MakeTuple, 3);
         }, "=> Tuple (-10, 2.5, 34359738369)"},
        {"two operators around a constant: the second or the first fails", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(6)).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.number(1.5)).op(StoreLocal, 1).op(Pop);
             // The first try makes its second operator fail. The handler keeps the message, and
             // the next SetupTry opens a fresh handler.
             std::size_t handler = c.jump(SetupTry);
             c.op(LoadLocal, 0).op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Add);
             // 6 * 7 = 42 succeeds, then 42 % 0 fails with "Modulo by zero".
             c.op(Mul).op(LoadConst, p.integer(0)).op(Mod).op(PopTry).land(handler);
             handler = c.jump(SetupTry);
             c.op(LoadLocal, 1).op(LoadLocal, 1).op(LoadConst, p.number(1.0)).op(Add);
             // 1.5 * (1.5 + 1.0) = 3.75 succeeds, then adding Int 2 to the Float fails.
             c.op(Mul).op(LoadConst, p.integer(2)).op(Add).op(PopTry).land(handler);
             c.op(MakeTuple, 2);
             c.op(LoadLocal, 1).op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Add);
             // Float 1.5 * Int 7 fails in the first operator. It is not caught, so it is the
             // outcome.
             c.op(Mul).op(LoadConst, p.integer(2)).op(Add);
         }, "!! Cannot multiply 'Float' and 'Int'"},
        {"a local, then a constant, combined with a computed value", [](Pool& p, Code& c) {
             // 10 - local 0 + 1, 0.5 * local 1 / 4.0, 2^40 + local 0 % -4
             c.op(LoadConst, p.integer(6)).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.number(1.5)).op(StoreLocal, 1).op(Pop);
             // 10 - 6 = 4, then + 1 = 5: a constant and a local, then a constant, combined.
             c.op(LoadConst, p.integer(10)).op(LoadLocal, 0).op(Sub).op(LoadConst, p.integer(1)).op(Add);
             // 0.5 * 1.5 = 0.75, and 0.75 / 4.0 = 0.1875.
             c.op(LoadConst, p.number(0.5)).op(LoadLocal, 1).op(Mul).op(LoadConst, p.number(4.0)).op(Div);
             c.op(LoadConst, p.integer(std::int64_t{1} << 40)).op(LoadLocal, 0).op(Add);
             // (2^40 + 6) % -4 = 2. 2^40 is divisible by 4, and Int modulo takes the dividend's
             // sign, so 6 % -4 is 2.
             c.op(LoadConst, p.integer(-4)).op(Mod).op(MakeTuple, 3);
         }, "=> Tuple (5, 0.1875, 2)"},
        {"a local, then a constant: the constant's operator or the local's fails", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(6)).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.number(1.5)).op(StoreLocal, 1).op(Pop);
             std::size_t handler = c.jump(SetupTry);
             // (1 + 6) / 0 fails in the constant's operator, after the local's operator succeeded.
             c.op(LoadConst, p.integer(1)).op(LoadLocal, 0).op(Add).op(LoadConst, p.integer(0)).op(Div);
             c.op(PopTry).land(handler);
             handler = c.jump(SetupTry);
             // 1.0 + 1.5 = 2.5 succeeds, then + Int 1 fails.
             c.op(LoadConst, p.number(1.0)).op(LoadLocal, 1).op(Add).op(LoadConst, p.integer(1)).op(Add);
             c.op(PopTry).land(handler);
             c.op(MakeTuple, 2);
             // Float 1.0 + Int 6 fails in the first operator. It is uncaught, so it is the
             // outcome.
             c.op(LoadConst, p.number(1.0)).op(LoadLocal, 0).op(Add).op(LoadConst, p.integer(1)).op(Add);
         }, "!! Cannot add types 'Float' and 'Int'"},
        {"wrapping add", [](Pool& p, Code& c) {
             // Int addition wraps: the largest Int plus 1 becomes the smallest Int. Both runs must
             // wrap rather than fail.
             c.op(LoadConst, p.integer(std::numeric_limits<std::int64_t>::max())).op(StoreLocal, 0).op(Pop);
             c.op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Add).op(StoreLocal, 0).op(Pop).op(LoadLocal, 0);
         }, "=> Int -9223372036854775808"},
    });
}

TEST(Superinstructions, ComparisonsAndJumps) {
    // Builds a case that stores a and b in locals 0 and 1 and compares the two locals, so every
    // row goes through the local-local compare-and-jump.
    auto compare = [](Opcode cmp, Constant a, Constant b) {
        return [cmp, a, b](Pool& p, Code& c) {
            c.op(LoadConst, p.add(a)).op(StoreLocal, 0).op(Pop);
            c.op(LoadConst, p.add(b)).op(StoreLocal, 1).op(Pop);
            // cmp decides the jump. A true comparison falls through to "yes" and returns, a false
            // one jumps to "no".
            c.op(LoadLocal, 0).op(LoadLocal, 1).op(cmp);
            const std::size_t no = c.jump(JumpIfFalse);
            c.op(LoadConst, p.text("yes")).op(Return).land(no);
            c.op(LoadConst, p.text("no"));
        };
    };
    using C = Constant;
    run_cases({
        {"less", compare(Less, C::make_int(1), C::make_int(2)), "=> String yes"},
        {"less equal on equal", compare(LessEq, C::make_int(2), C::make_int(2)), "=> String yes"},
        {"greater", compare(Greater, C::make_int(1), C::make_int(2)), "=> String no"},
        {"greater equal", compare(GreaterEq, C::make_int(3), C::make_int(2)), "=> String yes"},
        {"eq", compare(Eq, C::make_int(-4), C::make_int(-4)), "=> String yes"},
        {"not eq", compare(NotEq, C::make_int(-4), C::make_int(-4)), "=> String no"},
        {"int and float never compare", compare(Less, C::make_int(1), C::make_float(2.5)), "=> String no"},
        {"strings are equal by text", compare(Eq, C::make_string("a"), C::make_string("a")), "=> String yes"},
        {"floats", compare(Less, C::make_float(1.5), C::make_float(2.5)), "=> String yes"},
        {"floats equal", compare(Eq, C::make_float(0.0), C::make_float(-0.0)), "=> String yes"},
        {"floats greater equal", compare(GreaterEq, C::make_float(2.5), C::make_float(2.5)), "=> String yes"},
        {"NaN is not less", compare(Less, C::make_float(kNaN), C::make_float(1.0)), "=> String no"},
        {"NaN is not greater equal", compare(GreaterEq, C::make_float(1.0), C::make_float(kNaN)), "=> String no"},
        {"NaN is not equal to itself", compare(Eq, C::make_float(kNaN), C::make_float(kNaN)), "=> String no"},
        {"NaN is unequal to itself", compare(NotEq, C::make_float(kNaN), C::make_float(kNaN)), "=> String yes"},
        {"a float local and constants, NaN among them", [](Pool& p, Code& c) {
             // local 0 = 1.5; (local 0 < 2.0, local 0 != NaN, local 0 >= NaN, NaN on the stack == 1.5)
             c.op(LoadConst, p.number(1.5)).op(StoreLocal, 0).op(Pop);
             // Compares local 0 (1.5) with a Float constant and pushes "y" or "n". The two jumps
             // make both branches meet at `done`, so each test leaves exactly one value.
             const auto test = [&](Opcode cmp, double k) {
                 c.op(LoadLocal, 0).op(LoadConst, p.number(k)).op(cmp);
                 const std::size_t no = c.jump(JumpIfFalse);
                 c.op(LoadConst, p.text("y"));
                 const std::size_t done = c.jump(Jump);
                 c.land(no).op(LoadConst, p.text("n")).land(done);
             };
             test(Less, 2.0);
             // 1.5 != NaN is true, so "y".
             test(NotEq, kNaN);
             // 1.5 >= NaN is false, so "n".
             test(GreaterEq, kNaN);
             test(Eq, 1.5);
             // The order is reversed here: the NaN constant is pushed first and the local second,
             // so a fused form that assumed the local on the left would be wrong. NaN == 1.5 is
             // false.
             c.op(LoadConst, p.number(kNaN)).op(LoadLocal, 0).op(Eq);
             const std::size_t no = c.jump(JumpIfFalse);
             c.op(LoadConst, p.text("y"));
             const std::size_t done = c.jump(Jump);
             c.land(no).op(LoadConst, p.text("n")).land(done);
             // Five results, one from each test above, in the order they were pushed.
             c.op(MakeTuple, 5);
         }, "=> Tuple (y, y, n, y, n)"},
        {"comparison then jump on the stack", [](Pool& p, Code& c) {
             // Both operands are constants on the stack: 3 > 2 is true.
             c.op(LoadConst, p.integer(3)).op(LoadConst, p.integer(2)).op(Greater);
             const std::size_t no = c.jump(JumpIfFalse);
             c.op(LoadConst, p.text("yes")).op(Return).land(no);
             c.op(LoadConst, p.text("no"));
         }, "=> String yes"},
        {"jump into the middle of a fused sequence", [](Pool& p, Code& c) {
             // LoadLocal 0; LoadConst; Less; JumpIfFalse, entered at its LoadConst.
             c.op(LoadConst, p.integer(10));
             // A Jump whose target is patched below, so that the code after it enters the middle
             // of the sequence.
             const std::size_t skip = c.jump(Jump);
             // This load is skipped by the jump and never runs, so nothing from local 0 reaches
             // the stack.
             c.op(LoadLocal, 0);
             // The entry point is the LoadConst after LoadLocal 0. The 10 pushed before the jump
             // is what Less compares with 20, and 10 < 20 gives "yes". Running the sequence from
             // its LoadLocal would compare a different pair.
             const std::uint32_t middle = c.here();
             c.op(LoadConst, p.integer(20)).op(Less);
             const std::size_t no = c.jump(JumpIfFalse);
             c.op(LoadConst, p.text("yes")).op(Return).land(no);
             c.op(LoadConst, p.text("no")).op(Return);
             // The skip jump's operand is rewritten to `middle`, a target the builder could not
             // know when the jump was emitted.
             bytecode::patch_u32(c.bytes, skip, middle);
         }, "=> String yes"},
        {"jump into an operand", [](Pool& p, Code& c) {
             // The target is the second byte of LoadLocal's operand, 0x05 (Pop).
             c.op(LoadConst, p.integer(1)).op(LoadConst, p.integer(2));
             // A Jump whose operand will point inside the next instruction.
             const std::size_t into = c.jump(Jump);
             const std::uint32_t at = c.here();
             c.op(LoadLocal, 5).op(LoadConst, p.integer(1)).op(Add);
             // The target is at + 2, inside LoadLocal's operand. Both runs must decode from that
             // byte rather than treat the LoadLocal, LoadConst and Add that follow as one fused
             // step; the expected Int 2 is what decoding from the target gives.
             bytecode::patch_u32(c.bytes, into, at + 2);
         }, "=> Int 2"},
        {"condition of another type", [](Pool& p, Code& c) {
             // JumpIfFalse with an Int condition fails with the plain message. Its target, 0,
             // never matters.
             c.op(LoadConst, p.integer(1)).op(StoreLocal, 0).op(Pop).op(LoadLocal, 0).op(JumpIfFalse, 0);
         }, "!! Expected Bool in jump condition, found 'Int'"},
    });
}

// Defines the global function pair(a, b) = (a, b); returns its name.
std::uint16_t define_pair(Pool& p, Code& c) {
    // The body's own locals 0 and 1 are the two arguments, returned as one tuple.
    Code pair;
    pair.op(LoadLocal, 0).op(LoadLocal, 1).op(MakeTuple, 2).op(Return);
    const std::uint16_t name = p.text("pair");
    // The function constant and the global name share the pool. DefineGlobal binds it under the
    // index returned as `name`, which callers use with LoadGlobal.
    c.op(LoadConst, p.function("pair", 2, pair)).op(DefineGlobal, name);
    return name;
}

// Fused calls, field reads and writes, and element reads, each with the failures the plain
// instructions report.
TEST(Superinstructions, CallsFieldsAndIndexes) {
    run_cases({
        {"call a global function and return a local", [](Pool& p, Code& c) {
             Code twice;
             // twice(x) stores x * 2 back into its own local 0 and returns it: 21 gives 42.
             twice.op(LoadLocal, 0).op(LoadConst, p.integer(2)).op(Mul).op(StoreLocal, 0).op(Pop).op(LoadLocal, 0).op(Return);
             const auto fn = p.function("twice", 1, twice);
             const auto name = p.text("twice");
             c.op(LoadConst, fn).op(DefineGlobal, name);
             c.op(LoadConst, p.integer(21)).op(LoadGlobal, name).op(Call, 1);
         }, "=> Int 42"},
        {"slots a returned frame used read as Unit in its caller", [](Pool& p, Code& c) {
             Code callee;
             // The callee stores 7 into its slot 2. The caller must never see that value in its
             // own slots.
             callee.op(LoadConst, p.integer(7)).op(StoreLocal, 2).op(Pop).op(PushUnit).op(Return);
             const auto name = p.text("fill");
             c.op(LoadConst, p.function("fill", 1, callee)).op(DefineGlobal, name);
             // The argument 5 and the Unit the callee returns are used and dropped. The caller's
             // locals 0 to 2 were never stored.
             c.op(LoadConst, p.integer(5)).op(LoadGlobal, name).op(Call, 1).op(Pop);
             c.op(LoadConst, p.integer(9)).op(StoreLocal, 3).op(Pop);
             // Slots 0 to 2 read Unit even though a callee frame used the stack above them. Only
             // slot 3, stored by the caller, holds 9.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadLocal, 2).op(LoadLocal, 3).op(MakeTuple, 4);
         }, "=> Tuple ((), (), (), 9)"},
        {"a global function replaced between fused calls", [](Pool& p, Code& c) {
             Code one;
             one.op(LoadConst, p.integer(1)).op(Return);
             Code two;
             two.op(LoadConst, p.integer(2)).op(Return);
             const auto name = p.text("f");
             const auto second = p.function("two", 0, two);
             // f first holds the function returning 1.
             c.op(LoadConst, p.function("one", 0, one)).op(DefineGlobal, name);
             c.op(LoadGlobal, name).op(Call, 0);
             // StoreGlobal replaces f between the two calls, so the second call must look f up
             // again and get 2.
             c.op(LoadConst, second).op(StoreGlobal, name).op(Pop);
             c.op(LoadGlobal, name).op(Call, 0);
             // f briefly holds an Int. Redefining it with DefineGlobal brings back a callable, and
             // the third call returns 2.
             c.op(LoadConst, p.integer(5)).op(StoreGlobal, name).op(Pop);
             c.op(LoadConst, second).op(DefineGlobal, name);
             c.op(LoadGlobal, name).op(Call, 0).op(MakeTuple, 3);
         }, "=> Tuple (1, 2, 2)"},
        {"undefined global", [](Pool& p, Code& c) { c.op(LoadGlobal, p.text("nope")).op(Call, 0); },
         "!! Undefined global variable 'nope'"},
        {"calls whose last argument is a local", [](Pool& p, Code& c) {
             const auto name = define_pair(p, c);
             c.op(LoadConst, p.integer(1)).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.text("x")).op(StoreLocal, 1).op(Pop);
             // pair(1, "x"): the last argument comes from a local.
             c.op(LoadConst, p.integer(1)).op(LoadLocal, 1).op(LoadGlobal, name).op(Call, 2);
             // Local 4 was never stored, so the call passes Unit: pair("y", ()).
             c.op(LoadConst, p.text("y")).op(LoadLocal, 4).op(LoadGlobal, name).op(Call, 2).op(MakeTuple, 2);
         }, "=> Tuple ((1, x), (y, ()))"},
        {"a call with a local argument: undefined, not a function, wrong count", [](Pool& p, Code& c) {
             Code one;
             one.op(LoadLocal, 0).op(Return);
             const auto name = p.text("one");
             const auto three = p.text("three");
             c.op(LoadConst, p.function("one", 1, one)).op(DefineGlobal, name);
             c.op(LoadConst, p.integer(3)).op(DefineGlobal, three);
             c.op(LoadConst, p.integer(1)).op(StoreLocal, 0).op(Pop);
             // Three calls with a local argument, each failing differently and caught. Their three
             // messages become the tuple.
             std::size_t handler = c.jump(SetupTry);
             // The name "nope" was never defined.
             c.op(LoadLocal, 0).op(LoadGlobal, p.text("nope")).op(Call, 1).op(PopTry).land(handler);
             handler = c.jump(SetupTry);
             // three holds Int 3, which cannot be called.
             c.op(LoadLocal, 0).op(LoadGlobal, three).op(Call, 1).op(PopTry).land(handler);
             handler = c.jump(SetupTry);
             // one takes 1 argument but is given 2.
             c.op(LoadConst, p.integer(2)).op(LoadLocal, 0).op(LoadGlobal, name).op(Call, 2).op(PopTry).land(handler);
             c.op(MakeTuple, 3);
         }, "=> Tuple (Undefined global variable 'nope', Cannot call non-function of type 'Int', "
            "Function 'one' expects 1 arguments, but 2 were provided)"},
        {"global that is no function", [](Pool& p, Code& c) {
             const auto name = p.text("n");
             // The global n holds Int 3. The call fails with the non-function message.
             c.op(LoadConst, p.integer(3)).op(DefineGlobal, name).op(LoadGlobal, name).op(Call, 0);
         }, "!! Cannot call non-function of type 'Int'"},
        {"wrong argument count", [](Pool& p, Code& c) {
             Code body;
             body.op(PushUnit).op(Return);
             const auto fn = p.function("f", 2, body);
             const auto name = p.text("f");
             // f expects 2 arguments and receives only 1.
             c.op(LoadConst, fn).op(DefineGlobal, name).op(LoadConst, p.integer(1)).op(LoadGlobal, name).op(Call, 1);
         }, "!! Function 'f' expects 2 arguments, but 1 were provided"},
        {"endless recursion", [](Pool& p, Code& c) {
             Code body;
             const auto name = p.text("down");
             // down calls itself with no base case, so the frame limit of 1024 is what stops it.
             body.op(LoadGlobal, name).op(Call, 0).op(Return);
             c.op(LoadConst, p.function("down", 0, body)).op(DefineGlobal, name).op(LoadGlobal, name).op(Call, 0);
         }, "!! Call stack overflow (max depth 1024 frames)"},
        {"caught failure inside a fused call", [](Pool& p, Code& c) {
             const std::size_t handler = c.jump(SetupTry);
             // The failed call is caught, and its message becomes the String result. The Return
             // after PopTry is skipped.
             c.op(LoadGlobal, p.text("missing")).op(Call, 0).op(PopTry).op(Return).land(handler);
         }, "=> String Undefined global variable 'missing'"},
        {"field of a local struct", [](Pool& p, Code& c) {
             // P(x = 3, y = 4): MakeStruct takes the field values in the order of the definition's
             // names.
             c.op(LoadConst, p.integer(3)).op(LoadConst, p.integer(4)).op(MakeStruct, p.struct_def("P", {"x", "y"}));
             c.op(StoreLocal, 0).op(Pop).op(LoadLocal, 0).op(GetField, p.text("y"));
         }, "=> Int 4"},
        {"one field name on struct types that place it differently", [](Pool& p, Code& c) {
             const auto y = p.text("y");
             // P places y at its second field.
             c.op(LoadConst, p.integer(1)).op(LoadConst, p.integer(2)).op(MakeStruct, p.struct_def("P", {"x", "y"}));
             c.op(StoreLocal, 0).op(Pop);
             // Q places y at its first field. A field read by name must find y in each struct
             // type's own position.
             c.op(LoadConst, p.integer(3)).op(LoadConst, p.integer(4)).op(MakeStruct, p.struct_def("Q", {"y", "x"}));
             c.op(StoreLocal, 1).op(Pop);
             // SetField consumes the struct and the value and leaves nothing on the stack. The
             // four reads below make up the whole tuple.
             c.op(LoadLocal, 1).op(LoadConst, p.integer(30)).op(SetField, y);  // Q.y = 30
             c.op(LoadLocal, 0).op(GetField, y);                                 // P.y: 2
             c.op(LoadLocal, 1).op(GetField, y);                                 // Q.y: 30
             // Dup and Pop sit between the load and GetField, so this read is not preceded by a
             // local load and runs as the plain GetField.
             c.op(LoadLocal, 1).op(Dup).op(Pop).op(GetField, y);                 // Q.y, plain GetField
             c.op(LoadLocal, 0).op(Dup).op(Pop).op(GetField, y);                 // P.y, plain GetField
             c.op(MakeTuple, 4);
         }, "=> Tuple (2, 30, 30, 2)"},
        {"float fields read and written through operators", [](Pool& p, Code& c) {
             // local 0 = P(1.5, 2.0); local 0.x = local 0.x + local 0.y * 2.0; local 0.y = local 0.y - local 0.x
             const auto x = p.text("x");
             const auto y = p.text("y");
             c.op(LoadConst, p.number(1.5)).op(LoadConst, p.number(2.0)).op(MakeStruct, p.struct_def("P", {"x", "y"}));
             c.op(StoreLocal, 0).op(Pop);
             // Reads x (1.5) and y (2.0) of the same local struct.
             c.op(LoadLocal, 0).op(LoadLocal, 0).op(GetField, x).op(LoadLocal, 0).op(GetField, y);
             // x = 1.5 + 2.0 * 2.0 = 5.5. It is stored before the next line reads x.
             c.op(LoadConst, p.number(2.0)).op(Mul).op(Add).op(SetField, x);
             // y = 2.0 - 5.5 = -3.5. It uses the x just written, so the order of the two stores
             // matters.
             c.op(LoadLocal, 0).op(LoadLocal, 0).op(GetField, y).op(LoadLocal, 0).op(GetField, x).op(Sub).op(SetField, y);
             c.op(LoadLocal, 0);
         }, "=> Struct P { x: 5.5, y: -3.5 }"},
        {"fields that hold texts or other types, set through operators", [](Pool& p, Code& c) {
             // local 0 = P("a", 1); local 0.x = local 0.x + "b"; local 0.y = local 0.y * 3;
             // local 1 = P("c", 2); local 1.x = 1.5 + 1.0 (over the text)
             const auto x = p.text("x");
             const auto y = p.text("y");
             const auto def = p.struct_def("P", {"x", "y"});
             c.op(LoadConst, p.text("a")).op(LoadConst, p.integer(1)).op(MakeStruct, def).op(StoreLocal, 0).op(Pop);
             // x = "a" + "b" = "ab": a text field grown through Add.
             c.op(LoadLocal, 0).op(LoadLocal, 0).op(GetField, x).op(LoadConst, p.text("b")).op(Add).op(SetField, x);
             // y = 1 * 3 = 3: an Int field through Mul.
             c.op(LoadLocal, 0).op(LoadLocal, 0).op(GetField, y).op(LoadConst, p.integer(3)).op(Mul).op(SetField, y);
             c.op(LoadConst, p.text("c")).op(LoadConst, p.integer(2)).op(MakeStruct, def).op(StoreLocal, 1).op(Pop);
             // 1.5 + 1.0 = 2.5 replaces the text "c" in local 1's x.
             c.op(LoadLocal, 1).op(LoadConst, p.number(1.5)).op(LoadConst, p.number(1.0)).op(Add).op(SetField, x);
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(MakeTuple, 2);
         }, "=> Tuple (P { x: ab, y: 3 }, P { x: 2.5, y: 2 })"},
        {"a field set through an operator on an Int", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(4)).op(StoreLocal, 0).op(Pop);
             // 1 + 2 = 3 is computed first. Then SetField on the Int in local 0 fails with the
             // non-struct message.
             c.op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(LoadConst, p.integer(2)).op(Add).op(SetField, p.text("x"));
         }, "!! Cannot set field 'x' on non-struct type 'Int'"},
        {"a missing field set through an operator", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(3)).op(MakeStruct, p.struct_def("P", {"x"})).op(StoreLocal, 0).op(Pop);
             // P has only the field x, so setting z fails after the sum is computed.
             c.op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(LoadConst, p.integer(2)).op(Add).op(SetField, p.text("z"));
         }, "!! Field 'z' not found on struct 'P'"},
        {"fields of structs only the stack holds", [](Pool& p, Code& c) {
             // P("text", Q(7)).x; P("t", 1).y = [1] (the struct goes once set); Q(8).x
             const auto def = p.struct_def("P", {"x", "y"});
             const auto q = p.struct_def("Q", {"x"});
             const auto x = p.text("x");
             // P("text", Q(7)): the inner struct is built first and becomes P's y.
             c.op(LoadConst, p.text("text")).op(LoadConst, p.integer(7)).op(MakeStruct, q).op(MakeStruct, def);
             // Reads x of a struct that no local holds: "text".
             c.op(GetField, x);
             c.op(LoadConst, p.text("t")).op(LoadConst, p.integer(1)).op(MakeStruct, def);
             // Sets y of a temporary P. SetField leaves nothing, so the struct is gone after this
             // line.
             c.op(LoadConst, p.integer(1)).op(MakeArray, 1).op(SetField, p.text("y"));
             // Reads x of a temporary Q(8). The tuple holds "text" and 8, so the SetField above
             // added nothing to the stack.
             c.op(LoadConst, p.integer(8)).op(MakeStruct, q).op(GetField, x).op(MakeTuple, 2);
         }, "=> Tuple (text, 8)"},
        {"a local and a field of a local that is no struct", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(3)).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.integer(5)).op(MakeArray, 1).op(StoreLocal, 1).op(Pop);
             // GetField "len" on an array local gives its length, 1. The tuple pairs it with local
             // 0's 3.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(GetField, p.text("len")).op(MakeTuple, 2);
             // GetField x on the Int in local 0 fails; the message mentions structs and tuples.
             c.op(LoadLocal, 0).op(LoadLocal, 0).op(GetField, p.text("x"));
         }, "!! Cannot get field 'x' on non-struct/non-tuple type 'Int'"},
        {"missing field", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(3)).op(MakeStruct, p.struct_def("P", {"x"}));
             c.op(StoreLocal, 0).op(Pop).op(LoadLocal, 0).op(GetField, p.text("z"));
         }, "!! Field 'z' not found on struct 'P'"},
        {"field of an array local", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(3)).op(MakeArray, 1).op(StoreLocal, 0).op(Pop);
             // An array's "len" field is its element count: [3] gives 1.
             c.op(LoadLocal, 0).op(GetField, p.text("len"));
         }, "=> Int 1"},
        {"index by a local", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(1)).op(StoreLocal, 0).op(Pop);
             // Index ["a", "b"] by local 0 (1): "b".
             c.op(LoadConst, p.text("a")).op(LoadConst, p.text("b")).op(MakeArray, 2).op(LoadLocal, 0).op(Index);
         }, "=> String b"},
        {"index out of bounds", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(2)).op(StoreLocal, 0).op(Pop);
             // A one-element array indexed by 2 fails with the plain message.
             c.op(LoadConst, p.text("a")).op(MakeArray, 1).op(LoadLocal, 0).op(Index);
         }, "!! Index 2 out of bounds (len 1)"},
        {"elements of local containers by a local and by a computed key", [](Pool& p, Code& c) {
             // local 0 = [a, b, c]; local 1 = 1; local 2 = {"k": 5, 4: "four"}; local 3 = "k"
             c.op(LoadConst, p.text("a")).op(LoadConst, p.text("b")).op(LoadConst, p.text("c")).op(MakeArray, 3);
             c.op(StoreLocal, 0).op(Pop).op(LoadConst, p.integer(1)).op(StoreLocal, 1).op(Pop);
             c.op(LoadConst, p.text("k")).op(LoadConst, p.integer(5));
             c.op(LoadConst, p.integer(4)).op(LoadConst, p.text("four")).op(MakeMap, 2).op(StoreLocal, 2).op(Pop);
             c.op(LoadConst, p.text("k")).op(StoreLocal, 3).op(Pop);
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(Index);                                      // b
             // 1 + 1 = 2 is computed from a local and a constant and used as the index: "c".
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadConst, p.integer(1)).op(Add).op(Index);  // c
             c.op(LoadLocal, 2).op(LoadLocal, 3).op(Index);                                      // 5
             // 1 * 4 = 4 is a computed Int key into the map, which also has a String key: "four".
             c.op(LoadLocal, 2).op(LoadLocal, 1).op(LoadConst, p.integer(4)).op(Mul).op(Index);  // four
             c.op(MakeTuple, 4);
         }, "=> Tuple (b, c, 5, four)"},
        {"a computed index past the end of a local array", [](Pool& p, Code& c) {
             c.op(LoadConst, p.text("a")).op(MakeArray, 1).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.integer(0)).op(StoreLocal, 1).op(Pop);
             // Index 0 reads "a" and succeeds.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(Index);
             // 0 - 1 = -1. A negative index is reported out of bounds, not counted from the end.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadConst, p.integer(1)).op(Sub).op(Index);
         }, "!! Index -1 out of bounds (len 1)"},
        {"elements by keys computed with a negative, a wide and a Float constant", [](Pool& p, Code& c) {
             // local 0 = [a, b, c]; local 1 = 3; local 2 = {1.5: "f"}; local 3 = 3.0
             c.op(LoadConst, p.text("a")).op(LoadConst, p.text("b")).op(LoadConst, p.text("c")).op(MakeArray, 3);
             c.op(StoreLocal, 0).op(Pop).op(LoadConst, p.integer(3)).op(StoreLocal, 1).op(Pop);
             c.op(LoadConst, p.number(1.5)).op(LoadConst, p.text("f")).op(MakeMap, 1).op(StoreLocal, 2).op(Pop);
             c.op(LoadConst, p.number(3.0)).op(StoreLocal, 3).op(Pop);
             // 3 + -1 = 2 selects "c". The constant is negative.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadConst, p.integer(-1)).op(Add).op(Index);  // c
             // 3.0 * 0.5 = 1.5, a Float key that the map holds: "f".
             c.op(LoadLocal, 2).op(LoadLocal, 3).op(LoadConst, p.number(0.5)).op(Mul).op(Index);  // f
             c.op(MakeTuple, 2);
             const auto wide = p.integer(std::int64_t{1} << 33);
             // 3 - 2^33 = -8589934589. The constant needs more than 32 bits, and the result
             // appears whole in the message.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadConst, wide).op(Sub).op(Index);
         }, "!! Index -8589934589 out of bounds (len 3)"},
        {"an element combined with the value below it", [](Pool& p, Code& c) {
             // local 0 = [2, 3.5, "s"]; local 1 = 0; local 2 = 1; local 3 = {"k": 4}; local 4 = "k"
             c.op(LoadConst, p.integer(2)).op(LoadConst, p.number(3.5)).op(LoadConst, p.text("s")).op(MakeArray, 3);
             c.op(StoreLocal, 0).op(Pop).op(LoadConst, p.integer(0)).op(StoreLocal, 1).op(Pop);
             c.op(LoadConst, p.integer(1)).op(StoreLocal, 2).op(Pop);
             c.op(LoadConst, p.text("k")).op(LoadConst, p.integer(4)).op(MakeMap, 1).op(StoreLocal, 3).op(Pop);
             c.op(LoadConst, p.text("k")).op(StoreLocal, 4).op(Pop);
             // 10 - [2, 3.5, "s"][0] = 10 - 2 = 8.
             c.op(LoadConst, p.integer(10)).op(LoadLocal, 0).op(LoadLocal, 1).op(Index).op(Sub);   // 8
             // 2.0 * element 1 (3.5) = 7.
             c.op(LoadConst, p.number(2.0)).op(LoadLocal, 0).op(LoadLocal, 2).op(Index).op(Mul);  // 7
             // 9 % map["k"] (4) = 1.
             c.op(LoadConst, p.integer(9)).op(LoadLocal, 3).op(LoadLocal, 4).op(Index).op(Mod);   // 1
             // "t" + element 0 (Int 2) fails. The text is the value below the element.
             c.op(LoadConst, p.text("t")).op(LoadLocal, 0).op(LoadLocal, 1).op(Index).op(Add);
         }, "!! Cannot add types 'String' and 'Int'"},
        {"a local combined with an element by a local key", [](Pool& p, Code& c) {
             // local 0 = [2, 3.5]; local 1 = 0; local 2 = 1; local 3 = {"k": 4}; local 4 = "k";
             // local 5 = 10; local 6 = 0.5
             c.op(LoadConst, p.integer(2)).op(LoadConst, p.number(3.5)).op(MakeArray, 2).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.integer(0)).op(StoreLocal, 1).op(Pop);
             c.op(LoadConst, p.integer(1)).op(StoreLocal, 2).op(Pop);
             c.op(LoadConst, p.text("k")).op(LoadConst, p.integer(4)).op(MakeMap, 1).op(StoreLocal, 3).op(Pop);
             c.op(LoadConst, p.text("k")).op(StoreLocal, 4).op(Pop);
             c.op(LoadConst, p.integer(10)).op(StoreLocal, 5).op(Pop);
             c.op(LoadConst, p.number(0.5)).op(StoreLocal, 6).op(Pop);
             // local 5 (10) - element 0 (2) = 8.
             c.op(LoadLocal, 5).op(LoadLocal, 0).op(LoadLocal, 1).op(Index).op(Sub);  // 8
             // local 6 (0.5) * element 1 (3.5) = 1.75.
             c.op(LoadLocal, 6).op(LoadLocal, 0).op(LoadLocal, 2).op(Index).op(Mul);  // 1.75
             // local 5 (10) % map["k"] (4) = 2.
             c.op(LoadLocal, 5).op(LoadLocal, 3).op(LoadLocal, 4).op(Index).op(Mod);  // 2
             // local 4 ("k") + map["k"] (Int 4) fails: String and Int.
             c.op(LoadLocal, 4).op(LoadLocal, 3).op(LoadLocal, 4).op(Index).op(Add).op(MakeTuple, 4);
         }, "!! Cannot add types 'String' and 'Int'"},
        {"a local combined with an element: mixed types, out of bounds, a missing local", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(5)).op(MakeArray, 1).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.integer(0)).op(StoreLocal, 1).op(Pop);
             c.op(LoadConst, p.number(1.5)).op(StoreLocal, 2).op(Pop);
             std::size_t handler = c.jump(SetupTry);
             // Float 1.5 + element 0 (Int 5) fails, and the message is caught.
             c.op(LoadLocal, 2).op(LoadLocal, 0).op(LoadLocal, 1).op(Index).op(Add).op(PopTry).land(handler);
             handler = c.jump(SetupTry);
             // The array is indexed by itself (local 0 as the key). That failure is caught too.
             c.op(LoadLocal, 1).op(LoadLocal, 0).op(LoadLocal, 0).op(Index).op(Add).op(PopTry).land(handler);
             c.op(MakeTuple, 2);
             // Local 7 was never stored. Unit + 5 is the uncaught failure reported.
             c.op(LoadLocal, 7).op(LoadLocal, 0).op(LoadLocal, 1).op(Index).op(Add);
         }, "!! Cannot add types 'Unit' and 'Int'"},
        {"an element combined: a zero divisor, out of bounds, an empty stack", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(0)).op(MakeArray, 1).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.integer(0)).op(StoreLocal, 1).op(Pop);
             std::size_t handler = c.jump(SetupTry);
             // 1 / element 0 (0) divides by zero, caught.
             c.op(LoadConst, p.integer(1)).op(LoadLocal, 0).op(LoadLocal, 1).op(Index).op(Div).op(PopTry).land(handler);
             handler = c.jump(SetupTry);
             // Indexing by the array itself fails, caught.
             c.op(LoadConst, p.integer(1)).op(LoadLocal, 0).op(LoadLocal, 0).op(Index).op(Div).op(PopTry).land(handler);
             // The tuple of the two messages is stored and popped, so the stack is empty below
             // what follows.
             c.op(MakeTuple, 2).op(StoreLocal, 2).op(Pop);
             // Element 0 is read with no value below it, so the Add runs out of operands.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(Index).op(Add);
         }, "!! Stack underflow"},
        {"a computed key missing from a local map", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(1)).op(LoadConst, p.integer(2)).op(MakeMap, 1).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.integer(3)).op(StoreLocal, 1).op(Pop);
             // 3 / 2 = 1 is a key the map holds, so this read succeeds.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadConst, p.integer(2)).op(Div).op(Index);
             // 3 * 2 = 6 is not a key, and the message shows it: '6'.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadConst, p.integer(2)).op(Mul).op(Index);
         }, "!! Key '6' not found in map"},
        {"a local array indexed by a local String", [](Pool& p, Code& c) {
             c.op(LoadConst, p.text("a")).op(MakeArray, 1).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.text("x")).op(StoreLocal, 1).op(Pop);
             // An array indexed by a text fails with the plain Index's message.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(Index);
         }, "!! Cannot index into 'Array' with 'String'"},
        {"index a map by a local", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(1)).op(StoreLocal, 0).op(Pop);
             // The map is on the stack and the key comes from a local: {1: "one"}[1] gives "one".
             c.op(LoadConst, p.integer(1)).op(LoadConst, p.text("one")).op(MakeMap, 1).op(LoadLocal, 0).op(Index);
         }, "=> String one"},
    });
}

// `LoadLocal c; LoadLocal x; LoadLocal y; op1; LoadLocal z; op2`: a local,
// then x op1 y op2 z, the key of a row-major element (c[x * y + z]).
Code& affine(Code& c, std::uint32_t container, std::uint32_t x, std::uint32_t y, Opcode op1, std::uint32_t z,
             Opcode op2) {
    // Returns the Code so a case can append Index, SetIndex or an operator after the six
    // instructions. For example, affine(c, 0, 1, 2, Mul, 1, Add) computes local1 * local2 + local1
    // = 1 * 2 + 1 = 3.
    return c.op(LoadLocal, container).op(LoadLocal, x).op(LoadLocal, y).op(op1).op(LoadLocal, z).op(op2);
}

// Locals for the row-major cases: 0 = [1.5, 2.5, 3.5, 4.5, "s", 6], 1 = 1,
// 2 = 2, 3 = 3, 4 = {5: "five", 1.5: "f"}, 5 = 0.5, 6 = 2.0, 7 = 0.
void matrix_locals(Pool& p, Code& c) {
    // Elements 0 to 3 are the Floats 1.5 to 4.5. A text at 4 and an Int at 5 let each case reach
    // elements of other types.
    for (double v : {1.5, 2.5, 3.5, 4.5}) c.op(LoadConst, p.number(v));
    c.op(LoadConst, p.text("s")).op(LoadConst, p.integer(6)).op(MakeArray, 6).op(StoreLocal, 0).op(Pop);
    // Slots 1 to 3 each hold their own number, so the keys in the cases can be read off the slot
    // numbers.
    for (std::uint32_t slot : {1u, 2u, 3u}) c.op(LoadConst, p.integer(slot)).op(StoreLocal, slot).op(Pop);
    c.op(LoadConst, p.integer(5)).op(LoadConst, p.text("five"));
    // The map holds an Int key and a Float key, so computed keys of both types can find entries.
    c.op(LoadConst, p.number(1.5)).op(LoadConst, p.text("f")).op(MakeMap, 2).op(StoreLocal, 4).op(Pop);
    c.op(LoadConst, p.number(0.5)).op(StoreLocal, 5).op(Pop);
    c.op(LoadConst, p.number(2.0)).op(StoreLocal, 6).op(Pop);
    // Local 7 holds 0, used for zero divisors and zero offsets.
    c.op(LoadConst, p.integer(0)).op(StoreLocal, 7).op(Pop);
}

// Element reads and writes with keys computed from locals, as in c[x * y + z], and every way their
// fused forms fall back.
TEST(Superinstructions, RowMajorElements) {
    run_cases({
        {"elements read by keys computed from three locals", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             // 1 * 2 + 1 = 3, so element 3: 4.5.
             affine(c, 0, 1, 2, Mul, 1, Add).op(Index);  // [3]: 4.5
             // 3 * 2 - 1 = 5, so element 5: 6.
             affine(c, 0, 3, 2, Mul, 1, Sub).op(Index);  // [5]: 6
             // (3 - 1) / 2 = 1, so element 1: 2.5.
             affine(c, 0, 3, 1, Sub, 2, Div).op(Index);  // [1]: 2.5
             // 2 + 2 + 1 = 5 is a map key: "five".
             affine(c, 4, 2, 2, Add, 1, Add).op(Index);  // {5}: five
             // 0.5 + 0.5 + 0.5 = 1.5, a Float key the map holds: "f".
             affine(c, 4, 5, 5, Add, 5, Add).op(Index);  // {1.5}: f, a Float key
             c.op(MakeTuple, 5);
         }, "=> Tuple (4.5, 6, 2.5, five, f)"},
        {"a computed key past the end", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             // 3 * 2 + 3 = 9 is past the six elements.
             affine(c, 0, 3, 2, Mul, 3, Add).op(Index);
         }, "!! Index 9 out of bounds (len 6)"},
        {"a negative computed key", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             // (1 - 2) * 0 = 0 is in range, so element 0 is read without failing.
             affine(c, 0, 1, 2, Sub, 7, Mul).op(Index);
             // (1 - 3) - 0 = -2 fails. The negative key is not counted from the end.
             affine(c, 0, 1, 3, Sub, 7, Sub).op(Index);
         }, "!! Index -2 out of bounds (len 6)"},
        {"a key computed with a zero divisor", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             // 3 / 0 fails while the key is being computed, before any Index.
             affine(c, 0, 3, 7, Div, 1, Add).op(Index);
         }, "!! Division by zero"},
        {"a key of mixed types", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             // Int 1 * Float 0.5 fails in the key's first operator.
             affine(c, 0, 1, 5, Mul, 1, Add).op(Index);
         }, "!! Cannot multiply 'Int' and 'Float'"},
        {"a Float key into an array", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             // 0.5 * 2.0 + 0.5 = 1.5 is a Float key, which an array refuses.
             affine(c, 0, 5, 6, Mul, 5, Add).op(Index);
         }, "!! Cannot index into 'Array' with 'Float'"},
        {"a computed key missing from a map", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             // (1 + 2) * 3 = 9 is not among the map's keys.
             affine(c, 4, 1, 2, Add, 3, Mul).op(Index);
         }, "!! Key '9' not found in map"},
        {"a key from a local never stored", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             // Local 30 reads Unit, so 1 * 2 + Unit fails in the key's second operator.
             affine(c, 0, 1, 2, Mul, 30, Add).op(Index);
         }, "!! Cannot add types 'Int' and 'Unit'"},
        {"a container local never stored", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             // The container local was never stored. Indexing Unit by the key 3 fails.
             affine(c, 30, 1, 2, Mul, 1, Add).op(Index);
         }, "!! Cannot index into 'Unit' with 'Int'"},
        {"elements combined with the value below", [](Pool& p, Code& c) {
             // 2.0 * [1] + [0] * [2]; "x" + (7 - [5]); the sum of a dot product of two rows
             matrix_locals(p, c);
             // Float 2.0 sits below the element it will multiply.
             c.op(LoadLocal, 6);
             // Element 1 * 2 - 1 = 1 (2.5) times 2.0 gives 5.0.
             affine(c, 0, 1, 2, Mul, 1, Sub).op(Index).op(Mul);
             affine(c, 0, 7, 2, Mul, 7, Add).op(Index);
             // Element 0 (1.5) times element 2 (3.5) is 5.25, which is added to 5.0 to give 10.25.
             affine(c, 0, 2, 1, Mul, 7, Add).op(Index).op(Mul).op(Add);
             c.op(LoadConst, p.integer(7));
             // 7 - element 5 (6) = 1.
             affine(c, 0, 3, 2, Mul, 1, Sub).op(Index).op(Sub);
             c.op(LoadConst, p.integer(7));
             // 7 + map[5] ("five") fails: Int and String.
             affine(c, 4, 2, 2, Add, 1, Add).op(Index).op(Add);
         }, "!! Cannot add types 'Int' and 'String'"},
        {"an element that is no number combined", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             c.op(LoadConst, p.number(1.0));
             // 1.0 * element 4 (the text "s") fails.
             affine(c, 0, 2, 2, Mul, 7, Add).op(Index).op(Mul);
         }, "!! Cannot multiply 'Float' and 'String'"},
        {"an element combined with nothing below", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(1)).op(MakeArray, 1).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.integer(0)).op(StoreLocal, 1).op(Pop);
             // Element 0 * 0 + 0 is read, but Add has nothing below it.
             affine(c, 0, 1, 1, Mul, 1, Add).op(Index).op(Add);
         }, "!! Stack underflow"},
        {"elements stored by computed keys", [](Pool& p, Code& c) {
             // [1 * 2 + 1] = 0.5 over a Float; [2 * 2 + 0] = "t" over the String "s";
             // [2 * 2 + 1] = [0] over an Int; {2 + 3 - 1} = "four" in the map
             matrix_locals(p, c);
             // Element 3 = local 5 (0.5), stored over the Float 4.5.
             affine(c, 0, 1, 2, Mul, 1, Add).op(LoadLocal, 5).op(SetIndex);
             // Element 4 = "t", stored over the text "s".
             affine(c, 0, 2, 2, Mul, 7, Add).op(LoadConst, p.text("t")).op(SetIndex);
             // Element 5 = element 0 (1.5), stored over the Int 6.
             affine(c, 0, 2, 2, Mul, 1, Add).op(LoadLocal, 0).op(LoadConst, p.integer(0)).op(Index).op(SetIndex);
             // map[2 + 3 - 1] = map[4] = "four" adds a key, as the expected map shows.
             affine(c, 4, 2, 3, Add, 1, Sub).op(LoadConst, p.text("four")).op(SetIndex);
             // The tuple has two values, so the four SetIndex instructions above left nothing on
             // the stack.
             c.op(LoadLocal, 0).op(LoadLocal, 4).op(MakeTuple, 2);
         }, "=> Tuple ([1.5, 2.5, 3.5, 0.5, t, 1.5], {5: five, 1.5: f, 4: four})"},
        {"a map stored over a String, and a store past the end", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             // Element 4 = the map, stored over the text.
             affine(c, 0, 2, 2, Mul, 7, Add).op(LoadLocal, 4).op(SetIndex);
             // 3 * 2 + 0 = 6 is past the end. SetIndex does not grow the array.
             affine(c, 0, 3, 2, Mul, 7, Add).op(LoadLocal, 5).op(SetIndex);
         }, "!! Index 6 out of bounds (len 6)"},
        {"two locals and a constant: Ints, Floats, a wide constant", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             // 2 + 3 + 1 = 6.
             c.op(LoadLocal, 2).op(LoadLocal, 3).op(Add).op(LoadConst, p.integer(1)).op(Add);        // 6
             // 0.5 * 2.0 - 0.25 = 0.75.
             c.op(LoadLocal, 5).op(LoadLocal, 6).op(Mul).op(LoadConst, p.number(0.25)).op(Sub);     // 0.75
             // 2 * 3 / -4 = 6 / -4 = -1, truncated toward zero.
             c.op(LoadLocal, 2).op(LoadLocal, 3).op(Mul).op(LoadConst, p.integer(-4)).op(Div);       // -1
             // (3 - 2) * 2^40 = 1099511627776, with a constant wider than 32 bits.
             c.op(LoadLocal, 3).op(LoadLocal, 2).op(Sub).op(LoadConst, p.integer(std::int64_t{1} << 40)).op(Mul);
             c.op(MakeTuple, 4);
         }, "=> Tuple (6, 0.75, -1, 1099511627776)"},
        {"two locals combined into a local", [](Pool& p, Code& c) {
             // local 8 = 2 * 3; local 1 = local 1 + local 2; local 2 = local 3 - local 2; local 5 = local 6 / local 5;
             // local 9 = 0.5 over a text
             matrix_locals(p, c);
             // Local 9 holds a text and local 8 Unit before they are overwritten by numbers.
             c.op(LoadConst, p.text("t")).op(StoreLocal, 9).op(Pop).op(PushUnit).op(StoreLocal, 8).op(Pop);
             // local 8 = 2 * 3 = 6.
             c.op(LoadLocal, 2).op(LoadLocal, 3).op(Mul).op(StoreLocal, 8).op(Pop);
             // local 1 = 1 + 2 = 3, stored into one of its own operands.
             c.op(LoadLocal, 1).op(LoadLocal, 2).op(Add).op(StoreLocal, 1).op(Pop);
             // local 2 = 3 - 2 = 1, stored into its second operand.
             c.op(LoadLocal, 3).op(LoadLocal, 2).op(Sub).op(StoreLocal, 2).op(Pop);
             // local 5 = 2.0 / 0.5 = 4.
             c.op(LoadLocal, 6).op(LoadLocal, 5).op(Div).op(StoreLocal, 5).op(Pop);
             // local 9 = 4.0 - 2.0 = 2. It reads the local 5 written just above, so the stores
             // must land in order.
             c.op(LoadLocal, 5).op(LoadLocal, 6).op(Sub).op(StoreLocal, 9).op(Pop);
             for (std::uint32_t slot : {8u, 1u, 2u, 5u, 9u}) c.op(LoadLocal, slot);
             c.op(MakeTuple, 5);
         }, "=> Tuple (6, 3, 1, 4, 2)"},
        {"two locals combined into a local: a zero divisor, mixed types, a new local", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             std::size_t handler = c.jump(SetupTry);
             // 1 % 0 fails inside the try, so local 1 keeps 1.
             c.op(LoadLocal, 1).op(LoadLocal, 7).op(Mod).op(StoreLocal, 1).op(Pop).op(PopTry).land(handler);
             // 1 + 2 = 3 is stored into local 12, a slot past those matrix_locals stored, and read
             // back.
             c.op(LoadLocal, 1).op(LoadLocal, 2).op(Add).op(StoreLocal, 12).op(Pop).op(LoadLocal, 12);
             c.op(MakeTuple, 2);
             // Int 1 + Float 0.5 fails while combining two locals into a local.
             c.op(LoadLocal, 1).op(LoadLocal, 5).op(Add).op(StoreLocal, 1).op(Pop);
         }, "!! Cannot add types 'Int' and 'Float'"},
        {"two locals and a constant: the second operator fails", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             const std::size_t handler = c.jump(SetupTry);
             // (2 + 3) % 0 fails in the second operator, caught.
             c.op(LoadLocal, 2).op(LoadLocal, 3).op(Add).op(LoadConst, p.integer(0)).op(Mod).op(PopTry).land(handler);
             // 0.5 + 2.0 = 2.5 succeeds, then Float % Float is refused.
             c.op(LoadLocal, 5).op(LoadLocal, 6).op(Add).op(LoadConst, p.number(2.0)).op(Mod);
         }, "!! Cannot apply modulo to 'Float' and 'Float'"},
        {"two locals and a constant: the first operator fails", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             // Int 2 + Float 0.5 fails in the first operator, so the constant is never used.
             c.op(LoadLocal, 2).op(LoadLocal, 5).op(Add).op(LoadConst, p.integer(1)).op(Add);
         }, "!! Cannot add types 'Int' and 'Float'"},
        {"elements stored from locals", [](Pool& p, Code& c) {
             // [1] = 0.5; [4] = 3 over the String; [0] = the map; then the map's [7]
             matrix_locals(p, c);
             // Element 1 = local 5 (0.5): key and value both come from locals.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadLocal, 5).op(SetIndex);
             c.op(LoadLocal, 0).op(LoadConst, p.integer(4)).op(LoadLocal, 3).op(SetIndex);
             // Element 0 = the map in local 4.
             c.op(LoadLocal, 0).op(LoadLocal, 7).op(LoadLocal, 4).op(SetIndex);
             // Element 5 = the map as well, so the array ends up holding the map twice.
             c.op(LoadLocal, 0).op(LoadConst, p.integer(5)).op(LoadLocal, 4).op(SetIndex);
             // SetIndex into the map: map[2] = 2.0 adds a key.
             c.op(LoadLocal, 4).op(LoadLocal, 2).op(LoadLocal, 6).op(SetIndex);  // a map: plain
             // Reads back element 1 (0.5) and element 4 (3).
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(Index).op(LoadLocal, 0).op(LoadConst, p.integer(4)).op(Index);
             // map[2] gives the 2.0 stored just above, shown as 2.
             c.op(LoadLocal, 4).op(LoadLocal, 2).op(Index).op(MakeTuple, 3);
         }, "=> Tuple (0.5, 3, 2)"},
        {"an element stored from a local: past the end, a Float key", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             std::size_t handler = c.jump(SetupTry);
             // Key 6 is past the six elements; the failure is caught.
             c.op(LoadLocal, 0).op(LoadConst, p.integer(6)).op(LoadLocal, 5).op(SetIndex).op(PopTry).land(handler);
             handler = c.jump(SetupTry);
             // Key 0.5 is a Float, which an array refuses; caught.
             c.op(LoadLocal, 0).op(LoadLocal, 5).op(LoadLocal, 5).op(SetIndex).op(PopTry).land(handler);
             c.op(MakeTuple, 2);
         }, "=> Tuple (Index 6 out of bounds (len 6), Cannot index-assign into 'Array' with 'Float')"},
        {"an element stored from a local with no key below", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             // Only two values are on the stack for a three-operand SetIndex.
             c.op(LoadLocal, 0).op(LoadLocal, 5).op(SetIndex);
         }, "!! Stack underflow"},
        {"a local followed by three texts joined", [](Pool& p, Code& c) {
             for (std::uint32_t slot = 0; slot < 4; ++slot) {
                 // Locals 0 to 3 hold the one-letter texts "w", "x", "y" and "z".
                 c.op(LoadConst, p.text(std::string(1, static_cast<char>('w' + slot)))).op(StoreLocal, slot).op(Pop);
             }
             // local 0 + ((local 1 + local 2) + local 3): "w" + "xyz" = "wxyz".
             affine(c, 0, 1, 2, Add, 3, Add).op(Add);
         }, "=> String wxyz"},
        {"a local followed by a number from three Float locals", [](Pool& p, Code& c) {
             matrix_locals(p, c);
             // local 1 (1) is pushed, then 0.5 * 2.0 - 0.5 = 0.5. The sequence ends without an
             // Index, so both values stay on the stack.
             affine(c, 1, 5, 6, Mul, 5, Sub);  // 1, 0.5 * 2.0 - 0.5
             c.op(MakeTuple, 2);
         }, "=> Tuple (1, 0.5)"},
    });
}

// Int division by powers of two, fused and plain, rounds toward zero.
TEST(Superinstructions, DivisionByPowersOfTwo) {
    // The extremes show how division by a power of two rounds at both ends of the Int range.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    for (const std::int64_t a : {std::int64_t{7}, std::int64_t{-7}, std::int64_t{-8}, std::int64_t{0}, kMin, kMax}) {
        // 2^62 is the largest power of two that an Int holds, and -2 is a negative divisor.
        for (const std::int64_t b : {std::int64_t{1}, std::int64_t{2}, std::int64_t{4}, std::int64_t{1} << 62, std::int64_t{-2}}) {
            Pool p;
            Code c;
            c.op(LoadConst, p.integer(a)).op(StoreLocal, 0).op(Pop);
            c.op(LoadLocal, 0).op(LoadConst, p.integer(b)).op(Div);
            // C++ integer division truncates toward zero: -7 / 2 = -3, where rounding down would
            // give -4.
            const std::int64_t expected = a / b;
            // No run_cases here: the expected text is built from the arithmetic of the values.
            const Outcome fused = run(p, c, false);
            const Outcome plain = run(p, c, true);
            EXPECT_EQ(fused.outcome, "=> Int " + std::to_string(expected)) << a << " / " << b;
            // The plain run must agree with the fused one on every pair.
            EXPECT_EQ(plain.outcome, fused.outcome) << a << " / " << b;
        }
    }
}

// Declared here because the stack test registers it before its definition below.
VmBuiltinResult test_to_float(OrlithVM&, std::span<VmValue> args);

// A stack one value short of full: a fused pair of loads must fail on its
// second push exactly as the plain loads do.
TEST(Superinstructions, FullStackFailsAtTheSameInstruction) {
    // The loop fills the stack until its own test overflows it; or it ends
    // a little short of that and pushes of one number constant (an Int or
    // a Float) overflow it, or an element read by a computed key (two
    // values short: the key's second local overflows it), or 1.0 /
    // to_float(i + 1) and to_float(i) / 2.0 start with room for one value
    // (their constant overflows it).
    vm::register_builtin(BuiltinId::to_float, test_to_float, vm::Intrinsic::ToFloat);
    // Each tail is a different way of running out of stack right after the loop.
    for (const int tail : {0, 1, 2, 3, 4, 5}) {
        Pool p;
        Code c;
        // How far below the maximum depth the loop stops pushing, for each tail. Each value leaves
        // that tail's last push as the one that overflows.
        const std::size_t short_by[] = {1, 4, 4, 2, 3, 3};
        // The loop pushes one Unit per round, so the loop ends with the stack this many values
        // short of full.
        const std::size_t limit = OrlithVM::kMaxStackDepth - short_by[tail];
        c.op(LoadConst, p.integer(0)).op(StoreLocal, 0).op(Pop);
        const std::uint32_t top = c.here();
        c.op(LoadLocal, 0).op(LoadConst, p.integer(static_cast<std::int64_t>(limit))).op(Less);
        const std::size_t exit = c.jump(JumpIfFalse);
        // Each round pushes a Unit that is never popped, so round k leaves k Units on the stack.
        c.op(PushUnit).op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Add).op(StoreLocal, 0).op(Pop);
        c.op(Jump, top).land(exit);
        // Tail 0: two loads of local 0, one of which no longer fits.
        if (tail == 0) c.op(LoadLocal, 0).op(LoadLocal, 0);
        // Tail 3: an element read by a computed key, whose loads run out of room.
        if (tail == 3) affine(c, 0, 0, 0, Mul, 0, Add).op(Index);
        if (tail == 4) {
            // Tail 4: 1.0 / to_float(local 0 + 1), starting with a Unit that uses up most of the
            // remaining room.
            c.op(PushUnit).op(LoadConst, p.number(1.0)).op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Add);
            c.op(CallBuiltin, p.text("to_float"), 1).op(Div);
        }
        if (tail == 5) {
            // Tail 5: to_float(local 0) / 2.0, after two Units.
            c.op(PushUnit).op(PushUnit).op(LoadLocal, 0).op(CallBuiltin, p.text("to_float"), 1);
            c.op(LoadConst, p.number(2.0)).op(Div);
        }
        // Tail 1 pushes an Int constant and tail 2 a Float constant, so both kinds of constant
        // push reach the overflow.
        const std::uint16_t k = tail == 1 ? p.integer(1) : p.number(2.5);
        // Eight pushes are more than the room left, so the overflow comes from one of these
        // constants.
        for (int i = 0; (tail == 1 || tail == 2) && i < 8; ++i) c.op(LoadConst, k);
        const Outcome fused = run(p, c, false);
        const Outcome plain = run(p, c, true);
        // The message names the depth 65536.
        EXPECT_EQ(fused.outcome, "!! Value stack overflow (max depth 65536 values)") << tail;
        EXPECT_EQ(plain.outcome, fused.outcome) << tail;
        // Both runs must also stop after the same number of cycles, so a fused form may not push
        // its values before it checks for room.
        EXPECT_EQ(plain.cycles, fused.cycles) << tail;
    }
    // Registers to_float with no handler again, as each test that registers a built-in does at its
    // end.
    vm::register_builtin(BuiltinId::to_float, nullptr);
}

// Values returned from calls, and texts grown by repeated addition into locals and globals.
TEST(Superinstructions, ReturnsAndGrowingStrings) {
    run_cases({
        {"return an operator's result, and a division by zero inside one", [](Pool& p, Code& c) {
             Code div;
             // div returns local 0 / local 1.
             div.op(LoadLocal, 0).op(LoadLocal, 1).op(Div).op(Return);
             const auto name = p.text("div");
             c.op(LoadConst, p.function("div", 2, div)).op(DefineGlobal, name);
             // 42 / 5 = 8, left on the stack.
             c.op(LoadConst, p.integer(42)).op(LoadConst, p.integer(5)).op(LoadGlobal, name).op(Call, 2);
             // 1 / 0 fails inside the callee, and the failure becomes the outcome of the case.
             c.op(LoadConst, p.integer(1)).op(LoadConst, p.integer(0)).op(LoadGlobal, name).op(Call, 2);
         }, "!! Division by zero"},
        {"return Unit and a Float sum", [](Pool& p, Code& c) {
             Code add;
             add.op(LoadLocal, 0).op(LoadLocal, 1).op(Add).op(Return);
             Code nothing;
             nothing.op(PushUnit).op(Return);
             const auto a = p.text("add");
             const auto n = p.text("nothing");
             c.op(LoadConst, p.function("add", 2, add)).op(DefineGlobal, a);
             c.op(LoadConst, p.function("nothing", 0, nothing)).op(DefineGlobal, n);
             // 1.5 + 2.0 = 3.5 returned from add.
             c.op(LoadConst, p.number(1.5)).op(LoadConst, p.number(2.0)).op(LoadGlobal, a).op(Call, 2);
             // The same function adds the Ints 1 + 2 = 3.
             c.op(LoadConst, p.integer(1)).op(LoadConst, p.integer(2)).op(LoadGlobal, a).op(Call, 2);
             // nothing returns Unit, shown as ().
             c.op(LoadGlobal, n).op(Call, 0).op(MakeTuple, 3);
         }, "=> Tuple (3.5, 3, ())"},
        {"a string grown by its only owner, and one another local shares", [](Pool& p, Code& c) {
             // local 0 = "a"; 3 times: local 0 = local 0 + "bc"; local 1 = local 0;
             // local 0 = local 0 + "d": local 1 keeps its text.
             c.op(LoadConst, p.text("a")).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.integer(0)).op(StoreLocal, 2).op(Pop);
             const std::uint32_t top = c.here();
             c.op(LoadLocal, 2).op(LoadConst, p.integer(3)).op(Less);
             const std::size_t exit = c.jump(JumpIfFalse);
             // Three rounds grow local 0 from "a" to "abcbcbc".
             c.op(LoadLocal, 0).op(LoadConst, p.text("bc")).op(Add).op(StoreLocal, 0).op(Pop);
             c.op(LoadLocal, 2).op(LoadConst, p.integer(1)).op(Add).op(StoreLocal, 2).op(Pop);
             c.op(Jump, top).land(exit);
             // Local 1 takes the same text. The append below must not change what local 1 shows.
             c.op(LoadLocal, 0).op(StoreLocal, 1).op(Pop);
             // Local 0 becomes "abcbcbcdé", ending in a two-byte character.
             c.op(LoadLocal, 0).op(LoadConst, p.text("d\u00e9")).op(Add).op(StoreLocal, 0).op(Pop);
             // A text added to itself doubles it.
             c.op(LoadLocal, 0).op(LoadLocal, 0).op(Add).op(StoreLocal, 0).op(Pop);
             // Index 8 counts characters, not bytes: a, b, c, b, c, b, c, d, é makes index 8 the
             // é.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadLocal, 0).op(LoadConst, p.integer(8)).op(Index);
             c.op(MakeTuple, 3);
         }, "=> Tuple (abcbcbcd\u00e9abcbcbcd\u00e9, abcbcbc, \u00e9)"},
        {"call with an argument computed from a local", [](Pool& p, Code& c) {
             const auto name = define_pair(p, c);
             c.op(LoadConst, p.integer(10)).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.text("a"));
             // pair("a", 10 - 3) = ("a", 7).
             c.op(LoadLocal, 0).op(LoadConst, p.integer(3)).op(Sub).op(LoadGlobal, name).op(Call, 2);
         }, "=> Tuple (a, 7)"},
        {"calls with arguments from a local and a negative, a wide and a Float constant", [](Pool& p, Code& c) {
             Code same;
             same.op(LoadLocal, 0).op(Return);
             const auto name = p.text("same");
             c.op(LoadConst, p.function("same", 1, same)).op(DefineGlobal, name);
             c.op(LoadConst, p.integer(10)).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.number(2.5)).op(StoreLocal, 1).op(Pop);
             // 10 - -3 = 13.
             c.op(LoadLocal, 0).op(LoadConst, p.integer(-3)).op(Sub).op(LoadGlobal, name).op(Call, 1);
             const auto wide = p.integer(std::int64_t{1} << 40);
             // 10 * 2^40 = 10995116277760, with a wide constant.
             c.op(LoadLocal, 0).op(LoadConst, wide).op(Mul).op(LoadGlobal, name).op(Call, 1);
             // 2.5 * 2.0 = 5.
             c.op(LoadLocal, 1).op(LoadConst, p.number(2.0)).op(Mul).op(LoadGlobal, name).op(Call, 1);
             c.op(MakeTuple, 3);
         }, "=> Tuple (13, 10995116277760, 5)"},
        {"call with an argument from a Float local and an Int constant", [](Pool& p, Code& c) {
             const auto missing = p.text("missing");
             c.op(LoadConst, p.number(2.5)).op(StoreLocal, 0).op(Pop);
             // Float 2.5 + Int 1 fails before the call, so the undefined global is never reported.
             c.op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Add).op(LoadGlobal, missing).op(Call, 1);
         }, "!! Cannot add types 'Float' and 'Int'"},
        {"call with a computed argument: division by zero, then an undefined function", [](Pool& p, Code& c) {
             const auto missing = p.text("missing");
             c.op(LoadConst, p.integer(10)).op(StoreLocal, 0).op(Pop);
             const std::size_t handler = c.jump(SetupTry);
             // 10 % 0 fails, caught.
             c.op(LoadLocal, 0).op(LoadConst, p.integer(0)).op(Mod).op(LoadGlobal, missing).op(Call, 1);
             // Pop drops the caught message before the next call.
             c.op(PopTry).op(Return).land(handler).op(Pop);
             // 10 % 2 = 0 succeeds, and calling the undefined global fails.
             c.op(LoadLocal, 0).op(LoadConst, p.integer(2)).op(Mod).op(LoadGlobal, missing).op(Call, 1);
         }, "!! Undefined global variable 'missing'"},
        {"a string and an Int", [](Pool& p, Code& c) {
             c.op(LoadConst, p.text("a")).op(StoreLocal, 0).op(Pop);
             // Text + Int fails before StoreLocal.
             c.op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Add).op(StoreLocal, 0).op(Pop);
         }, "!! Cannot add types 'String' and 'Int'"},
        {"a global string grown in a loop, copied, then added to itself", [](Pool& p, Code& c) {
             const auto g = p.text("g");
             c.op(LoadConst, p.text("a")).op(DefineGlobal, g);
             c.op(LoadConst, p.integer(0)).op(StoreLocal, 0).op(Pop);
             const std::uint32_t top = c.here();
             c.op(LoadLocal, 0).op(LoadConst, p.integer(3)).op(Less);
             const std::size_t exit = c.jump(JumpIfFalse);
             // The same growth as the local case, through a global: g becomes "abcbcbc".
             c.op(LoadGlobal, g).op(LoadConst, p.text("bc")).op(Add).op(StoreGlobal, g).op(Pop);
             c.op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Add).op(StoreLocal, 0).op(Pop);
             c.op(Jump, top).land(exit);
             // Local 1 takes g's text before g is extended.
             c.op(LoadGlobal, g).op(StoreLocal, 1).op(Pop);
             c.op(LoadGlobal, g).op(LoadConst, p.text("d\u00e9")).op(Add).op(StoreGlobal, g).op(Pop);
             // g becomes its text twice over, "abcbcbcdé" doubled.
             c.op(LoadGlobal, g).op(LoadGlobal, g).op(Add).op(StoreGlobal, g).op(Pop);
             // The same three values as the local case. The third is character 8, é.
             c.op(LoadGlobal, g).op(LoadLocal, 1).op(LoadGlobal, g).op(LoadConst, p.integer(8)).op(Index);
             c.op(MakeTuple, 3);
         }, "=> Tuple (abcbcbcd\u00e9abcbcbcd\u00e9, abcbcbc, \u00e9)"},
        {"a global assigned between its read and the append keeps the text read", [](Pool& p, Code& c) {
             const auto g = p.text("g");
             c.op(LoadConst, p.text("a")).op(DefineGlobal, g);
             // "a" is read onto the stack, then g is given "z" while that value still waits for
             // its append.
             c.op(LoadGlobal, g).op(LoadConst, p.text("z")).op(StoreGlobal, g).op(Pop);
             // The append joins the value read, "a", with "!". The result "a!" replaces the "z".
             c.op(LoadConst, p.text("!")).op(Add).op(StoreGlobal, g).op(Pop);
             c.op(LoadGlobal, g);
         }, "=> String a!"},
        {"appends to a global number, to an undefined global and of an Int to a global string", [](Pool& p, Code& c) {
             const auto n = p.text("n");
             const auto g = p.text("g");
             c.op(LoadConst, p.integer(1)).op(DefineGlobal, n).op(LoadConst, p.text("a")).op(DefineGlobal, g);
             // n = 1 + 1 = 2: a global number added to itself.
             c.op(LoadGlobal, n).op(LoadGlobal, n).op(Add).op(StoreGlobal, n).op(Pop);
             const std::size_t undefined = c.jump(SetupTry);
             // g + "b" is computed, but the store into the undefined global fails.
             c.op(LoadGlobal, g).op(LoadConst, p.text("b")).op(Add).op(StoreGlobal, p.text("nope")).op(Pop);
             c.op(PopTry).op(Return).land(undefined);
             const std::size_t mixed = c.jump(SetupTry);
             // Text + Int fails, caught.
             c.op(LoadGlobal, g).op(LoadGlobal, n).op(Add).op(StoreGlobal, g).op(Pop);
             c.op(PopTry).op(Return).land(mixed);
             // g still reads "a": the failed store left g as it was, although g + "b" had been
             // computed.
             c.op(LoadGlobal, n).op(LoadGlobal, g).op(MakeTuple, 4);
         }, "=> Tuple (Cannot assign to undefined global variable 'nope', "
            "Cannot add types 'String' and 'Int', 2, a)"},
    });
}

// Handlers standing for intrinsics, registered for one test: the fused
// built-in calls must give what the handlers give, and leave every other
// argument type to them.
VmBuiltinResult test_len(OrlithVM&, std::span<VmValue> args) {
    // Length of an array is its item count. Each branch requires exactly one argument, so two
    // arguments fall through to the error.
    if (args.size() == 1 && args[0].is_array()) return VmValue::make_int(static_cast<std::int64_t>(args[0].as_array().items.size()));
    // A text's length here is its size in bytes. "hé" takes 3 bytes, which the push-and-len case
    // expects.
    if (args.size() == 1 && args[0].is_string()) return VmValue::make_int(static_cast<std::int64_t>(args[0].as_string().size()));
    if (args.size() == 1 && args[0].is_map()) return VmValue::make_int(static_cast<std::int64_t>(args[0].as_map().size()));
    if (args.size() == 1 && args[0].is_tuple()) return VmValue::make_int(static_cast<std::int64_t>(args[0].as_tuple().size()));
    // Any other argument gets this message, which the fused len must pass through unchanged.
    return err(std::string("len: no length"));
}
VmBuiltinResult test_push(OrlithVM&, std::span<VmValue> args) {
    // Exactly an array and a value, otherwise the handler's own error.
    if (args.size() != 2 || !args[0].is_array()) return err(std::string("push: no array"));
    // The value is moved into the array's items, and the call returns Unit.
    args[0].as_array().items.push_back(std::move(args[1]));
    return VmValue();
}
VmBuiltinResult test_map_has(OrlithVM&, std::span<VmValue> args) {
    if (args.size() != 2 || !args[0].is_map()) return err(std::string("map_has: no map"));
    // find returns a pointer, null when the key is absent.
    return VmValue::make_bool(args[0].as_map().find(args[1]) != nullptr);
}
VmBuiltinResult test_map_get(OrlithVM&, std::span<VmValue> args) {
    if (args.size() != 2 || !args[0].is_map()) return err(std::string("map_get: no map"));
    const VmValue* v = args[0].as_map().find(args[1]);
    // A missing key gives null, not an error: map[3] below reads null.
    return v ? *v : VmValue::null();
}

VmBuiltinResult test_to_float(OrlithVM&, std::span<VmValue> args) {
    // An Int becomes the nearest Float. 9007199254740993 = 2^53 + 1 rounds to 2^53 =
    // 9007199254740992.
    if (args.size() == 1 && args[0].is_int()) return VmValue::make_float(static_cast<double>(args[0].as_int()));
    // A Float is returned unchanged.
    if (args.size() == 1 && args[0].is_float()) return args[0];
    return err(std::string("to_float: no number"));
}
VmBuiltinResult test_sqrt(OrlithVM& vm, std::span<VmValue> args) {
    VmBuiltinResult f = test_to_float(vm, args);
    // Converts through test_to_float, so the Ints and Floats it accepts are accepted here.
    // Anything else gives sqrt's own message.
    if (!f) return err(std::string("sqrt: no number"));
    // sqrt of -1.0 is NaN, not an error.
    return VmValue::make_float(std::sqrt(f.value().as_float()));
}

TEST(Superinstructions, IntrinsicBuiltins) {
    // Each built-in is registered with its handler and its intrinsic. Fused calls must give
    // exactly what these handlers give.
    vm::register_builtin(BuiltinId::to_float, test_to_float, vm::Intrinsic::ToFloat);
    vm::register_builtin(BuiltinId::sqrt, test_sqrt, vm::Intrinsic::Sqrt);
    vm::register_builtin(BuiltinId::len, test_len, vm::Intrinsic::Len);
    vm::register_builtin(BuiltinId::push, test_push, vm::Intrinsic::Push);
    vm::register_builtin(BuiltinId::map_has, test_map_has, vm::Intrinsic::MapHas);
    vm::register_builtin(BuiltinId::map_get, test_map_get, vm::Intrinsic::MapGet);
    run_cases({
        {"push, len, has and get", [](Pool& p, Code& c) {
             const auto len = p.text("len");
             c.op(MakeArray, 0).op(StoreLocal, 0).op(Pop);
             // The first push's Unit result is popped.
             c.op(LoadLocal, 0).op(LoadConst, p.text("x")).op(CallBuiltin, p.text("push"), 2).op(Pop);
             // The second push's Unit stays on the stack as the tuple's first value.
             c.op(LoadLocal, 0).op(LoadConst, p.integer(5)).op(CallBuiltin, p.text("push"), 2);
             // len of the array, which now holds "x" and 5: 2.
             c.op(LoadLocal, 0).op(CallBuiltin, len, 1);
             // len of "hé" counts 3 bytes.
             c.op(LoadConst, p.text("h\u00e9")).op(CallBuiltin, len, 1);
             c.op(LoadConst, p.integer(1)).op(LoadConst, p.integer(2)).op(MakeMap, 1).op(StoreLocal, 1).op(Pop);
             c.op(LoadLocal, 1).op(LoadConst, p.integer(1)).op(CallBuiltin, p.text("map_has"), 2);
             c.op(LoadLocal, 1).op(LoadConst, p.integer(2)).op(CallBuiltin, p.text("map_has"), 2);
             c.op(LoadLocal, 1).op(LoadConst, p.integer(1)).op(CallBuiltin, p.text("map_get"), 2);
             // A missing key: null.
             c.op(LoadLocal, 1).op(LoadConst, p.integer(3)).op(CallBuiltin, p.text("map_get"), 2);
             // The array shows both pushes: [x, 5].
             c.op(LoadLocal, 0).op(MakeTuple, 8);
         }, "=> Tuple ((), 2, 3, true, false, 2, null, [x, 5])"},
        {"map_has deciding a jump", [](Pool& p, Code& c) {
             const auto has = p.text("map_has");
             c.op(LoadConst, p.integer(1)).op(LoadConst, p.integer(2)).op(MakeMap, 1).op(StoreLocal, 0).op(Pop);
             // map_has gives true, so the jump is not taken and "has 1" is pushed.
             c.op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(CallBuiltin, has, 2);
             const std::size_t absent = c.jump(JumpIfFalse);
             c.op(LoadConst, p.text("has 1")).land(absent);
             // Key 2 is absent, so the jump skips "has 2". "has 1" stays the top value.
             c.op(LoadLocal, 0).op(LoadConst, p.integer(2)).op(CallBuiltin, has, 2);
             const std::size_t absent2 = c.jump(JumpIfFalse);
             c.op(LoadConst, p.text("has 2")).land(absent2);
         }, "=> String has 1"},
        {"map_has on an array deciding a jump reaches the handler", [](Pool& p, Code& c) {
             // The handler's failure must come before the jump reads any condition.
             c.op(MakeArray, 0).op(LoadConst, p.integer(1)).op(CallBuiltin, p.text("map_has"), 2);
             const std::size_t end = c.jump(JumpIfFalse);
             c.land(end);
         }, "!! map_has: no map"},
        {"len of an Int reaches the handler", [](Pool& p, Code& c) {
             // The handler's message, not the machine's, is the outcome.
             c.op(LoadConst, p.integer(3)).op(CallBuiltin, p.text("len"), 1);
         }, "!! len: no length"},
        {"push onto a map reaches the handler", [](Pool& p, Code& c) {
             c.op(MakeMap, 0).op(LoadConst, p.integer(3)).op(CallBuiltin, p.text("push"), 2);
         }, "!! push: no array"},
        {"map_get on an array, caught", [](Pool& p, Code& c) {
             const std::size_t handler = c.jump(SetupTry);
             // The handler's message is caught and becomes the String result.
             c.op(MakeArray, 0).op(LoadConst, p.integer(3)).op(CallBuiltin, p.text("map_get"), 2).op(PopTry).op(Return).land(handler);
         }, "=> String map_get: no map"},
        {"too few values on the stack", [](Pool& p, Code& c) { c.op(CallBuiltin, p.text("len"), 1); }, "!! Stack underflow"},
        {"to_float combined with an Int below", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(3)).op(StoreLocal, 0).op(Pop);
             // Int 3 - Float 1.0 fails. to_float's Float result meets the Int below it.
             c.op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(CallBuiltin, p.text("to_float"), 1).op(Sub);
         }, "!! Cannot subtract 'Int' and 'Float'"},
        {"to_float of a local, and a local with a constant, as values", [](Pool& p, Code& c) {
             const auto to_float = p.text("to_float");
             c.op(LoadConst, p.integer(3)).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.number(0.5)).op(StoreLocal, 1).op(Pop);
             // 1.5 / to_float(3) = 0.5.
             c.op(LoadConst, p.number(1.5)).op(LoadLocal, 0).op(CallBuiltin, to_float, 1).op(Div);
             // Loads with no call after them stay plain values: (0.5, 2).
             c.op(LoadLocal, 1).op(LoadConst, p.number(2.0)).op(MakeTuple, 2);
             c.op(LoadLocal, 0).op(LoadConst, p.integer(7)).op(MakeTuple, 2);
             // to_float(0.5) * 4.0 = 2.
             c.op(LoadLocal, 1).op(CallBuiltin, to_float, 1).op(LoadConst, p.number(4.0)).op(Mul);
             c.op(MakeTuple, 4);
         }, "=> Tuple (0.5, (0.5, 2), (3, 7), 2)"},
        {"to_float of a local holding a String, and of nothing", [](Pool& p, Code& c) {
             const auto to_float = p.text("to_float");
             c.op(LoadConst, p.text("1")).op(StoreLocal, 0).op(Pop);
             std::size_t handler = c.jump(SetupTry);
             // to_float("1") fails in the handler, caught.
             c.op(LoadConst, p.number(1.0)).op(LoadLocal, 0).op(CallBuiltin, to_float, 1).op(Add).op(PopTry).land(handler);
             handler = c.jump(SetupTry);
             // The same failure without an operator around it, caught.
             c.op(LoadLocal, 0).op(CallBuiltin, to_float, 1).op(PopTry).land(handler);
             // Local 5 is Unit, and to_float of it fails uncaught.
             c.op(LoadLocal, 5).op(CallBuiltin, to_float, 1).op(MakeTuple, 3);
         }, "!! to_float: no number"},
        {"to_float and sqrt of Ints and Floats", [](Pool& p, Code& c) {
             const auto to_float = p.text("to_float");
             const auto sqrt = p.text("sqrt");
             // to_float(-3) = -3.0, shown as -3.
             c.op(LoadConst, p.integer(-3)).op(CallBuiltin, to_float, 1);
             c.op(LoadConst, p.number(2.5)).op(CallBuiltin, to_float, 1);
             // 2^53 + 1 cannot be held exactly as a Float, so the result is 9007199254740992.
             c.op(LoadConst, p.integer(9007199254740993)).op(CallBuiltin, to_float, 1);
             c.op(LoadConst, p.number(2.25)).op(CallBuiltin, sqrt, 1);
             // sqrt(16) converts the Int first: 4.
             c.op(LoadConst, p.integer(16)).op(CallBuiltin, sqrt, 1);
             // sqrt(-1.0) gives NaN.
             c.op(LoadConst, p.number(-1.0)).op(CallBuiltin, sqrt, 1);
             c.op(MakeTuple, 6);
         }, "=> Tuple (-3, 2.5, 9007199254740992, 1.5, 4, NaN)"},
        {"sqrt of a String reaches the handler", [](Pool& p, Code& c) {
             c.op(LoadConst, p.text("4")).op(CallBuiltin, p.text("sqrt"), 1);
         }, "!! sqrt: no number"},
        {"to_float of two values reaches the handler", [](Pool& p, Code& c) {
             // Two arguments: the handler refuses them, and the fused form must not take the call
             // as a one-argument to_float.
             c.op(LoadConst, p.integer(1)).op(LoadConst, p.integer(2)).op(CallBuiltin, p.text("to_float"), 2);
         }, "!! to_float: no number"},
    });
    // Each built-in registered above gets its handler back to none.
    for (BuiltinId id : {BuiltinId::len, BuiltinId::push, BuiltinId::map_has, BuiltinId::map_get, BuiltinId::to_float,
                         BuiltinId::sqrt}) {
        vm::register_builtin(id, nullptr);
    }
}

// `for v in range(...)` as the compiler emits it: the arguments, ForInit,
// the count, next value and step in locals 0 to 2, the variable in local 3;
// each round adds the variable to local 4 (Int 0 at first). Leaves local 4,
// or local 3 with `last`.
void range_loop(Pool& p, Code& c, std::vector<Constant> args, bool last = false) {
    // Local 4 starts as Int 0, so every variable added to it must be an Int.
    c.op(LoadConst, p.integer(0)).op(StoreLocal, 4).op(Pop);
    for (Constant& a : args) c.op(LoadConst, p.add(std::move(a)));
    // The operand tells ForInit how many arguments range got.
    c.op(ForInit, static_cast<std::uint32_t>(args.size()));
    // The three values ForInit leaves are stored from the top down into locals 0, 1 and 2.
    c.op(StoreLocal, 0).op(Pop).op(StoreLocal, 1).op(Pop).op(StoreLocal, 2).op(Pop);
    const std::uint32_t top = c.here();
    // ForNext's operand is the first hidden slot. The result is true while the range has values,
    // and the next value goes into the slot after the three hidden ones.
    c.op(ForNext, 0);
    const std::size_t exit = c.jump(JumpIfFalse);
    // The sum adds the variable each round. range(5) gives 0 + 1 + 2 + 3 + 4 = 10, and range(0,
    // 10, 3) gives 0 + 3 + 6 + 9 = 18.
    c.op(LoadLocal, 4).op(LoadLocal, 3).op(Add).op(StoreLocal, 4).op(Pop);
    c.op(Jump, top).land(exit);
    // With `last`, local 3 holds the final value the variable took.
    c.op(LoadLocal, last ? 3 : 4);
}

// The rounds of a walk whose hidden locals start at slot 0: each appends
// the variable (local `variable`) and "|" to the text in local `joined`,
// which the code leaves on the stack at the end.
void join_rounds(Pool& p, Code& c, std::uint32_t variable, std::uint32_t joined) {
    const std::uint32_t top = c.here();
    // The hidden locals start at slot 0 for every walk built here.
    c.op(ForNext, 0);
    const std::size_t exit = c.jump(JumpIfFalse);
    // Appends the variable, then "|", so each round shows as one separator-ended item.
    c.op(LoadLocal, joined).op(LoadLocal, variable).op(Add).op(LoadConst, p.text("|")).op(Add);
    c.op(StoreLocal, joined).op(Pop);
    c.op(Jump, top).land(exit);
    c.op(LoadLocal, joined);
}

// `for ch in text` as images of the first format hold it: ForInit 0, the
// text and the offset in locals 0 and 1, the character in local 2; each
// round appends it and "|" to local 3.
void text_walk(Pool& p, Code& c, Constant text) {
    // Local 3 starts as the empty text, so the joined result is a text even when no round runs.
    c.op(LoadConst, p.text("")).op(StoreLocal, 3).op(Pop);
    // ForInit 0 on a text leaves the two values stored below.
    c.op(LoadConst, p.add(std::move(text))).op(ForInit, 0);
    // The text and the offset go into locals 0 and 1, and the character into slot 2.
    c.op(StoreLocal, 0).op(Pop).op(StoreLocal, 1).op(Pop);
    join_rounds(p, c, 2, 3);
}

// `for v in x` for any x but a range: `push` leaves x on the stack, ForInit
// kForWalk, the position, end and x in locals 0 to 2, the variable in local
// 3; each round appends it and "|" to local 4. `after_init` may change the
// hidden locals before the first round.
template <typename Push, typename Change = void (*)(Pool&, Code&)>
void walk(Pool& p, Code& c, Push push, Change after_init = [](Pool&, Code&) {}) {
    // The joined text lives in local 4, above the three hidden slots and the variable.
    c.op(LoadConst, p.text("")).op(StoreLocal, 4).op(Pop);
    push(p, c);
    // kForWalk selects the walk over a list or a text, whatever the static type of the value
    // pushed.
    c.op(ForInit, bytecode::kForWalk);
    c.op(StoreLocal, 0).op(Pop).op(StoreLocal, 1).op(Pop).op(StoreLocal, 2).op(Pop);
    // Runs after the three stores and before the first ForNext, so a case can change the hidden
    // position or end.
    after_init(p, c);
    join_rounds(p, c, 3, 4);
}

// Pushes the list of "x", "\xC3\xA9" and "yz".
void three_texts(Pool& p, Code& c) {
    // Three texts, one of them two bytes, so a walk that splits characters would show in the
    // output.
    c.op(LoadConst, p.text("x")).op(LoadConst, p.text("\xC3\xA9")).op(LoadConst, p.text("yz")).op(MakeArray, 3);
}

// `for v in range(count)` whose body is `body`: the count, next value and
// step in locals 0 to 2, the variable in local 3, local 4 = `start` before
// the loop. Leaves local `leave`.
template <typename Body>
void range_with_body(Pool& p, Code& c, std::int64_t count, Constant start, Body body, std::uint32_t leave = 4) {
    // local 4 = start before the loop. Its type decides whether the body's operators succeed.
    c.op(LoadConst, p.add(std::move(start))).op(StoreLocal, 4).op(Pop);
    // ForInit 1 with a single count: range(count).
    c.op(LoadConst, p.integer(count)).op(ForInit, 1);
    c.op(StoreLocal, 0).op(Pop).op(StoreLocal, 1).op(Pop).op(StoreLocal, 2).op(Pop);
    const std::uint32_t top = c.here();
    c.op(ForNext, 0);
    const std::size_t exit = c.jump(JumpIfFalse);
    // The body runs between ForNext's jump and the jump back, so a body that writes a hidden slot
    // changes the next round.
    body(p, c);
    c.op(Jump, top).land(exit);
    c.op(LoadLocal, leave);
}

TEST(Superinstructions, RangeLoopBodiesAndTheirFallBacks) {
    // to_float gets its intrinsic for the bodies that call it.
    vm::register_builtin(BuiltinId::to_float, test_to_float, vm::Intrinsic::ToFloat);
    using C = Constant;
    // local 4 = local 4 op local 3, and local 4 = local 4 op k.
    const auto add_variable = [](Pool&, Code& c) { c.op(LoadLocal, 4).op(LoadLocal, 3).op(Add).op(StoreLocal, 4).op(Pop); };
    const auto with_constant = [](Opcode op, Constant k) {
        // local 4 = local 4 op k, with k as a constant.
        return [op, k](Pool& p, Code& c) { c.op(LoadLocal, 4).op(LoadConst, p.add(k)).op(op).op(StoreLocal, 4).op(Pop); };
    };
    run_cases({
        {"a one-step body on Floats",
         [&](Pool& p, Code& c) { range_with_body(p, c, 4, C::make_float(0.0), with_constant(Add, C::make_float(0.5))); },
         "=> Float 2"},
        {"a one-step body whose Int product wraps",
         [&](Pool& p, Code& c) { range_with_body(p, c, 45, C::make_int(1), with_constant(Mul, C::make_int(3))); },
         "=> Int 2833654757305440083"},
        {"a one-step body on a Float and the Int variable",
         [&](Pool& p, Code& c) { range_with_body(p, c, 3, C::make_float(0.5), add_variable); },
         "!! Cannot add types 'Float' and 'Int'"},
        {"a one-step body on a text",
         [&](Pool& p, Code& c) { range_with_body(p, c, 3, C::make_string("s"), add_variable); },
         "!! Cannot add types 'String' and 'Int'"},
        {"a one-step body failing in its first round",
         [&](Pool& p, Code& c) { range_with_body(p, c, 3, C::make_int(1), with_constant(Mod, C::make_int(0))); },
         "!! Modulo by zero"},
        {"a one-step body that changes the step",
         [&](Pool& p, Code& c) {
             range_with_body(p, c, 5, C::make_int(0), [](Pool&, Code& c) {
                 // The body writes the variable plus itself into slot 2, one of the hidden slots,
                 // each round. Both runs must continue from the slot as written; the variable ends
                 // at 5.
                 c.op(LoadLocal, 3).op(LoadLocal, 3).op(Add).op(StoreLocal, 2).op(Pop);
             }, 3);
         },
         "=> Int 5"},
        {"a one-step body that makes the step a Float",
         [&](Pool& p, Code& c) {
             range_with_body(p, c, 5, C::make_float(0.5), [](Pool&, Code& c) {
                 // Slot 2 becomes local 4 + local 4, Float 1.0, in the first round. The variable
                 // stays at 0.
                 c.op(LoadLocal, 4).op(LoadLocal, 4).op(Add).op(StoreLocal, 2).op(Pop);
             }, 3);
         },
         "=> Int 0"},
        {"a one-step body after a variable that held a text", [&](Pool& p, Code& c) {
             // Local 3 held a text before the loop. The range's variable replaces it, and the sum
             // is 0 + 1 + 2 + 3 = 6.
             c.op(LoadConst, p.text("x")).op(StoreLocal, 3).op(Pop);
             range_with_body(p, c, 4, C::make_int(0), add_variable);
         }, "=> Int 6"},
        {"a one-step body of a function's first loop, as compiled", [](Pool& p, Code& c) {
             // w = 0; for i in range(5): w = w + 2 (the variable's slot is
             // not there before the first round).
             c.op(LoadConst, p.integer(0)).op(StoreLocal, 0).op(Pop);
             // The hidden slots here are 1 to 3, after the sum in local 0, so the variable goes
             // into slot 4.
             c.op(LoadConst, p.integer(5)).op(ForInit, 1);
             c.op(StoreLocal, 1).op(Pop).op(StoreLocal, 2).op(Pop).op(StoreLocal, 3).op(Pop);
             const std::uint32_t top = c.here();
             // ForNext 1 names slot 1 as the first hidden slot.
             c.op(ForNext, 1);
             const std::size_t exit = c.jump(JumpIfFalse);
             // w = w + 2 each round; five rounds give 10.
             c.op(LoadLocal, 0).op(LoadConst, p.integer(2)).op(Add).op(StoreLocal, 0).op(Pop);
             c.op(Jump, top).land(exit);
             // The variable's last value is 4, and with w this gives the tuple (10, 4).
             c.op(LoadLocal, 0).op(LoadLocal, 4).op(MakeTuple, 2);
         }, "=> Tuple (10, 4)"},
        {"s = s + 1.0 / to_float(i + 1)", [&](Pool& p, Code& c) {
             range_with_body(p, c, 2, C::make_float(0.0), [](Pool& p, Code& c) {
                 // Two rounds: 1.0 / 1.0 + 1.0 / 2.0 = 1.5.
                 c.op(LoadLocal, 4).op(LoadConst, p.number(1.0)).op(LoadLocal, 3).op(LoadConst, p.integer(1)).op(Add);
                 c.op(CallBuiltin, p.text("to_float"), 1).op(Div).op(Add).op(StoreLocal, 4).op(Pop);
             });
         }, "=> Float 1.5"},
        {"s = s + 2.0 * to_float(i + 0.5) on an Int variable", [&](Pool& p, Code& c) {
             range_with_body(p, c, 2, C::make_float(0.0), [](Pool& p, Code& c) {
                 // The variable is an Int, and Int + Float 0.5 fails before to_float is called.
                 c.op(LoadLocal, 4).op(LoadConst, p.number(2.0)).op(LoadLocal, 3).op(LoadConst, p.number(0.5)).op(Add);
                 c.op(CallBuiltin, p.text("to_float"), 1).op(Mul).op(Add).op(StoreLocal, 4).op(Pop);
             });
         }, "!! Cannot add types 'Int' and 'Float'"},
        {"1 / to_float(i + 1) with an Int dividend", [&](Pool& p, Code& c) {
             range_with_body(p, c, 2, C::make_float(0.0), [](Pool& p, Code& c) {
                 // Int 1 / to_float(1) fails: Int and Float.
                 c.op(LoadLocal, 4).op(LoadConst, p.integer(1)).op(LoadLocal, 3).op(LoadConst, p.integer(1)).op(Add);
                 c.op(CallBuiltin, p.text("to_float"), 1).op(Div).op(Add).op(StoreLocal, 4).op(Pop);
             });
         }, "!! Cannot divide 'Int' and 'Float'"},
        {"to_float(i % 0)", [&](Pool& p, Code& c) {
             range_with_body(p, c, 2, C::make_float(0.0), [](Pool& p, Code& c) {
                 // i % 0 fails in the first round, before to_float.
                 c.op(LoadLocal, 4).op(LoadConst, p.number(1.0)).op(LoadLocal, 3).op(LoadConst, p.integer(0)).op(Mod);
                 c.op(CallBuiltin, p.text("to_float"), 1).op(Div).op(Add).op(StoreLocal, 4).op(Pop);
             });
         }, "!! Modulo by zero"},
        {"to_float of a text plus one", [&](Pool& p, Code& c) {
             c.op(LoadConst, p.text("t")).op(StoreLocal, 5).op(Pop);
             // "t" + "u" joins to "tu", which to_float refuses.
             c.op(LoadConst, p.number(1.0)).op(LoadLocal, 5).op(LoadConst, p.text("u")).op(Add);
             c.op(CallBuiltin, p.text("to_float"), 1).op(Div);
         }, "!! to_float: no number"},
        {"xs[i] = to_float(i) / 2.0", [&](Pool& p, Code& c) {
             c.op(LoadConst, p.number(0.0)).op(LoadConst, p.number(0.0)).op(LoadConst, p.number(0.0)).op(MakeArray, 3);
             c.op(StoreLocal, 5).op(Pop);
             range_with_body(p, c, 3, C::make_int(0), [](Pool& p, Code& c) {
                 // xs[i] = to_float(i) / 2.0: local 5 is the array and the variable is both key
                 // and argument.
                 c.op(LoadLocal, 5).op(LoadLocal, 3).op(LoadLocal, 3).op(CallBuiltin, p.text("to_float"), 1);
                 // Three rounds write 0, 0.5 and 1. SetIndex leaves nothing, so local 5 is the
                 // result.
                 c.op(LoadConst, p.number(2.0)).op(Div).op(SetIndex);
             }, 5);
         }, "=> Array [0, 0.5, 1]"},
        {"xs[i] = to_float(i) / 2.0 past the end", [&](Pool& p, Code& c) {
             // Only two elements, so the third round's store at index 2 fails.
             c.op(LoadConst, p.number(0.0)).op(LoadConst, p.number(0.0)).op(MakeArray, 2).op(StoreLocal, 5).op(Pop);
             range_with_body(p, c, 3, C::make_int(0), [](Pool& p, Code& c) {
                 c.op(LoadLocal, 5).op(LoadLocal, 3).op(LoadLocal, 3).op(CallBuiltin, p.text("to_float"), 1);
                 c.op(LoadConst, p.number(2.0)).op(Div).op(SetIndex);
             }, 5);
         }, "!! Index 2 out of bounds (len 2)"},
        // Bodies ending in a store whose loop form runs the range round,
        // and each way it falls back.
        {"xs[i] = i on a map", [&](Pool& p, Code& c) {
             c.op(MakeMap, 0).op(StoreLocal, 5).op(Pop);
             range_with_body(p, c, 3, C::make_int(0), [](Pool&, Code& c) {
                 // xs[i] = i * i into a map adds keys 0, 1 and 2 with 0, 1 and 4.
                 c.op(LoadLocal, 5).op(LoadLocal, 3).op(LoadLocal, 3).op(LoadLocal, 3).op(Mul).op(SetIndex);
             }, 5);
         }, "=> Map {0: 0, 1: 1, 2: 4}"},
        {"xs[i] = i on a text", [&](Pool& p, Code& c) {
             c.op(LoadConst, p.text("abc")).op(StoreLocal, 5).op(Pop);
             range_with_body(p, c, 3, C::make_int(0), [](Pool&, Code& c) {
                 // SetIndex into a text fails in the first round.
                 c.op(LoadLocal, 5).op(LoadLocal, 3).op(LoadLocal, 3).op(LoadLocal, 3).op(Mul).op(SetIndex);
             }, 5);
         }, "!! Cannot index-assign into 'String' with 'Int'"},
        {"xs[i] = xs[i] + 1 over texts held in the list", [&](Pool& p, Code& c) {
             c.op(LoadConst, p.text("a")).op(LoadConst, p.text("b")).op(MakeArray, 2).op(StoreLocal, 5).op(Pop);
             range_with_body(p, c, 2, C::make_int(0), [](Pool& p, Code& c) {
                 // Reads element i and adds "!" to it, then stores it back: "a!" and "b!".
                 c.op(LoadLocal, 5).op(LoadLocal, 3).op(LoadLocal, 5).op(LoadLocal, 3).op(Index);
                 c.op(LoadConst, p.text("!")).op(Add).op(SetIndex);
             }, 5);
         }, "=> Array [a!, b!]"},
        {"t = t + (\"<\" + \">\"), grown in place", [&](Pool& p, Code& c) {
             c.op(LoadConst, p.text("")).op(StoreLocal, 5).op(Pop);
             range_with_body(p, c, 3, C::make_int(0), [](Pool& p, Code& c) {
                 // "<" + ">" is joined first, then appended to local 5. Three rounds give
                 // "<><><>".
                 c.op(LoadLocal, 5).op(LoadConst, p.text("<")).op(LoadConst, p.text(">")).op(Add).op(Add);
                 c.op(StoreLocal, 5).op(Pop);
             }, 5);
         }, "=> String <><><>"},
        {"s = s + (1.0 * 2.0) after s held a text", [&](Pool& p, Code& c) {
             range_with_body(p, c, 2, C::make_string("x"), [](Pool& p, Code& c) {
                 // 1.0 * 2.0 = 2.0 added to the text "x" fails: String and Float.
                 c.op(LoadLocal, 4).op(LoadConst, p.number(1.0)).op(LoadConst, p.number(2.0)).op(Mul).op(Add);
                 c.op(StoreLocal, 4).op(Pop);
             });
         }, "!! Cannot add types 'String' and 'Float'"},
        {"s = s - (i * 2.0) on Floats", [&](Pool& p, Code& c) {
             range_with_body(p, c, 3, C::make_float(1.0), [](Pool& p, Code& c) {
                 // s = s - to_float(i) * 2.0.
                 c.op(LoadLocal, 4).op(LoadLocal, 3).op(CallBuiltin, p.text("to_float"), 1).op(LoadConst, p.number(2.0));
                 // Three rounds: 1.0 - 0 - 2 - 4 = -5.
                 c.op(Mul).op(Sub).op(StoreLocal, 4).op(Pop);
             });
         }, "=> Float -5"},
        {"a body ending in an element store over a list", [&](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(0)).op(LoadConst, p.integer(0)).op(MakeArray, 2).op(StoreLocal, 6).op(Pop);
             // Walks over the list [5, 6] with kForWalk. Its hidden slots are 0 to 2 and the
             // variable is in slot 3.
             c.op(LoadConst, p.integer(5)).op(LoadConst, p.integer(6)).op(MakeArray, 2).op(ForInit, bytecode::kForWalk);
             c.op(StoreLocal, 0).op(Pop).op(StoreLocal, 1).op(Pop).op(StoreLocal, 2).op(Pop);
             // Local 5 counts the rounds and starts at 0.
             c.op(LoadConst, p.integer(0)).op(StoreLocal, 5).op(Pop);
             const std::uint32_t top = c.here();
             c.op(ForNext, 0);
             const std::size_t exit = c.jump(JumpIfFalse);
             c.op(LoadLocal, 5).op(LoadConst, p.integer(1)).op(Add).op(StoreLocal, 5).op(Pop);
             // The element at counter - 1 gets the variable: rounds 1 and 2 write 5 and 6 into [0,
             // 0].
             c.op(LoadLocal, 6).op(LoadLocal, 5).op(LoadConst, p.integer(1)).op(Sub).op(LoadLocal, 3).op(SetIndex);
             c.op(Jump, top).land(exit);
             c.op(LoadLocal, 6);
         }, "=> Array [5, 6]"},
        {"to_float(i) * 2 and to_float of a text", [&](Pool& p, Code& c) {
             const auto to_float = p.text("to_float");
             c.op(LoadConst, p.integer(3)).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.text("3")).op(StoreLocal, 1).op(Pop);
             std::size_t handler = c.jump(SetupTry);
             // to_float(3) * Int 2 fails: Float and Int, caught.
             c.op(LoadLocal, 0).op(CallBuiltin, to_float, 1).op(LoadConst, p.integer(2)).op(Mul).op(PopTry).land(handler);
             handler = c.jump(SetupTry);
             // to_float("3") fails in the handler, caught.
             c.op(LoadLocal, 1).op(CallBuiltin, to_float, 1).op(LoadConst, p.number(2.0)).op(Mul).op(PopTry).land(handler);
             // to_float(3) - Int 2 fails uncaught, and that is the outcome.
             c.op(LoadLocal, 0).op(CallBuiltin, to_float, 1).op(LoadConst, p.integer(2)).op(Sub);
             c.op(MakeTuple, 3);
         }, "!! Cannot subtract 'Float' and 'Int'"},
    });
    vm::register_builtin(BuiltinId::to_float, nullptr);
}

TEST(Superinstructions, FloatOperatorsChosenWhenDecoded) {
    // to_float keeps its intrinsic for every row, so only the operator changes between rows.
    vm::register_builtin(BuiltinId::to_float, test_to_float, vm::Intrinsic::ToFloat);
    // Local 0 = 3, local 1 = 2.5; for each operator: 10.0 op to_float(local
    // 0 + k) with k = 1 (held in the entry) and k = 2^32 (from the pool),
    // 10.0 op to_float(local 1 + 0.5), and to_float(local) op 2.0 for both.
    struct Row {
        // The operator placed after each to_float call in the row's code.
        Opcode op;
        // The outcome expected for that operator, success or failure.
        const char* expected;
    };
    // The Add row: 10 + 4 = 14, 10 + (3 + 2^32) = 4294967309, 10 + 3 = 13, 3 + 2 = 5, 2.5 + 2 =
    // 4.5. Mod fails at its first use.
    const Row rows[] = {
        {Add, "=> Tuple (14, 4294967309, 13, 5, 4.5)"},
        {Sub, "=> Tuple (6, -4294967289, 7, 1, 0.5)"},
        {Mul, "=> Tuple (40, 42949672990, 30, 6, 5)"},
        {Div, "=> Tuple (2.5, 0.000000002328306434912393, 3.3333333333333335, 1.5, 1.25)"},
        {Mod, "!! Cannot apply modulo to 'Float' and 'Float'"},
    };
    // One run_cases per row, so each operator gets its own fresh pool and code.
    for (const Row& row : rows) {
        const Opcode op = row.op;
        run_cases({
            {bytecode::opcode_name(op).data(), [op](Pool& p, Code& c) {
                 const auto to_float = p.text("to_float");
                 c.op(LoadConst, p.integer(3)).op(StoreLocal, 0).op(Pop);
                 c.op(LoadConst, p.number(2.5)).op(StoreLocal, 1).op(Pop);
                 // 3 + 1 = 4 comes from a constant small enough to be held in the entry.
                 c.op(LoadConst, p.number(10.0)).op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Add);
                 c.op(CallBuiltin, to_float, 1).op(op);
                 // 3 + 2^32 needs a constant from the pool.
                 c.op(LoadConst, p.number(10.0)).op(LoadLocal, 0).op(LoadConst, p.integer(1LL << 32)).op(Add);
                 c.op(CallBuiltin, to_float, 1).op(op);
                 // 2.5 + 0.5 = 3.0: a Float local and a Float constant.
                 c.op(LoadConst, p.number(10.0)).op(LoadLocal, 1).op(LoadConst, p.number(0.5)).op(Add);
                 c.op(CallBuiltin, to_float, 1).op(op);
                 // to_float(3) op 2.0, with the call first and the constant second.
                 c.op(LoadLocal, 0).op(CallBuiltin, to_float, 1).op(LoadConst, p.number(2.0)).op(op);
                 c.op(LoadLocal, 1).op(CallBuiltin, to_float, 1).op(LoadConst, p.number(2.0)).op(op);
                 c.op(MakeTuple, 5);
             }, row.expected},
        });
    }
    run_cases({
        {"to_float(i) op a wide Int constant", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(3)).op(StoreLocal, 0).op(Pop);
             // Float 3.0 / the wide Int 2^40 fails, Float before Int.
             c.op(LoadLocal, 0).op(CallBuiltin, p.text("to_float"), 1).op(LoadConst, p.integer(1LL << 40)).op(Div);
         }, "!! Cannot divide 'Float' and 'Int'"},
        {"an Int combined with a Float from to_float", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(3)).op(StoreLocal, 0).op(Pop);
             // 10 is pushed below; then 3 * 1 = 3 goes through to_float.
             c.op(LoadConst, p.integer(10)).op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Mul);
             // Int 10 - Float 3.0 fails.
             c.op(CallBuiltin, p.text("to_float"), 1).op(Sub);
         }, "!! Cannot subtract 'Int' and 'Float'"},
    });
    vm::register_builtin(BuiltinId::to_float, nullptr);
}

// to_float's handler: 100.0 whatever the argument, so a run tells whether
// the handler or the machine's own to_float gave the value.
VmBuiltinResult hundred(OrlithVM&, std::span<VmValue>) { return VmValue::make_float(100.0); }

TEST(Superinstructions, FusedBuiltinsFollowTheRegistrations) {
    // 1.0 / to_float(local 0 + 1), to_float(local 0) / 2.0, to_float(local 0)
    // and sqrt(local 0), each as a fused step.
    const auto build = [](Pool& p, Code& c) {
        // The same code runs under both registrations below.
        const auto to_float = p.text("to_float");
        c.op(LoadConst, p.integer(3)).op(StoreLocal, 0).op(Pop);
        // 1.0 / to_float(3 + 1).
        c.op(LoadConst, p.number(1.0)).op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Add);
        c.op(CallBuiltin, to_float, 1).op(Div);
        // to_float(3) / 2.0.
        c.op(LoadLocal, 0).op(CallBuiltin, to_float, 1).op(LoadConst, p.number(2.0)).op(Div);
        c.op(LoadLocal, 0).op(CallBuiltin, to_float, 1);
        // sqrt with an Int argument.
        c.op(LoadLocal, 0).op(CallBuiltin, p.text("sqrt"), 1);
        c.op(MakeTuple, 4);
    };
    // Registered without an intrinsic, the fused steps must call the handler: 1.0 / 100 = 0.01,
    // 100 / 2.0 = 50, 100 and 100.
    vm::register_builtin(BuiltinId::to_float, hundred);
    vm::register_builtin(BuiltinId::sqrt, hundred);
    run_cases({{"handlers without an intrinsic", build, "=> Tuple (0.01, 50, 100, 100)"}});
    // With their intrinsics, the machine's values are 1.0 / 4.0 = 0.25, 3.0 / 2.0 = 1.5, 3 and
    // sqrt(3).
    vm::register_builtin(BuiltinId::to_float, test_to_float, vm::Intrinsic::ToFloat);
    vm::register_builtin(BuiltinId::sqrt, test_sqrt, vm::Intrinsic::Sqrt);
    run_cases({{"the same with their intrinsics", build, "=> Tuple (0.25, 1.5, 3, 1.7320508075688772)"}});

    // Code decoded while to_float had its intrinsic is fused again once the
    // built-in is registered without it: the call runs as a plain
    // instruction.
    Pool pool;
    Code code;
    build(pool, code);
    // Builds the program once and prepares it directly, to look at the decoded steps.
    const BytecodeProgram program = pool.program(code);
    vm::detail::PreparedProgram prepared(program);
    // The index into prepared.script.code, counted as the comment gives.
    const std::size_t to_float_step = 10;  // LoadLocal 0 after LoadConst; StoreLocal; Pop; LoadConst
    // While to_float has its intrinsic, the step is the fused
    // local-constant-arith-to_float-divide.
    EXPECT_EQ(prepared.script.code[to_float_step].op, vm::detail::kOpLocalConstArithToFloatDiv);
    // With the registration unchanged, ensure_builtins_current keeps the fused step.
    prepared.ensure_builtins_current(program);
    EXPECT_EQ(prepared.script.code[to_float_step].op, vm::detail::kOpLocalConstArithToFloatDiv);
    // Registering to_float with a handler and no intrinsic changes what its fused steps may
    // assume.
    vm::register_builtin(BuiltinId::to_float, hundred);
    // Preparing again now replaces the to_float part of the fused step.
    prepared.ensure_builtins_current(program);
    const std::size_t call = to_float_step + 7;  // after LoadLocal; LoadConst; Add
    // The step is only the local-constant arithmetic, and the call after it runs as a plain
    // CallBuiltin.
    EXPECT_EQ(prepared.script.code[to_float_step].op, vm::detail::kOpLocalConstArith);
    EXPECT_EQ(prepared.script.code[call].op, static_cast<std::uint16_t>(CallBuiltin));
    // Both built-ins go back to no handler.
    vm::register_builtin(BuiltinId::to_float, nullptr);
    vm::register_builtin(BuiltinId::sqrt, nullptr);
}

// Defines the global `name` as a function of `arity` parameters running `body`.
std::uint16_t define_function(Pool& p, Code& c, const std::string& name, std::uint32_t arity, const Code& body) {
    // The global's name and the function's name are the same text.
    const std::uint16_t global = p.text(name);
    // DefineGlobal binds the function. The returned index lets the caller load it with LoadGlobal.
    c.op(LoadConst, p.function(name, arity, body)).op(DefineGlobal, global);
    return global;
}

TEST(Superinstructions, CallsWithLocalArguments) {
    // Registered here for the callee that divides by to_float below.
    vm::register_builtin(BuiltinId::to_float, test_to_float, vm::Intrinsic::ToFloat);
    // digits(a, b) = a * 10 + b; digits3(a, b, c) = (a * 10 + b) * 10 + c.
    const auto digits = [](Pool& p, Code& c) {
        Code body;
        // digits(a, b) = a * 10 + b.
        body.op(LoadLocal, 0).op(LoadConst, p.integer(10)).op(Mul).op(LoadLocal, 1).op(Add).op(Return);
        return define_function(p, c, "digits", 2, body);
    };
    const auto digits3 = [](Pool& p, Code& c) {
        Code body;
        body.op(LoadLocal, 0).op(LoadConst, p.integer(10)).op(Mul).op(LoadLocal, 1).op(Add);
        // digits3(a, b, c) = (a * 10 + b) * 10 + c.
        body.op(LoadConst, p.integer(10)).op(Mul).op(LoadLocal, 2).op(Add).op(Return);
        return define_function(p, c, "digits3", 3, body);
    };
    const auto locals_1_2_9 = [](Pool& p, Code& c) {
        // Locals 0, 1 and 2 hold 1, 2 and 9.
        c.op(LoadConst, p.integer(1)).op(StoreLocal, 0).op(Pop);
        c.op(LoadConst, p.integer(2)).op(StoreLocal, 1).op(Pop);
        c.op(LoadConst, p.integer(9)).op(StoreLocal, 2).op(Pop);
    };
    run_cases({
        {"f(i, j), sum + f(i, j), and three arguments", [&](Pool& p, Code& c) {
             const auto f = digits(p, c);
             const auto g = digits3(p, c);
             locals_1_2_9(p, c);
             // digits(1, 2) = 12.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, f).op(Call, 2);
             // 9 + digits(1, 2) = 21: the call's result meets the local pushed before its
             // arguments.
             c.op(LoadLocal, 2).op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, f).op(Call, 2).op(Add);
             // Constant 7 then locals 1 and 2: digits3(7, 1, 2) = 712.
             c.op(LoadConst, p.integer(7)).op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, g).op(Call, 3);
             // Local 9 then locals 1 and 2: digits3(9, 1, 2) = 912.
             c.op(LoadLocal, 2).op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, g).op(Call, 3);
             c.op(MakeTuple, 4);
         }, "=> Tuple (12, 21, 712, 912)"},
        {"texts passed from locals stay in the caller's", [](Pool& p, Code& c) {
             const auto pair = define_pair(p, c);
             c.op(LoadConst, p.text("x")).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.text("y")).op(StoreLocal, 1).op(Pop);
             // pair("x", "y") from the two locals.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, pair).op(Call, 2);
             // "y" is pushed below the call, then pair("x", "y") again.
             c.op(LoadLocal, 1).op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, pair).op(Call, 2);
             // The last two loads show the locals still hold "x" and "y" after being passed twice.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(MakeTuple, 5);
         }, "=> Tuple ((x, y), y, (x, y), x, y)"},
        {"locals never stored as arguments", [](Pool& p, Code& c) {
             const auto pair = define_pair(p, c);
             // Locals 7 and 8 were never stored, and both pass Unit.
             c.op(LoadLocal, 7).op(LoadLocal, 8).op(LoadGlobal, pair).op(Call, 2);
         }, "=> Tuple ((), ())"},
        {"another arity, no function, nothing defined", [&](Pool& p, Code& c) {
             Code one;
             one.op(LoadLocal, 0).op(Return);
             const auto name = define_function(p, c, "one", 1, one);
             const auto three = p.text("three");
             c.op(LoadConst, p.integer(3)).op(DefineGlobal, three);
             locals_1_2_9(p, c);
             std::size_t handler = c.jump(SetupTry);
             // one takes 1 argument but gets 2, caught.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, name).op(Call, 2).op(PopTry).land(handler);
             handler = c.jump(SetupTry);
             // three is an Int, caught. The extra local 9 pushed first stays below the call.
             c.op(LoadLocal, 2).op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, three).op(Call, 2).op(PopTry).land(handler);
             handler = c.jump(SetupTry);
             // "nope" is undefined, caught.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, p.text("nope")).op(Call, 2).op(PopTry).land(handler);
             c.op(MakeTuple, 3);
         }, "=> Tuple (Function 'one' expects 1 arguments, but 2 were provided, Cannot call non-function of type "
            "'Int', Undefined global variable 'nope')"},
        {"too few values for a third argument", [&](Pool& p, Code& c) {
             const auto g = digits3(p, c);
             locals_1_2_9(p, c);
             // digits3 needs three arguments and only two are on the stack.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, g).op(Call, 3);
         }, "!! Stack underflow"},
        {"a failure inside the callee, caught", [](Pool& p, Code& c) {
             Code divide;
             divide.op(LoadLocal, 0).op(LoadLocal, 1).op(Div).op(Return);
             const auto name = define_function(p, c, "divide", 2, divide);
             c.op(LoadConst, p.integer(1)).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.integer(0)).op(StoreLocal, 1).op(Pop);
             const std::size_t handler = c.jump(SetupTry);
             // 1 / 0 fails inside divide, and the message is caught as the String result.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, name).op(Call, 2).op(PopTry).op(Return).land(handler);
         }, "=> String Division by zero"},
        {"endless recursion with local arguments", [](Pool& p, Code& c) {
             Code down;
             const auto name = p.text("down");
             // down passes its own two locals on to itself without end.
             down.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, name).op(Call, 2).op(Return);
             c.op(LoadConst, p.function("down", 2, down)).op(DefineGlobal, name);
             // The main code's locals 0 and 1 were never stored, so the first call passes two
             // Units.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, name).op(Call, 2);
         }, "!! Call stack overflow (max depth 1024 frames)"},
        {"return 1.0 / to_float(a + b + 1)", [](Pool& p, Code& c) {
             Code eval;
             // 1.0 / to_float(a + b + 1), returned from the callee.
             eval.op(LoadConst, p.number(1.0)).op(LoadLocal, 0).op(LoadLocal, 1).op(Add).op(LoadConst, p.integer(1));
             eval.op(Add).op(CallBuiltin, p.text("to_float"), 1).op(Div).op(Return);
             const auto name = define_function(p, c, "eval", 2, eval);
             c.op(LoadConst, p.integer(1)).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.integer(2)).op(StoreLocal, 1).op(Pop);
             // a = 1 and b = 2 give 1.0 / 4.0 = 0.25.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, name).op(Call, 2);
         }, "=> Float 0.25"},
        {"return 1 / to_float(a + b + 1), Int by Float", [](Pool& p, Code& c) {
             Code eval;
             eval.op(LoadConst, p.integer(1)).op(LoadLocal, 0).op(LoadLocal, 1).op(Add).op(LoadConst, p.integer(1));
             // Int 1 / Float 4.0 fails inside the callee.
             eval.op(Add).op(CallBuiltin, p.text("to_float"), 1).op(Div).op(Return);
             const auto name = define_function(p, c, "eval", 2, eval);
             c.op(LoadConst, p.integer(1)).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.integer(2)).op(StoreLocal, 1).op(Pop);
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, name).op(Call, 2);
         }, "!! Cannot divide 'Int' and 'Float'"},
        {"return 1.0 % to_float(a + b + 1)", [](Pool& p, Code& c) {
             Code eval;
             eval.op(LoadConst, p.number(1.0)).op(LoadLocal, 0).op(LoadLocal, 1).op(Add).op(LoadConst, p.integer(1));
             // Float % Float is refused inside the callee as well.
             eval.op(Add).op(CallBuiltin, p.text("to_float"), 1).op(Mod).op(Return);
             const auto name = define_function(p, c, "eval", 2, eval);
             c.op(LoadConst, p.integer(1)).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.integer(2)).op(StoreLocal, 1).op(Pop);
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, name).op(Call, 2);
         }, "!! Cannot apply modulo to 'Float' and 'Float'"},
    });
    vm::register_builtin(BuiltinId::to_float, nullptr);
}

// A computed value combined with a local and stored into a local (x = x2 -
// y2 + cx), and a computed value tested against a number constant (if x2 +
// y2 > 4.0), on their fast paths and on every way they fall back.
TEST(Superinstructions, ComputedValuesStoredAndTested) {
    using C = Constant;
    // local 3 = (local 0 + local 1) op local 2; the tuple of local 3 and the old target.
    const auto store = [](Opcode op, C a, C b, C c, C target) {
        return [=](Pool& p, Code& code) {
            // Locals 0, 1 and 2 are the three operands; the target is local 3.
            code.op(LoadConst, p.add(a)).op(StoreLocal, 0).op(Pop);
            code.op(LoadConst, p.add(b)).op(StoreLocal, 1).op(Pop);
            code.op(LoadConst, p.add(c)).op(StoreLocal, 2).op(Pop);
            // The target's first value is stored into locals 3 and 4, so local 4 still shows it
            // after local 3 is overwritten.
            code.op(LoadConst, p.add(target)).op(StoreLocal, 3).op(StoreLocal, 4).op(Pop);
            // local 3 = (local 0 + local 1) op local 2. For example Mul with 2, 3 and 4 gives (2 +
            // 3) * 4 = 20.
            code.op(LoadLocal, 0).op(LoadLocal, 1).op(Add).op(LoadLocal, 2).op(op).op(StoreLocal, 3).op(Pop);
            code.op(LoadLocal, 3).op(LoadLocal, 4).op(MakeTuple, 2);
        };
    };
    // "yes" when local 0 + local 1 cmp k, else "no".
    const auto test = [](Opcode cmp, C a, C b, C k) {
        return [=](Pool& p, Code& code) {
            code.op(LoadConst, p.add(a)).op(StoreLocal, 0).op(Pop);
            code.op(LoadConst, p.add(b)).op(StoreLocal, 1).op(Pop);
            // The sum of two locals is compared with a constant.
            code.op(LoadLocal, 0).op(LoadLocal, 1).op(Add).op(LoadConst, p.add(k)).op(cmp);
            const std::size_t no = code.jump(JumpIfFalse);
            code.op(LoadConst, p.text("yes")).op(Return).land(no);
            // The false branch falls through to "no". The true branch returned earlier.
            code.op(LoadConst, p.text("no"));
        };
    };
    // local 2 = local 0 op local 1; then local 0 op local 1 pushed; the two
    // and local 2's old value.
    const auto both = [](Opcode op, C a, C b, C target) {
        return [=](Pool& p, Code& code) {
            code.op(LoadConst, p.add(a)).op(StoreLocal, 0).op(Pop);
            code.op(LoadConst, p.add(b)).op(StoreLocal, 1).op(Pop);
            // The target's first value goes into locals 2 and 3, keeping a copy in 3.
            code.op(LoadConst, p.add(target)).op(StoreLocal, 2).op(StoreLocal, 3).op(Pop);
            // local 2 = local 0 op local 1: 7 / 3 = 2 and 7 % 3 = 1 on Ints, 1.0 / 4.0 = 0.25 on
            // Floats.
            code.op(LoadLocal, 0).op(LoadLocal, 1).op(op).op(StoreLocal, 2).op(Pop);
            // The same operation pushed instead of stored must give the same value. The old target
            // comes last.
            code.op(LoadLocal, 2).op(LoadLocal, 0).op(LoadLocal, 1).op(op).op(LoadLocal, 3).op(MakeTuple, 3);
        };
    };
    // local 0 = local 0 first local 1 then local 2 (x = x * y - c): the
    // target is an operand, read before it is written.
    const auto into_operand = [](Opcode first, Opcode then, C a, C b, C c) {
        return [=](Pool& p, Code& code) {
            code.op(LoadConst, p.add(a)).op(StoreLocal, 0).op(Pop);
            code.op(LoadConst, p.add(b)).op(StoreLocal, 1).op(Pop);
            code.op(LoadConst, p.add(c)).op(StoreLocal, 2).op(Pop);
            // local 0 is read for the first operator before the store writes it: 7 * 3 - 1 = 20,
            // and 1.0 / 4.0 + 2.0 = 2.25.
            code.op(LoadLocal, 0).op(LoadLocal, 1).op(first).op(LoadLocal, 2).op(then).op(StoreLocal, 0).op(Pop);
            // Reads back the local that served as both operand and target.
            code.op(LoadLocal, 0);
        };
    };
    // Float constants shared by the cases below.
    const C one = C::make_float(1.0), two = C::make_float(2.0), four = C::make_float(4.0);
    // Int constants. zero also serves as a plain first value for targets.
    const C seven = C::make_int(7), three = C::make_int(3), zero = C::make_int(0);
    run_cases({
        {"into its first operand", into_operand(Mul, Sub, seven, three, C::make_int(1)), "=> Int 20"},
        {"into its first operand, Floats", into_operand(Div, Add, one, four, two), "=> Float 2.25"},
        {"the first operator refused", into_operand(Sub, Add, seven, four, four),
         "!! Cannot subtract 'Int' and 'Float'"},
        {"the first operator divides by zero", into_operand(Mod, Add, seven, zero, three), "!! Modulo by zero"},
        {"texts joined, then a number", into_operand(Add, Add, C::make_string("a"), C::make_string("b"), one),
         "!! Cannot add types 'String' and 'Float'"},
        {"Int plus", both(Add, seven, three, zero), "=> Tuple (10, 10, 0)"},
        {"Int minus", both(Sub, seven, three, zero), "=> Tuple (4, 4, 0)"},
        {"Int times", both(Mul, seven, three, zero), "=> Tuple (21, 21, 0)"},
        {"Int divided", both(Div, seven, three, zero), "=> Tuple (2, 2, 0)"},
        {"Int modulo", both(Mod, seven, three, zero), "=> Tuple (1, 1, 0)"},
        {"Float plus", both(Add, one, four, zero), "=> Tuple (5, 5, 0)"},
        {"Float minus", both(Sub, one, four, zero), "=> Tuple (-3, -3, 0)"},
        {"Float times", both(Mul, two, four, zero), "=> Tuple (8, 8, 0)"},
        {"Float divided", both(Div, one, four, zero), "=> Tuple (0.25, 0.25, 0)"},
        {"Int divided by zero", both(Div, seven, zero, zero), "!! Division by zero"},
        {"a text stored over", both(Mul, two, four, C::make_string("t")), "=> Tuple (8, 8, t)"},
        {"Int by Float", both(Sub, seven, four, zero), "!! Cannot subtract 'Int' and 'Float'"},
        {"Float minus", store(Sub, one, two, four, C::make_float(0.0)), "=> Tuple (-1, 0)"},
        {"Int times", store(Mul, C::make_int(2), C::make_int(3), C::make_int(4), C::make_int(0)),
         "=> Tuple (20, 0)"},
        {"into a local holding a text", store(Add, one, two, four, C::make_string("t")), "=> Tuple (7, t)"},
        {"Int and Float", store(Add, C::make_int(1), C::make_int(2), four, C::make_int(0)),
         "!! Cannot add types 'Int' and 'Float'"},
        {"Int zero divisor", store(Div, C::make_int(1), C::make_int(2), C::make_int(0), C::make_int(0)),
         "!! Division by zero"},
        {"Float modulo", store(Mod, one, two, four, C::make_int(0)),
         "!! Cannot apply modulo to 'Float' and 'Float'"},
        {"texts", store(Add, C::make_string("a"), C::make_string("b"), C::make_string("c"), C::make_int(0)),
         "=> Tuple (abc, 0)"},
        {"Float above", test(Greater, one, four, four), "=> String yes"},
        {"Float not above", test(Greater, one, two, four), "=> String no"},
        {"NaN", test(Greater, C::make_float(kNaN), two, four), "=> String no"},
        {"NaN not equal", test(NotEq, C::make_float(kNaN), two, four), "=> String yes"},
        {"Int held in the code", test(Less, C::make_int(1), C::make_int(2), C::make_int(4)), "=> String yes"},
        {"wide Int", test(GreaterEq, C::make_int(1), C::make_int(1LL << 40), C::make_int(1LL << 40)),
         "=> String yes"},
        {"Int against Float", test(Less, C::make_int(1), C::make_int(2), four), "=> String no"},
        {"texts", test(Eq, C::make_string("a"), C::make_string("b"), C::make_string("ab")), "=> String yes"},
        {"Int and Float summed", test(Less, C::make_int(1), two, four), "!! Cannot add types 'Int' and 'Float'"},
        {"wide Int sum wraps", test(Less, C::make_int(INT64_MAX), C::make_int(1), zero), "=> String yes"},
    });
}

// A call gives the frame every slot its code names at once: the slots not
// yet stored into read Unit, whatever the frame that used them before left
// there, by every way of calling; past the slots given at once, a store still
// makes the slot.
TEST(Superinstructions, FramesTakeTheirSlotsAtTheCall) {
    // leave(a): stores an Int into slot 1 and a text into slot 2, returns a.
    const auto leave = [](Pool& p, Code& c) {
        Code body;
        // Slot 1 of leave's frame gets an Int.
        body.op(LoadConst, p.integer(7)).op(StoreLocal, 1).op(Pop);
        // Slot 2 gets a text. A later frame in the same place must not see either value.
        body.op(LoadConst, p.text("left")).op(StoreLocal, 2).op(Pop);
        body.op(LoadLocal, 0).op(Return);
        return define_function(p, c, "leave", 1, body);
    };
    // read(a, b): slots 2 and 3 read before anything is stored into them.
    const auto read = [](Pool& p, Code& c) {
        Code body;
        // Slots 2 and 3 are read before any store, and Return leaves before the store below.
        body.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadLocal, 2).op(LoadLocal, 3).op(MakeTuple, 4).op(Return);
        // Never run, but StoreLocal 3 names slot 3, so the frame is given four slots at the call.
        body.op(LoadConst, p.integer(0)).op(StoreLocal, 3).op(Pop);
        return define_function(p, c, "read", 2, body);
    };
    run_cases({
        {"slots left by the last frame read Unit", [&](Pool& p, Code& c) {
             const auto l = leave(p, c);
             const auto r = read(p, c);
             // The caller's own locals 0 and 1.
             c.op(LoadConst, p.integer(1)).op(StoreLocal, 0).op(Pop);
             c.op(LoadConst, p.integer(2)).op(StoreLocal, 1).op(Pop);
             // Fused, a call of two local arguments, then of two values on
             // the stack (the limited run makes them by the plain Call).
             c.op(LoadLocal, 0).op(LoadGlobal, l).op(Call, 1).op(Pop);
             // read(1, 2) runs where leave's frame was. Slots 2 and 3 read Unit, not leave's 7 and
             // "left".
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(LoadGlobal, r).op(Call, 2);
             c.op(LoadLocal, 0).op(LoadGlobal, l).op(Call, 1).op(Pop);
             // Constants 3 and 4 are passed through the stack, the way the plain Call takes them,
             // and the slots read Unit here too.
             c.op(LoadConst, p.integer(3)).op(LoadConst, p.integer(4)).op(LoadGlobal, r).op(Call, 2);
             c.op(MakeTuple, 2);
         }, "=> Tuple ((1, 2, (), ()), (3, 4, (), ()))"},
        {"a frame left by a failure", [&](Pool& p, Code& c) {
             Code fail;
             // fail fills slots 1 and 2 before it throws.
             fail.op(LoadConst, p.text("kept")).op(StoreLocal, 1).op(Pop);
             fail.op(LoadConst, p.integer(5)).op(StoreLocal, 2).op(Pop);
             // Throws its argument. The caught value is this text, "thrown".
             fail.op(LoadLocal, 0).op(Throw);
             const auto f = define_function(p, c, "fail", 1, fail);
             const auto r = read(p, c);
             const std::size_t handler = c.jump(SetupTry);
             // The thrown text stays on the stack as the first tuple value.
             c.op(LoadConst, p.text("thrown")).op(LoadGlobal, f).op(Call, 1).op(PopTry).land(handler);
             // read runs in the frame space fail left by throwing, and its slots 2 and 3 read
             // Unit.
             c.op(LoadConst, p.integer(1)).op(LoadConst, p.integer(2)).op(LoadGlobal, r).op(Call, 2);
             c.op(MakeTuple, 2);
         }, "=> Tuple (thrown, (1, 2, (), ()))"},
        {"recursion keeps each frame's slots", [](Pool& p, Code& c) {
             // down(n): let a = n * 10; if n > 0: down(n - 1) (dropped); return a + slot 2 (never stored).
             Code body;
             const auto name = p.text("down");
             // Slot 1 = n * 10, stored before the recursive call.
             body.op(LoadLocal, 0).op(LoadConst, p.integer(10)).op(Mul).op(StoreLocal, 1).op(Pop);
             body.op(LoadLocal, 0).op(LoadConst, p.integer(0)).op(Greater);
             const std::size_t skip = body.jump(JumpIfFalse);
             // The call's result is dropped. Each deeper frame uses the stack above this one,
             // which must not disturb this frame's slot 1.
             body.op(LoadLocal, 0).op(LoadConst, p.integer(1)).op(Sub).op(LoadGlobal, name).op(Call, 1).op(Pop);
             body.land(skip);
             // 40 * 10 = 400 survives the recursion. Slot 2 was never stored and reads Unit.
             body.op(LoadLocal, 1).op(LoadLocal, 2).op(MakeTuple, 2).op(Return);
             // Never run, but it names slot 2, so the frame reads it as one of its own slots.
             body.op(LoadConst, p.integer(0)).op(StoreLocal, 2).op(Pop);
             // 41 frames, from 40 down to 0, stay far below the frame limit.
             c.op(LoadConst, p.function("down", 1, body)).op(DefineGlobal, name);
             c.op(LoadConst, p.integer(40)).op(LoadGlobal, name).op(Call, 1);
         }, "=> Tuple (400, ())"},
        {"slots past those given at the call", [](Pool& p, Code& c) {
             // 500 past the slots a frame can be given at the call.
             constexpr std::uint32_t kFar = vm::detail::PreparedFunction::kMaxFrameSlots + 500;
             Code body;
             // Slot kFar - 1 reads Unit. The argument is stored into slot kFar, which the store
             // itself must make.
             body.op(LoadLocal, kFar - 1).op(LoadLocal, 0).op(StoreLocal, kFar).op(Pop);
             // Reads back the slot just stored: ((), argument).
             body.op(LoadLocal, kFar).op(MakeTuple, 2).op(Return);
             const auto name = define_function(p, c, "far", 1, body);
             c.op(LoadConst, p.integer(3)).op(LoadGlobal, name).op(Call, 1);
             // The second call shows slot kFar - 1 still reads Unit.
             c.op(LoadConst, p.integer(4)).op(LoadGlobal, name).op(Call, 1);
             c.op(MakeTuple, 2);
         }, "=> Tuple (((), 3), ((), 4))"},
        {"a global given another function between calls", [](Pool& p, Code& c) {
             Code one;
             one.op(LoadConst, p.integer(1)).op(Return);
             Code two;
             two.op(LoadConst, p.integer(2)).op(Return);
             // f starts as the function returning 1.
             const auto name = define_function(p, c, "f", 0, one);
             c.op(LoadGlobal, name).op(Call, 0);
             // StoreGlobal gives f another function, so the second call returns 2.
             c.op(LoadConst, p.function("g", 0, two)).op(StoreGlobal, name).op(Pop);
             c.op(LoadGlobal, name).op(Call, 0);
             // f now holds an Int, and the third call fails and is caught.
             c.op(LoadConst, p.integer(3)).op(StoreGlobal, name).op(Pop);
             const std::size_t handler = c.jump(SetupTry);
             c.op(LoadGlobal, name).op(Call, 0).op(PopTry).land(handler);
             c.op(MakeTuple, 3);
         }, "=> Tuple (1, 2, Cannot call non-function of type 'Int')"},
    });
}

// The slots a frame is given at the call: those the code names read in
// order from its start.
TEST(Superinstructions, FrameSlotsNamedByTheCode) {
    using vm::detail::frame_slots;
    // Default-constructed pool facts, passed to decode_code for code that holds no constants that
    // matter here.
    const vm::detail::PoolFacts none;
    struct Row {
        // Labels the row in a failure.
        const char* name;
        // Code built for the row alone; its bytes are decoded below.
        Code code;
        // The parameter count. Parameters always get their slots.
        std::uint32_t arity;
        // The slot count frame_slots must return for the row.
        std::uint32_t expected;
    };
    std::vector<Row> rows;
    // With no code the frame has just its two parameters.
    rows.push_back({"no code", Code{}, 2, 2});
    // StoreLocal 6 names slot 6, so seven slots; the LoadLocal 4 needs fewer.
    rows.push_back({"loads and stores", Code{}.op(LoadLocal, 4).op(StoreLocal, 6).op(Pop), 1, 7});
    // ForNext 5 takes slots 5 to 8, its three hidden slots and the variable, so nine slots.
    rows.push_back({"a range's four slots", Code{}.op(ForNext, 5), 0, 9});
    // Three parameters outrank the single slot that LoadLocal 0 names.
    rows.push_back({"parameters beyond the named slots", Code{}.op(LoadLocal, 0), 3, 3});
    // Slot 60000 is capped at the limit 100 passed to frame_slots.
    rows.push_back({"at most the limit", Code{}.op(StoreLocal, 60000), 0, 100});
    // With 120 parameters the count is 120, even above the limit.
    rows.push_back({"but every parameter", Code{}.op(StoreLocal, 60000), 120, 120});
    // LoadConst 0x1011 holds the bytes of a StoreLocal 0x11.. inside it,
    // which only a jump into the instruction would run.
    rows.push_back({"not inside another instruction", Code{}.op(LoadConst, 0x1011).op(LoadLocal, 1), 0, 2});
    // LoadLocal 2 gives three slots, and the bytes left over after it are not counted.
    rows.push_back({"not past a cut-off operand", Code{}.op(LoadLocal, 2).raw({0x10, 0x00}), 0, 3});
    for (const Row& row : rows) {
        // Decoding turns the bytes into instructions. frame_slots reads those instructions, not
        // the raw bytes, so operands are never taken as opcodes.
        const std::vector<vm::detail::Insn> insns = vm::detail::decode_code(row.code.bytes, none);
        // The third argument, 100, is the limit the rows above refer to.
        EXPECT_EQ(frame_slots(insns, row.arity, 100), row.expected) << row.name;
    }
}

TEST(Superinstructions, WalksOverListsAndTextsWhateverTheStaticType) {
    run_cases({
        {"a text, multi-byte characters whole", [](Pool& p, Code& c) {
             // Four characters of one, two, one and four bytes. Each round takes one whole
             // character.
             walk(p, c, [](Pool& q, Code& d) { d.op(LoadConst, q.text("h\xC3\xA9!\xF0\x9D\x84\x9E")); });
         }, "=> String h|\xC3\xA9|!|\xF0\x9D\x84\x9E|"},
        {"a list", [](Pool& p, Code& c) { walk(p, c, three_texts); }, "=> String x|\xC3\xA9|yz|"},
        {"an empty list", [](Pool& p, Code& c) { walk(p, c, [](Pool&, Code& d) { d.op(MakeArray, 0); }); },
         "=> String "},
        {"an empty text", [](Pool& p, Code& c) { walk(p, c, [](Pool& q, Code& d) { d.op(LoadConst, q.text("")); }); },
         "=> String "},
        {"an Int fails the loop", [](Pool& p, Code& c) {
             // kForWalk takes only lists and texts, and an Int fails at ForInit.
             walk(p, c, [](Pool& q, Code& d) { d.op(LoadConst, q.integer(5)); });
         }, "!! 'for' loop expects Array or String, found 'Int'"},
        {"a map fails the loop", [](Pool& p, Code& c) { walk(p, c, [](Pool&, Code& d) { d.op(MakeMap, 0); }); },
         "!! 'for' loop expects Array or String, found 'Map'"},
        {"a tuple fails the loop", [](Pool& p, Code& c) {
             walk(p, c, [](Pool& q, Code& d) { d.op(LoadConst, q.integer(1)).op(MakeTuple, 1); });
         }, "!! 'for' loop expects Array or String, found 'Tuple'"},
        {"an end beyond the list stops at the list's end", [](Pool& p, Code& c) {
             // Local 1, the end, is set to 99. The walk stops at the list's real end of three.
             walk(p, c, three_texts, [](Pool& q, Code& d) { d.op(LoadConst, q.integer(99)).op(StoreLocal, 1).op(Pop); });
         }, "=> String x|\xC3\xA9|yz|"},
        {"an end below the list's length stops there", [](Pool& p, Code& c) {
             // An end of 2 stops after two items.
             walk(p, c, three_texts, [](Pool& q, Code& d) { d.op(LoadConst, q.integer(2)).op(StoreLocal, 1).op(Pop); });
         }, "=> String x|\xC3\xA9|"},
        {"a negative position ends the walk", [](Pool& p, Code& c) {
             // Local 0, the position, is set to -1, and the walk ends before its first round.
             walk(p, c, three_texts, [](Pool& q, Code& d) { d.op(LoadConst, q.integer(-1)).op(StoreLocal, 0).op(Pop); });
         }, "=> String "},
        {"a text position inside a character", [](Pool& p, Code& c) {
             // The position is 1, the second byte of é. The walk yields that lone byte, then "z".
             walk(p, c, [](Pool& q, Code& d) { d.op(LoadConst, q.text("\xC3\xA9z")); },
                  [](Pool& q, Code& d) { d.op(LoadConst, q.integer(1)).op(StoreLocal, 0).op(Pop); });
         }, "=> String \xA9|z|"},
    });
}

TEST(Superinstructions, CountingLoopsAndTextWalks) {
    // The Int extremes for ranges that end next to them.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    using C = Constant;
    run_cases({
        {"range(5)", [](Pool& p, Code& c) { range_loop(p, c, {C::make_int(5)}); }, "=> Int 10"},
        {"range(0, 10, 3)",
         [](Pool& p, Code& c) { range_loop(p, c, {C::make_int(0), C::make_int(10), C::make_int(3)}); }, "=> Int 18"},
        {"range(10, 0, -4)",
         [](Pool& p, Code& c) { range_loop(p, c, {C::make_int(10), C::make_int(0), C::make_int(-4)}); }, "=> Int 18"},
        {"empty range", [](Pool& p, Code& c) { range_loop(p, c, {C::make_int(3), C::make_int(1)}); }, "=> Int 0"},
        {"range(-2, 4)", [](Pool& p, Code& c) { range_loop(p, c, {C::make_int(-2), C::make_int(4)}); }, "=> Int 3"},
        {"range over every Int but the largest",
         [](Pool& p, Code& c) {
             // range(kMin, kMax) holds 2^64 - 1 values. The count does not fit in an Int and shows
             // as -1.
             c.op(LoadConst, p.integer(kMin)).op(LoadConst, p.integer(kMax)).op(ForInit, 2);
             // Collects what ForInit leaves, in stack order (step 1, next value kMin, count -1),
             // without running a loop.
             c.op(MakeTuple, 3);
         },
         "=> Tuple (1, " + std::to_string(kMin) + ", -1)"},
        {"Float start", [](Pool& p, Code& c) { range_loop(p, c, {C::make_float(1.0), C::make_int(3)}); },
         "!! 'range' expects Ints, got ('Float', 'Int')"},
        {"last value below the largest Int",
         [](Pool& p, Code& c) { range_loop(p, c, {C::make_int(kMax - 7), C::make_int(kMax), C::make_int(3)}, true); },
         "=> Int " + std::to_string(kMax - 1)},
        {"last value above the smallest Int",
         [](Pool& p, Code& c) { range_loop(p, c, {C::make_int(kMin + 6), C::make_int(kMin), C::make_int(-3)}, true); },
         "=> Int " + std::to_string(kMin + 3)},
        {"zero step", [](Pool& p, Code& c) { range_loop(p, c, {C::make_int(0), C::make_int(3), C::make_int(0)}); },
         "!! 'range' step cannot be zero"},
        {"Float end", [](Pool& p, Code& c) { range_loop(p, c, {C::make_float(3.0)}); },
         "!! 'range' expects Int, got 'Float'"},
        {"five arguments",
         [](Pool& p, Code& c) {
             // range takes one to three arguments, and five fail at ForInit.
             range_loop(p, c, {C::make_int(0), C::make_int(1), C::make_int(1), C::make_int(1), C::make_int(1)});
         },
         "!! 'range' expects 1 to 3 arguments, got 5"},
        {"a changed count ends the loop", [](Pool& p, Code& c) {
             c.op(LoadConst, p.integer(3)).op(ForInit, 1);
             c.op(StoreLocal, 0).op(Pop).op(StoreLocal, 1).op(Pop).op(StoreLocal, 2).op(Pop);
             // A Float is stored into hidden slot 2 before the first ForNext.
             c.op(LoadConst, p.number(1.5)).op(StoreLocal, 2).op(Pop);
             const std::uint32_t top = c.here();
             // With that Float in its slots ForNext yields false at once, so no round runs.
             c.op(ForNext, 0);
             const std::size_t exit = c.jump(JumpIfFalse);
             c.op(Jump, top).land(exit);
             // Local 1, the next value, is still Int 0.
             c.op(LoadLocal, 1);
         }, "=> Int 0"},
        {"ForNext on slots never stored", [](Pool&, Code& c) { c.op(ForNext, 40); }, "=> Bool false"},
        {"text walk",
         [](Pool& p, Code& c) { text_walk(p, c, C::make_string("a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9Ez")); },
         "=> String a|\xC3\xA9|\xE2\x82\xAC|\xF0\x9D\x84\x9E|z|"},
        {"text walk over bytes that are no UTF-8",
         [](Pool& p, Code& c) { text_walk(p, c, C::make_string("\xC3x\x80")); },
         "=> String \xC3|x|\x80|"},
        {"empty text", [](Pool& p, Code& c) { text_walk(p, c, C::make_string("")); }, "=> String "},
        {"no text: no round", [](Pool& p, Code& c) { text_walk(p, c, C::make_int(5)); }, "=> String "},
    });
}

// A comparison taken by a JumpIfTrue is fused as the opposite comparison
// taken by a JumpIfFalse: the same outcomes, NaN's and texts among them, in
// every shape of compare-and-jump.
TEST(Superinstructions, ComparisonsTakenByJumpIfTrue) {
    // local 0 = a; local 1 = b; then the comparison in the given shape and
    // JumpIfTrue to "yes", else "no".
    enum class Shape { TwoLocals, LocalConstant, StackConstant, SumConstant };
    // Builds one case per shape. Only the way the two operands reach the comparison differs.
    auto compare = [](Shape shape, Opcode cmp, Constant a, Constant b) {
        return [shape, cmp, a, b](Pool& p, Code& c) {
            c.op(LoadConst, p.add(a)).op(StoreLocal, 0).op(Pop);
            c.op(LoadConst, p.add(b)).op(StoreLocal, 1).op(Pop);
            switch (shape) {
                // Both operands are locals.
                case Shape::TwoLocals: c.op(LoadLocal, 0).op(LoadLocal, 1); break;
                // The second operand is loaded again as a constant.
                case Shape::LocalConstant: c.op(LoadLocal, 0).op(LoadConst, p.add(b)); break;
                // Both operands are pushed as constants.
                case Shape::StackConstant: c.op(LoadConst, p.add(a)).op(LoadConst, p.add(b)); break;
                // local 0 - local 0 is compared with b: 7 - 7 = 0 < 1, and NaN - NaN is NaN.
                case Shape::SumConstant: c.op(LoadLocal, 0).op(LoadLocal, 0).op(Sub).op(LoadConst, p.add(b)); break;
            }
            // JumpIfTrue takes the comparison's true case to "yes". The fused form is the opposite
            // comparison with JumpIfFalse, so NaN must still give the results below.
            const std::size_t yes = c.op(cmp).jump(JumpIfTrue);
            // The fall-through returns "no", so "yes" is reached only by the jump.
            c.op(LoadConst, p.text("no")).op(Return).land(yes);
            c.op(LoadConst, p.text("yes"));
        };
    };
    using C = Constant;
    std::vector<Case> cases;
    // Every row is repeated for the three shapes that compare a and b directly.
    for (Shape shape : {Shape::TwoLocals, Shape::LocalConstant, Shape::StackConstant}) {
        cases.push_back({"less", compare(shape, Less, C::make_int(1), C::make_int(2)), "=> String yes"});
        cases.push_back({"not less", compare(shape, Less, C::make_int(2), C::make_int(2)), "=> String no"});
        // -4 == -4 is true.
        cases.push_back({"equal", compare(shape, Eq, C::make_int(-4), C::make_int(-4)), "=> String yes"});
        cases.push_back({"not equal", compare(shape, NotEq, C::make_int(-4), C::make_int(-4)), "=> String no"});
        cases.push_back({"greater equal", compare(shape, GreaterEq, C::make_float(2.5), C::make_float(2.5)),
                         "=> String yes"});
        // NaN < 1.0 is false. Taken as "not >=" instead, it would wrongly be true.
        cases.push_back(
            {"NaN is not less", compare(shape, Less, C::make_float(kNaN), C::make_float(1.0)), "=> String no"});
        cases.push_back({"NaN is not greater equal", compare(shape, GreaterEq, C::make_float(1.0), C::make_float(kNaN)),
                         "=> String no"});
        // NaN != NaN is true.
        cases.push_back({"NaN is unequal to itself", compare(shape, NotEq, C::make_float(kNaN), C::make_float(kNaN)),
                         "=> String yes"});
        // Int 1 < Float 2.5 is false, since Ints and Floats do not compare.
        cases.push_back(
            {"an Int and a Float never compare", compare(shape, Less, C::make_int(1), C::make_float(2.5)), "=> String no"});
        cases.push_back({"equal texts", compare(shape, Eq, C::make_string("ab"), C::make_string("ab")), "=> String yes"});
        cases.push_back(
            {"unequal texts", compare(shape, NotEq, C::make_string("ab"), C::make_string("ac")), "=> String yes"});
        // Texts are compared only for equality, so "a" < "b" gives false.
        cases.push_back({"texts are not ordered", compare(shape, Less, C::make_string("a"), C::make_string("b")),
                         "=> String no"});
        // The text "1" does not equal the Int 1.
        cases.push_back({"a text and an Int", compare(shape, Eq, C::make_string("1"), C::make_int(1)), "=> String no"});
    }
    // local 0 - local 0 against b: 0 < 1, NaN - NaN is NaN.
    cases.push_back({"a difference below a constant",
                     compare(Shape::SumConstant, Less, C::make_int(7), C::make_int(1)), "=> String yes"});
    cases.push_back({"a NaN difference not below a constant",
                     compare(Shape::SumConstant, Less, C::make_float(kNaN), C::make_float(1.0)), "=> String no"});
    cases.push_back({"a NaN difference unequal to a constant",
                     compare(Shape::SumConstant, NotEq, C::make_float(kNaN), C::make_float(1.0)), "=> String yes"});
    cases.push_back({"a condition of another type", [](Pool& p, Code& c) {
                         // JumpIfTrue on an Int fails with the same message as JumpIfFalse.
                         c.op(LoadConst, p.integer(1)).op(JumpIfTrue, 0);
                     }, "!! Expected Bool in jump condition, found 'Int'"});
    // Runs every row for every shape.
    run_cases(cases);
}

// A global read where a number constant would be (a grid's `let W = 120`)
// is fused as the constant would be, and gives what the plain LoadGlobal
// gives whatever the global holds: a number, a value of another type, or
// nothing yet.
TEST(Superinstructions, GlobalsWhereConstantsStand) {
    using C = Constant;
    // Defines the global "g" as `value` (unless it is Unit: then it stays
    // undefined), sets local 0 = 7 and local 1 = 2, then runs `shape`.
    auto with_global = [](Constant value, std::function<void(Pool&, Code&)> shape) {
        return [value, shape](Pool& p, Code& c) {
            // Only Unit marks the undefined case. Every other constant is defined as the global
            // "g".
            if (value.tag() != Constant::Tag::Unit) c.op(LoadConst, p.add(value)).op(DefineGlobal, p.text("g"));
            // Local 0 = 7 and local 1 = 2 are the same for every shape.
            c.op(LoadConst, p.integer(7)).op(StoreLocal, 0).op(Pop);
            c.op(LoadConst, p.integer(2)).op(StoreLocal, 1).op(Pop);
            // The shape's code runs after the global and the locals are set.
            shape(p, c);
        };
    };
    // Each shape leaves a Tuple of what it computed, or fails.
    const std::vector<std::pair<std::string, std::function<void(Pool&, Code&)>>> shapes = {
        {"local op global", [](Pool& p, Code& c) {
             // 7 * g: with g = 5 this is 35.
             c.op(LoadLocal, 0).op(LoadGlobal, p.text("g")).op(Mul).op(MakeTuple, 1);
         }},
        {"value op global", [](Pool& p, Code& c) {
             // 9 % g: 4 for 5, and a failure for 0.
             c.op(LoadConst, p.integer(9)).op(LoadGlobal, p.text("g")).op(Mod).op(MakeTuple, 1);
         }},
        {"value op value op global", [](Pool& p, Code& c) {
             // 9 + 4 - g: 8 for 5, 13 for 0.
             c.op(LoadConst, p.integer(9)).op(LoadConst, p.integer(4)).op(Add).op(LoadGlobal, p.text("g")).op(Sub);
             c.op(MakeTuple, 1);
         }},
        {"value op local op global", [](Pool& p, Code& c) {
             // (9 + 7) / g: 3 for 5, a failure for 0.
             c.op(LoadConst, p.integer(9)).op(LoadLocal, 0).op(Add).op(LoadGlobal, p.text("g")).op(Div);
             c.op(MakeTuple, 1);
         }},
        {"local op local op global", [](Pool& p, Code& c) {
             // 7 + 2 + g: 14 for 5, 9 for 0.
             c.op(LoadLocal, 0).op(LoadLocal, 1).op(Add).op(LoadGlobal, p.text("g")).op(Add).op(MakeTuple, 1);
         }},
        {"local against global", [](Pool& p, Code& c) {
             // 7 < g is false for 5, 0 and the Float 4.0 (which does not compare with an Int), and
             // for a text.
             const std::size_t no = c.op(LoadLocal, 0).op(LoadGlobal, p.text("g")).op(Less).jump(JumpIfFalse);
             c.op(LoadConst, p.text("below")).op(MakeTuple, 1).op(Return).land(no);
             c.op(LoadConst, p.text("not below")).op(MakeTuple, 1);
         }},
        {"value against global", [](Pool& p, Code& c) {
             // 3 >= g: "at least" only for 0.
             const std::size_t no = c.op(LoadConst, p.integer(3)).op(LoadGlobal, p.text("g")).op(GreaterEq).jump(JumpIfFalse);
             c.op(LoadConst, p.text("at least")).op(MakeTuple, 1).op(Return).land(no);
             c.op(LoadConst, p.text("less")).op(MakeTuple, 1);
         }},
        {"a loop bounded by a global, changed in the loop", [](Pool& p, Code& c) {
             // while local 1 < g: g = g - 1; local 1 = local 1 + 1
             const std::uint32_t top = c.here();
             // The bound is read from g each round, so the decrements below change the test.
             const std::size_t exit = c.op(LoadLocal, 1).op(LoadGlobal, p.text("g")).op(Less).jump(JumpIfFalse);
             // g = g - 1: the loop both tests and changes the global.
             c.op(LoadGlobal, p.text("g")).op(LoadConst, p.integer(1)).op(Sub).op(StoreGlobal, p.text("g")).op(Pop);
             // With g = 5: (2, 5), (3, 4), then 4 < 3 is false, leaving (4, 3).
             c.op(LoadLocal, 1).op(LoadConst, p.integer(1)).op(Add).op(StoreLocal, 1).op(Pop);
             c.op(Jump, top).land(exit);
             // With g = 4.0, "W" or 0, the first test is false or not true, and the pair stays (2,
             // g).
             c.op(LoadLocal, 1).op(LoadGlobal, p.text("g")).op(MakeTuple, 2);
         }},
    };
    // Each row lists one outcome per shape in the order above. Entries starting with "!!" are
    // failures, the others tuple texts.
    const std::vector<std::pair<Constant, std::vector<std::string>>> globals = {
        {C::make_int(5),
         {"(35,)", "(4,)", "(8,)", "(3,)", "(14,)", "(not below,)", "(less,)", "(4, 3)"}},
        {C::make_float(4.0),
         {"!! Cannot multiply 'Int' and 'Float'", "!! Cannot apply modulo to 'Int' and 'Float'",
          "!! Cannot subtract 'Int' and 'Float'", "!! Cannot divide 'Int' and 'Float'",
          "!! Cannot add types 'Int' and 'Float'", "(not below,)", "(less,)", "(2, 4)"}},
        {C::make_int(0),
         {"(0,)", "!! Modulo by zero", "(13,)", "!! Division by zero", "(9,)", "(not below,)", "(at least,)", "(2, 0)"}},
        {C::make_string("W"),
         {"!! Cannot multiply 'Int' and 'String'", "!! Cannot apply modulo to 'Int' and 'String'",
          "!! Cannot subtract 'Int' and 'String'", "!! Cannot divide 'Int' and 'String'",
          "!! Cannot add types 'Int' and 'String'", "(not below,)", "(less,)", "(2, W)"}},
        {C::make_unit(), std::vector<std::string>(shapes.size(), "!! Undefined global variable 'g'")},
    };
    std::vector<Case> cases;
    // Every global value is paired with every shape.
    for (const auto& [value, outcomes] : globals) {
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const std::string& outcome = outcomes[i];
            // Failures are used as written. Successes get "=> Tuple " in front, so the table can
            // hold bare tuples.
            cases.push_back({shapes[i].first.c_str(), with_global(value, shapes[i].second),
                             outcome.starts_with("!!") ? outcome : "=> Tuple " + outcome});
        }
    }
    // Runs all forty combinations, fused and plain.
    run_cases(cases);
}

}  // namespace
}  // namespace orlith
