// Instructions per second of the machine on two hand-assembled programs
// shaped like the compiler's output: a call-heavy recursive Fibonacci and a
// loop-heavy counting loop over locals.
#include <benchmark/benchmark.h>

#include "bytecode/instruction.h"
#include "bytecode/program.h"
#include "vm/machine.h"

namespace orlith {
namespace {

using enum Opcode;
using bytecode::emit;

// fn fib(n) { if n < 2 { return n } return fib(n - 1) + fib(n - 2) }
// top level: define fib, then fib(n), Halt.
BytecodeProgram fib_program(std::int64_t n) {
    BytecodeProgram p;
    // Constant slots: 0 the name, 1 and 2 the integers the body uses, 3 the argument n; the
    // function itself is appended after its body is built.
    p.constants = {Constant::make_string("fib"), Constant::make_int(1), Constant::make_int(2),
                   Constant::make_int(n)};
    std::vector<std::uint8_t> f;
    emit(f, LoadLocal, 0);
    emit(f, LoadConst, 2);
    emit(f, Less);
    // The jump's four-byte operand starts one byte after the opcode; it is emitted as 0 and
    // patched once the target is known.
    const std::size_t jump = f.size() + 1;
    emit(f, JumpIfFalse, 0);
    emit(f, LoadLocal, 0);
    emit(f, Return);
    // Jumps past the base case's Return, to where the recursive case begins.
    bytecode::patch_u32(f, jump, static_cast<std::uint32_t>(f.size()));
    emit(f, LoadLocal, 0);
    emit(f, LoadConst, 1);
    emit(f, Sub);
    // LoadGlobal 0 reads what the top level stores with DefineGlobal 0, so every call fetches its
    // callee from a global.
    emit(f, LoadGlobal, 0);
    emit(f, Call, 1);
    emit(f, LoadLocal, 0);
    emit(f, LoadConst, 2);
    emit(f, Sub);
    emit(f, LoadGlobal, 0);
    emit(f, Call, 1);
    emit(f, Add);
    emit(f, Return);
    p.constants.push_back(Constant::make_function(FunctionProto{"fib", f, 1}));  // index 4
    emit(p.code, LoadConst, 4);
    emit(p.code, DefineGlobal, 0);
    emit(p.code, LoadConst, 3);
    emit(p.code, LoadGlobal, 0);
    // Calls fib with n as its one argument; the result is what execute returns at Halt, 75025 for
    // n = 25.
    emit(p.code, Call, 1);
    emit(p.code, Halt);
    return p;
}

// let i = 0; let s = 0; while i < n { s = s + i; i = i + 1 }; s
BytecodeProgram loop_program(std::int64_t n) {
    BytecodeProgram p;
    p.constants = {Constant::make_int(0), Constant::make_int(1), Constant::make_int(n)};
    auto& c = p.code;
    // Local 0 is i and local 1 is s, both set from constant 0.
    emit(c, LoadConst, 0);
    emit(c, StoreLocal, 0);
    emit(c, Pop);
    emit(c, LoadConst, 0);
    emit(c, StoreLocal, 1);
    emit(c, Pop);
    // Loop head: the backward Jump returns here to test i < n again.
    const auto top = static_cast<std::uint32_t>(c.size());
    emit(c, LoadLocal, 0);
    emit(c, LoadConst, 2);
    emit(c, Less);
    const std::size_t exit = c.size() + 1;
    emit(c, JumpIfFalse, 0);
    emit(c, LoadLocal, 1);
    emit(c, LoadLocal, 0);
    emit(c, Add);
    emit(c, StoreLocal, 1);
    emit(c, Pop);
    emit(c, LoadLocal, 0);
    emit(c, LoadConst, 1);
    emit(c, Add);
    emit(c, StoreLocal, 0);
    emit(c, Pop);
    emit(c, Jump, top);
    bytecode::patch_u32(c, exit, static_cast<std::uint32_t>(c.size()));
    emit(c, LoadLocal, 1);
    // The sum s is left for Halt: 0 + 1 + ... + 999999 = 499999500000 for n = 1,000,000.
    emit(c, Halt);
    return p;
}

void run(benchmark::State& state, const BytecodeProgram& program, std::int64_t expected, bool limited) {
    std::uint64_t cycles = 0;
    for (auto _ : state) {
        OrlithVM vm;
        // 2^62 cycles is far beyond either program's count, so the limit never stops a run; the
        // variant measures the cost of keeping a limit.
        if (limited) vm.set_cycle_limit(std::uint64_t{1} << 62);
        auto result = vm.execute(program);
        if (!result || result.value() != expected) {
            state.SkipWithError("wrong result");
            return;
        }
        // The summed cycle counts, divided by elapsed time through kIsRate, give the
        // instructions/s counter.
        cycles += vm.cycle_count();
    }
    state.counters["instructions/s"] = benchmark::Counter(static_cast<double>(cycles), benchmark::Counter::kIsRate);
}

void BM_CallHeavyFib(benchmark::State& state) { run(state, fib_program(25), 75025, state.range(0) != 0); }
void BM_LoopHeavySum(benchmark::State& state) {
    run(state, loop_program(1'000'000), 499999500000, state.range(0) != 0);
}

BENCHMARK(BM_CallHeavyFib)->ArgName("limited")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopHeavySum)->ArgName("limited")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orlith

BENCHMARK_MAIN();
