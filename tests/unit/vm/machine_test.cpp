// The machine as a whole: entry points, results, limits, state kept between
// runs, the built-in hook, emulated memory and ports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "bytecode/program.h"
#include "vm/builtin_table.h"
#include "../bytecode/sample_image.h"
#include "address_space.h"
#include "vm_test_support.h"

namespace orlith {
namespace {

using test::Code;
using test::Pool;
using enum Opcode;

using test::hex;

TEST(Machine, SampleProgramReturnsMainsResult) {
    const auto image = hex(test::kSampleImage);
    auto program = BytecodeProgram::decode(image);
    ASSERT_TRUE(program);
    OrlithVM vm;
    auto result = vm.execute(program.value());
    ASSERT_TRUE(result) << result.error().display();
    EXPECT_EQ(result.value(), 3);
    ASSERT_NE(vm.global("main"), nullptr);
    EXPECT_EQ(vm.global("main")->display(), "<function @1>");
}

TEST(Machine, ExecuteYieldsTheFinalIntOrZero) {
    const struct {
        const char* what;
        Constant last;
        std::int64_t expected;
    } cases[] = {
        {"int", Constant::make_int(-300), -300},
        {"float", Constant::make_float(2.0), 0},
        {"unit", Constant::make_unit(), 0},
        {"string", Constant::make_string("7"), 0},
    };
    for (const auto& c : cases) {
        Pool pool;
        Code code;
        code.op(LoadConst, pool.add(c.last));  // runs off the end: the top is the result
        OrlithVM vm;
        auto result = vm.execute(pool.program(code));
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result.value(), c.expected) << c.what;
    }
    OrlithVM vm;
    auto empty = vm.execute(BytecodeProgram{});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.value(), 0);
}

TEST(Machine, CycleCountIsExactAndTheLimitIsNotCatchable) {
    Pool pool;
    Code code;
    code.op(PushTrue).op(PushFalse).op(Pop);  // three instructions, then the end-of-code cycle
    {
        OrlithVM vm;
        ASSERT_TRUE(vm.execute(pool.program(code)));
        EXPECT_EQ(vm.cycle_count(), 4u);
    }
    {
        OrlithVM vm;
        vm.set_cycle_limit(4);
        EXPECT_TRUE(vm.execute(pool.program(code)));
    }
    {
        OrlithVM vm;
        vm.set_cycle_limit(3);
        auto r = vm.execute(pool.program(code));
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message, "Execution cycle limit of 3 exceeded");
        EXPECT_EQ(r.error().display(), "VM runtime error: Execution cycle limit of 3 exceeded");
    }
    // An endless loop inside a try block still stops at the limit.
    Code loop;
    loop.op(SetupTry, 0);
    const auto top = loop.here();
    loop.op(Jump, top);
    OrlithVM vm;
    vm.set_cycle_limit(5);
    auto r = vm.execute(pool.program(loop));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "Execution cycle limit of 5 exceeded");
    EXPECT_EQ(vm.cycle_count(), 6u);
}

TEST(Machine, TheValueStackHoldsAtMost65536Values) {
    Pool pool;
    Code code;
    code.op(PushTrue).op(Jump, 0);
    OrlithVM vm;
    auto r = vm.execute(pool.program(code));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "Value stack overflow (max depth 65536 values)");
    EXPECT_EQ(vm.stack_size(), 65536u);

    // Caught, the handler's stack is cut back and receives the message.
    Code guarded;
    guarded.op(SetupTry, 11).op(PushTrue).op(Jump, 5);
    OrlithVM vm2;
    auto caught = test::outcome(vm2, pool, guarded);
    EXPECT_EQ(caught, "=> String Value stack overflow (max depth 65536 values)");
}

TEST(Machine, CallDepthLimitCountsTheOutermostFrame) {
    // f(n): if n == 0 return 0 else return f(n - 1); called with 1022 nests
    // 1023 frames of f under the outermost one: the limit is exactly reached.
    auto program_for = [](std::int64_t n) {
        Pool pool;
        Code f;
        const auto zero = pool.integer(0);
        const auto one = pool.integer(1);
        f.op(LoadLocal, 0).op(LoadConst, zero).op(Eq);
        auto recurse = f.jump(JumpIfFalse);
        f.op(LoadConst, zero).op(Return);
        f.land(recurse);
        f.op(LoadLocal, 0).op(LoadConst, one).op(Sub).op(LoadConst, 3).op(Call, 1).op(Return);
        const auto arg = pool.integer(n);
        pool.function("f", 1, f);  // index 3
        Code top;
        top.op(LoadConst, arg).op(LoadConst, 3).op(Call, 1).op(Halt);
        return pool.program(top);
    };
    OrlithVM vm;
    EXPECT_TRUE(vm.execute(program_for(1022)));
    auto r = vm.execute(program_for(1023));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "Call stack overflow (max depth 1024 frames)");
    EXPECT_EQ(vm.frame_count(), 1024u);
}

TEST(Machine, ExecuteFunctionFindsTheFirstFunctionOfThatName) {
    Pool pool;
    Code twice;
    twice.op(LoadLocal, 0).op(LoadLocal, 0).op(Add).op(Return);
    Code second;
    second.op(LoadLocal, 1).op(Return);
    pool.text("g");
    pool.function("twice", 1, twice);
    pool.function("twice", 1, Code{});
    pool.function("second", 2, second);
    const BytecodeProgram program = pool.program(Code{});

    OrlithVM vm;
    auto r = vm.execute_function(program, "twice", VmValue::make_int(21));
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value().display(), "42");
    // Only the first local is filled, whatever the arity.
    auto s = vm.execute_function(program, "second", VmValue::make_int(1));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s.value().is_unit());
    // Without an argument the first local is Unit.
    auto u = vm.execute_function(program, "twice");
    ASSERT_FALSE(u);
    EXPECT_EQ(u.error().message, "Cannot add types 'Unit' and 'Unit'");

    auto missing = vm.execute_function(program, "g");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "Function 'g' not found in bytecode program");
}

TEST(Machine, ExecuteFunctionDoesNotRunTheTopLevelCode) {
    Pool pool;
    const auto g = pool.text("g");
    Code reader;
    reader.op(LoadGlobal, g).op(Return);
    pool.function("read_g", 0, reader);
    Code top;
    top.op(PushTrue).op(DefineGlobal, g);
    OrlithVM fresh;
    auto r = fresh.execute_function(pool.program(top), "read_g");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "Undefined global variable 'g'");
}

TEST(Machine, GlobalsMemoryAndSinksOutliveARun) {
    Pool first;
    const auto name = first.text("counter");
    const auto five = first.integer(5);
    Code define;
    define.op(LoadConst, five).op(DefineGlobal, name);

    Pool second;
    const auto other = second.integer(99);
    const auto name2 = second.text("counter");
    Code read;
    read.op(LoadGlobal, name2).op(LoadConst, other).op(Add).op(Halt);

    OrlithVM vm;
    vm.mem_write(10, 0xAB, 1);
    ASSERT_TRUE(vm.execute(first.program(define)));
    auto r = vm.execute(second.program(read));
    ASSERT_TRUE(r);
    EXPECT_EQ(r.value(), 104);
    EXPECT_EQ(vm.mem_read(10, 1), 0xABu);
}

TEST(Machine, AFunctionValueFromAnotherProgramIsCheckedWhenCalled) {
    // The first program leaves a function value (constant 1) in a global; in
    // the second program constant 1 is an Int.
    Pool first;
    const auto name = first.text("f");
    first.function("f", 0, Code{});
    Code define;
    define.op(LoadConst, 1).op(DefineGlobal, name);

    Pool second;
    const auto name2 = second.text("f");
    second.integer(3);
    Code call;
    call.op(LoadGlobal, name2).op(Call, 0);

    OrlithVM vm;
    ASSERT_TRUE(vm.execute(first.program(define)));
    auto r = vm.execute(second.program(call));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "Function value @1 does not name a Function constant");
}

// ---- The built-in hook ----

VmBuiltinResult join_args(OrlithVM& vm, std::span<VmValue> args) {
    std::string line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) line += ' ';
        args[i].append_display(line);
    }
    if (vm.output_sink()) vm.output_sink()->push_back(line);
    return VmValue::unit();
}

VmBuiltinResult count_args(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_int(static_cast<std::int64_t>(args.size()));
}

VmBuiltinResult always_fails(OrlithVM&, std::span<VmValue>) { return err("Panic: on purpose"); }

VmBuiltinResult runs_out_of_memory(OrlithVM&, std::span<VmValue>) { throw std::bad_alloc(); }

class BuiltinHook : public ::testing::Test {
protected:
    void SetUp() override {
        vm::register_builtin(BuiltinId::print, join_args);
        vm::register_builtin(BuiltinId::len, count_args);
        vm::register_builtin(BuiltinId::panic, always_fails);
        vm::register_builtin(BuiltinId::array_new, runs_out_of_memory);
    }
    void TearDown() override {
        vm::register_builtin(BuiltinId::print, nullptr);
        vm::register_builtin(BuiltinId::len, nullptr);
        vm::register_builtin(BuiltinId::panic, nullptr);
        vm::register_builtin(BuiltinId::array_new, nullptr);
    }
};

TEST_F(BuiltinHook, HandlersGetTheArgumentsInCallOrder) {
    Pool pool;
    Code code;
    code.op(LoadConst, pool.integer(1)).op(LoadConst, pool.text("a")).op(PushTrue);
    code.op(CallBuiltin, pool.text("print"), 3);
    auto lines = std::make_shared<std::vector<std::string>>();
    OrlithVM vm;
    vm.with_output_sink(lines);
    EXPECT_EQ(test::outcome(vm, pool, code), "=> Unit ()");
    EXPECT_EQ(*lines, std::vector<std::string>{"1 a true"});
}

TEST_F(BuiltinHook, UnknownNamesGiveZeroAndUnregisteredNamesFail) {
    Pool pool;
    Code unknown;
    unknown.op(PushTrue).op(PushTrue).op(PushTrue).op(CallBuiltin, pool.text("no_such_builtin"), 2);
    unknown.op(MakeTuple, 2);
    EXPECT_EQ(test::outcome(pool, unknown), "=> Tuple (true, 0)");

    Code unregistered;
    unregistered.op(CallBuiltin, pool.text("os_name"), 0);
    EXPECT_EQ(test::outcome(pool, unregistered), "!! Built-in 'os_name' is not available in this build");

    Code short_of_args;
    short_of_args.op(PushTrue).op(CallBuiltin, pool.text("len"), 2);
    EXPECT_EQ(test::outcome(pool, short_of_args), "!! Stack underflow");
}

TEST_F(BuiltinHook, AFailingHandlerIsCaughtLikeAnyInstruction) {
    Pool pool;
    Code code;
    auto handler = code.jump(SetupTry);
    code.op(CallBuiltin, pool.text("panic"), 0).op(PopTry);
    code.land(handler);
    EXPECT_EQ(test::outcome(pool, code), "=> String Panic: on purpose");

    // Each run resolves names afresh, and repeated calls reuse the resolution.
    Code loop;
    for (int n = 0; n < 3; ++n) loop.op(CallBuiltin, pool.text("len"), 0);
    loop.op(Add).op(Add);
    EXPECT_EQ(test::outcome(pool, loop), "=> Int 0");
}

TEST_F(BuiltinHook, AnAllocationFailureInAHandlerIsACatchableFailure) {
    Pool pool;
    Code uncaught;
    uncaught.op(CallBuiltin, pool.text("array_new"), 0);
    EXPECT_EQ(test::outcome(pool, uncaught), "!! Out of memory");

    Code caught;
    auto handler = caught.jump(SetupTry);
    caught.op(CallBuiltin, pool.text("array_new"), 0).op(PopTry);
    caught.land(handler);
    EXPECT_EQ(test::outcome(pool, caught), "=> String Out of memory");
}

// A program whose decoded code does not fit in memory ends the run with an
// error instead of ending the process. The child process of the death test
// gets an address-space limit that the decoding (16 bytes per byte of code)
// cannot stay under.
#if defined(ORLITH_TEST_ADDRESS_LIMIT)
TEST(MachineDeathTest, AProgramTooLargeToDecodeIsAnError) {
    BytecodeProgram program;
    program.code.assign(std::size_t{64} << 20, static_cast<std::uint8_t>(Opcode::PushUnit));
    auto run_with_little_memory = [&program] {
        if (!test::limit_address_space(std::size_t{400} << 20)) std::exit(2);
        OrlithVM vm;
        auto result = vm.execute(program);
        std::exit(!result && result.error().message == "Out of memory" ? 0 : 1);
    };
    EXPECT_EXIT(run_with_little_memory(), testing::ExitedWithCode(0), "");
}

// A text doubled past the memory the system gives fails the Add as any
// failure does: a try catches "Out of memory", and uncaught it ends the run
// in those words. The child ends with _Exit, leaving the exit handlers it
// shares with the parent to the parent.
TEST(MachineDeathTest, ATextBeyondMemoryFailsItsAdd) {
    Pool pool;
    Code uncaught;
    uncaught.op(LoadConst, pool.text("0123456789abcdef"));
    for (int n = 0; n < 40; ++n) uncaught.op(Dup).op(Add);
    Code caught;
    auto handler = caught.jump(SetupTry);
    caught.op(LoadConst, pool.text("0123456789abcdef"));
    for (int n = 0; n < 40; ++n) caught.op(Dup).op(Add);
    caught.op(PopTry);
    caught.land(handler);
    auto run_with_little_memory = [&] {
        if (!test::limit_address_space(std::size_t{64} << 20)) std::_Exit(2);
        const bool ok = test::outcome(pool, caught) == "=> String Out of memory" &&
                        test::outcome(pool, uncaught) == "!! Out of memory";
        std::_Exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(run_with_little_memory(), testing::ExitedWithCode(0), "");
}

// Memory refused to any other instruction fails it the same way: here a
// list literal of 65,535 texts, each holding the one made before, until the
// system refuses the next. The 65,534 values it was to take leave the stack
// with the list chain, the try catches the failure, and the machine runs on.
// Under a cycle limit the count stays exact: each round of the chain takes
// 65,536 instructions, and the rest of the run 65,540.
TEST(MachineDeathTest, AListBeyondMemoryFailsItsInstruction) {
    Pool pool;
    const std::uint16_t text = pool.text("x");
    auto chain = [&](Code& code) {
        code.op(LoadConst, text);
        const std::uint32_t loop = code.here();
        code.op(LoadConst, text);
        for (int n = 0; n < 65533; ++n) code.op(Dup);
        code.op(MakeArray, 65535).op(Jump, loop);
    };
    Code uncaught;
    chain(uncaught);
    Code caught;
    auto handler = caught.jump(SetupTry);
    chain(caught);
    caught.land(handler);
    caught.op(LoadConst, text).op(Add);
    auto run_with_little_memory = [&] {
        if (!test::limit_address_space(std::size_t{96} << 20)) std::_Exit(2);
        OrlithVM vm;
        const bool ok = test::outcome(vm, pool, caught) == "=> String Out of memoryx" && vm.stack_size() == 0 &&
                        test::outcome(vm, pool, caught) == "=> String Out of memoryx" &&
                        test::outcome(pool, uncaught) == "!! Out of memory";
        OrlithVM limited;
        limited.set_cycle_limit(std::uint64_t{1} << 40);
        const bool counted = test::outcome(limited, pool, caught) == "=> String Out of memoryx" &&
                             limited.cycle_count() > 65540 && (limited.cycle_count() - 65540) % 65536 == 0;
        std::_Exit(ok && counted ? 0 : 1);
    };
    EXPECT_EXIT(run_with_little_memory(), testing::ExitedWithCode(0), "");
}
#endif

// ---- Emulated memory and ports ----

TEST(MemoryAndPorts, LittleEndianSparseAndWrapping) {
    OrlithVM vm;
    EXPECT_EQ(vm.mem_read(123456789, 8), 0u);
    vm.mem_write(100, 0x12345678, 4);
    EXPECT_EQ(vm.mem_read(100, 2), 0x5678u);
    EXPECT_EQ(vm.mem_read(102, 1), 0x34u);
    EXPECT_EQ(vm.mem_read(100, 8), 0x12345678u);
    EXPECT_EQ(vm.mem_read(100, 0), 0u);
    vm.mem_write(0xFFFFFFFFFFFFFFFFull, 0x0201, 2);
    EXPECT_EQ(vm.mem_read(0xFFFFFFFFFFFFFFFFull, 1), 1u);
    EXPECT_EQ(vm.mem_read(0, 1), 2u);
    vm.mem_write(0, 0xFFFFFFFFFFFFFFFFull, 8);
    EXPECT_EQ(vm.mem_read(4, 4), 0xFFFFFFFFu);

    EXPECT_EQ(vm.port_in(0x60, 4), 0u);
    vm.port_out(0xFFFF, 0xAABB, 2);
    EXPECT_EQ(vm.port_in(0xFFFF, 1), 0xBBu);
    EXPECT_EQ(vm.port_in(0, 1), 0xAAu);
    vm.port_out(0x3FD, 0, 1);
    EXPECT_EQ(vm.port_in(0x3FD, 1), 0x20u);
    EXPECT_EQ(vm.port_in(0x3FD, 4), 0x20u);
}

TEST(MemoryAndPorts, CharacterPortsWriteToTheOutputSink) {
    auto lines = std::make_shared<std::vector<std::string>>();
    OrlithVM vm;
    vm.with_output_sink(lines);
    for (char ch : std::string("Hi\n!")) vm.port_out(0xE9, static_cast<std::uint8_t>(ch), 1);
    EXPECT_EQ(*lines, (std::vector<std::string>{"Hi", "!"}));
    vm.port_out(0x3F8, 0xE9, 1);  // U+00E9 as two bytes of UTF-8
    EXPECT_EQ(lines->back(), "!\xC3\xA9");
    EXPECT_EQ(vm.port_in(0x3F8, 1), 0xE9u);

    auto fresh = std::make_shared<std::vector<std::string>>();
    OrlithVM vm2;
    vm2.with_output_sink(fresh);
    vm2.port_out(0x3F8, '\n', 1);
    EXPECT_EQ(*fresh, std::vector<std::string>{"\n"});
    // Other ports print nothing.
    vm2.port_out(1000, 'A', 1);
    EXPECT_EQ(fresh->size(), 1u);
}

TEST(MemoryAndPorts, CharacterPortsWithoutASinkWriteToStandardOutput) {
    OrlithVM vm;
    testing::internal::CaptureStdout();
    vm.port_out(0x3F8, 'A', 1);
    vm.port_out(0xE9, 'B', 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "AB");
    EXPECT_EQ(vm.port_in(0x3F8, 1), 0x41u);
}

}  // namespace
}  // namespace orlith
