// Random and mutated images through decode-then-execute: whatever the bytes,
// the reader and the machine answer with a value or an error, never a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "bytecode/instruction.h"
#include "bytecode/program.h"
#include "common/sanitizers.h"
#include "vm/machine.h"

#if defined(ORLITH_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace orlith {
namespace {

using enum Opcode;

// Random programs may build cyclic arrays and maps, which the language never
// frees; they are not leaks of the machine.
struct LeakCheckPause {
#if defined(ORLITH_ADDRESS_SANITIZER)
    // While the guard lives, the leak sanitizer's checking is switched off; without that sanitizer
    // the struct is empty and does nothing.
    LeakCheckPause() { __lsan_disable(); }
    // Checking comes back when the guard goes out of scope, which here is the end of the test.
    ~LeakCheckPause() { __lsan_enable(); }
#endif
};

// Seeds that exercise every part of the image and many instructions.
std::vector<BytecodeProgram> seeds() {
    std::vector<BytecodeProgram> out;
    BytecodeProgram p;
    p.constants = {
        Constant::make_string("main"),
        Constant::make_int(3),
        Constant::make_float(2.5),
        Constant::make_bool(true),
        Constant::make_unit(),
        Constant::make_struct_def(StructDefProto{"P", {"x", "y"}}),
        Constant::make_string("x"),
        Constant::make_string("len"),
    };
    std::vector<std::uint8_t> f;
    bytecode::emit(f, LoadLocal, 0);
    bytecode::emit(f, LoadConst, 1);
    bytecode::emit(f, Add);
    bytecode::emit(f, Dup);
    bytecode::emit(f, MakeStruct, 5);
    bytecode::emit(f, GetField, 6);
    bytecode::emit(f, SetupTry, 30);
    bytecode::emit(f, LoadConst, 2);
    bytecode::emit(f, Throw);
    bytecode::emit(f, Return);
    // The function is pushed after eight constants, so it sits at index 8; the top-level code
    // loads it with LoadConst 8.
    p.constants.push_back(Constant::make_function(FunctionProto{"main", f, 1}));
    std::vector<std::uint8_t>& c = p.code;
    // DefineGlobal 0 names the global after constant 0, the text "main", so the name loops in
    // run_image can find it.
    bytecode::emit(c, LoadConst, 8);
    bytecode::emit(c, DefineGlobal, 0);
    bytecode::emit(c, LoadConst, 1);
    bytecode::emit(c, LoadGlobal, 0);
    // Calls the loaded function with one argument, the Int 3 from constant 1.
    bytecode::emit(c, Call, 1);
    bytecode::emit(c, Dup);
    bytecode::emit(c, MakeArray, 2);
    bytecode::emit(c, Dup);
    bytecode::emit(c, PushTrue);
    bytecode::emit(c, PushNull);
    bytecode::emit(c, MakeMap, 1);
    bytecode::emit(c, SetIndex);
    // Constant 7 is the text "len", called with one argument.
    bytecode::emit(c, CallBuiltin, 7, 1);
    bytecode::emit(c, JumpIfTrue, 0);
    bytecode::emit(c, Halt);
    p.entry = 8;
    out.push_back(p);

    BytecodeProgram loop;
    loop.constants = {Constant::make_int(0), Constant::make_int(1), Constant::make_string("s")};
    bytecode::emit(loop.code, LoadConst, 2);
    bytecode::emit(loop.code, LoadConst, 1);
    bytecode::emit(loop.code, MakeTuple, 2);
    bytecode::emit(loop.code, StoreLocal, 3);
    bytecode::emit(loop.code, LoadLocal, 3);
    bytecode::emit(loop.code, Index);
    // An unconditional jump back to the start, so this seed only ends at the cycle limit set in
    // run_image.
    bytecode::emit(loop.code, Jump, 0);
    out.push_back(loop);
    return out;
}

void run_image(const std::vector<std::uint8_t>& image) {
    auto decoded = BytecodeProgram::decode(image);
    // Bytes the reader rejects end here; only the decoding itself is exercised.
    if (!decoded) return;
    const BytecodeProgram& program = decoded.value();
    OrlithVM vm;
    // A bound of 5000 cycles keeps endless loops, such as the second seed, from stalling the fuzz
    // loop.
    vm.set_cycle_limit(5000);
    // Output goes to an in-memory sink, so character ports do not print fuzz output to standard
    // output.
    vm.with_output_sink(std::make_shared<std::vector<std::string>>());
    (void)vm.execute(program);
    for (const Constant& c : program.constants) {
        // Only the first function constant is called, by name, with the Int 1 as its argument.
        if (const FunctionProto* f = c.as_function()) {
            (void)vm.execute_function(program, f->name, VmValue::make_int(1));
            break;
        }
    }
    // Whatever a run left behind prints and compares without trouble.
    for (const Constant& c : program.constants) {
        // Every text constant is tried as a global name, because those are the only names the runs
        // could have defined.
        if (const std::string* name = c.as_string()) {
            if (const VmValue* g = vm.global(*name)) {
                (void)g->display();
                (void)g->equals(*g);
            }
        }
    }
}

std::vector<std::uint8_t> mutate(std::vector<std::uint8_t> image, std::mt19937_64& rng) {
    std::uniform_int_distribution<int> kind(0, 4);
    std::uniform_int_distribution<int> byte(0, 255);
    // One to four edits per image.
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        // A truncation can empty the image, and `rng() % 0` would then divide by zero, so a zero
        // byte is added first.
        if (image.empty()) image.push_back(0);
        const std::size_t at = rng() % image.size();
        switch (kind(rng)) {
            case 0: image[at] = static_cast<std::uint8_t>(byte(rng)); break;
            case 1: image[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
            case 2: image.insert(image.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(byte(rng))); break;
            case 3: image.erase(image.begin() + static_cast<std::ptrdiff_t>(at)); break;
            // Truncates to `at`, which is below the size, so at least one byte goes; for example,
            // size 10 and at 3 leave 3 bytes.
            default: image.resize(at); break;
        }
    }
    return image;
}

// A valid header and pool followed by random code bytes, biased to opcodes.
std::vector<std::uint8_t> random_code_image(const BytecodeProgram& base, std::mt19937_64& rng) {
    BytecodeProgram p = base;
    const std::size_t n = 1 + rng() % 64;
    p.code.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (rng() % 3 == 0) {
            // About one byte in three is 0 to 3, so operands often point at existing constants,
            // locals or offsets.
            p.code.push_back(static_cast<std::uint8_t>(rng() % 4));  // small operand bytes
        } else {
            const auto& info = bytecode::kOpcodes[rng() % bytecode::kOpcodeCount];
            p.code.push_back(static_cast<std::uint8_t>(info.op));
        }
    }
    // Encoding the copied seed keeps its header and pool well-formed, so only the code bytes are
    // random.
    return p.encode();
}

TEST(VmFuzz, RandomAndMutatedImagesNeverCrashTheReaderOrTheMachine) {
    [[maybe_unused]] LeakCheckPause pause;
    // A fixed seed makes every run draw the same images.
    std::mt19937_64 rng(20240611);
    const std::vector<BytecodeProgram> corpus = seeds();
    // Each seed runs unchanged once before any mutation.
    for (const BytecodeProgram& p : corpus) run_image(p.encode());

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int runs = 0;
    // The loop ends after 200,000 runs or 3 seconds, whichever comes first.
    while (runs < 200000 && std::chrono::steady_clock::now() < deadline) {
        const BytecodeProgram& base = corpus[rng() % corpus.size()];
        // The three image kinds take turns by run number.
        switch (runs % 3) {
            case 0: run_image(mutate(base.encode(), rng)); break;
            case 1: run_image(random_code_image(base, rng)); break;
            default: {
                std::vector<std::uint8_t> noise(rng() % 48);
                for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
                // About half of the noise buffers of six bytes or more get this fixed six-byte
                // prefix; the rest stay pure noise.
                if (noise.size() >= 6 && rng() % 2 == 0) {
                    noise[0] = 'O', noise[1] = 'L', noise[2] = 'B', noise[3] = 'C', noise[4] = 0, noise[5] = 1;
                }
                run_image(noise);
                break;
            }
        }
        ++runs;
    }
    RecordProperty("runs", runs);
    // Requires more than 100 runs to finish before the deadline.
    EXPECT_GT(runs, 100);
}

}  // namespace
}  // namespace orlith
