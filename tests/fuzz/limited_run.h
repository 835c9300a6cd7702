// What the program harnesses share: a machine with the side-effect-free
// built-ins, a cycle limit, captured output and empty scripted input, so a
// generated program can loop, print and read without touching the host.
#pragma once

#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "bytecode/program.h"
#include "vm/machine.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::fuzz {

inline constexpr std::uint64_t kCycleLimit = 5000;

// Once per process. Files, processes, the network, threads, time and
// machine devices stay unregistered: a generated call to one of them is a
// run-time error like any other.
inline void prepare_machine_harness() {
    vm_builtins::register_console();
    vm_builtins::register_assertions();
    vm_builtins::register_collections();
    vm_builtins::register_strings();
    vm_builtins::register_numbers();
    vm_builtins::register_json();
    // Programs may build cyclic arrays and maps, which the language never
    // frees; they are not leaks of the machine.
    __lsan_disable();
}

inline void run_limited(const BytecodeProgram& program) {
    OrlithVM vm;
    vm.set_cycle_limit(kCycleLimit);
    vm.with_output_sink(std::make_shared<std::vector<std::string>>());
    vm.with_input_sink(std::make_shared<std::deque<std::string>>());
    (void)vm.execute(program);
}

}  // namespace orlith::fuzz
