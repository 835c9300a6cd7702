// Hand assembly of programs for the machine's tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bytecode/instruction.h"
#include "bytecode/program.h"
#include "vm/machine.h"

namespace orlith::test {

// Instructions appended one by one, with forward jumps patched later.
class Code {
public:
    Code& op(Opcode o, std::uint32_t a = 0, std::uint8_t b = 0) {
        bytecode::emit(bytes, o, a, b);
        return *this;
    }
    Code& raw(std::initializer_list<std::uint8_t> more) {
        bytes.insert(bytes.end(), more);
        return *this;
    }
    std::uint32_t here() const { return static_cast<std::uint32_t>(bytes.size()); }
    // Emits a jump (or SetupTry) with a placeholder target; returns where the
    // target goes.
    std::size_t jump(Opcode o) {
        op(o, 0);
        return bytes.size() - 4;
    }
    // Points a placeholder at the current end of the code.
    Code& land(std::size_t placeholder) {
        bytecode::patch_u32(bytes, placeholder, here());
        return *this;
    }

    std::vector<std::uint8_t> bytes;
};

// A constant pool being filled; each adder returns the new index.
class Pool {
public:
    std::uint16_t add(Constant c) {
        constants.push_back(std::move(c));
        return static_cast<std::uint16_t>(constants.size() - 1);
    }
    std::uint16_t integer(std::int64_t v) { return add(Constant::make_int(v)); }
    std::uint16_t number(double v) { return add(Constant::make_float(v)); }
    std::uint16_t text(std::string v) { return add(Constant::make_string(std::move(v))); }
    std::uint16_t flag(bool v) { return add(Constant::make_bool(v)); }
    std::uint16_t unit() { return add(Constant::make_unit()); }
    std::uint16_t function(std::string name, std::uint32_t arity, const Code& code) {
        return add(Constant::make_function(FunctionProto{std::move(name), code.bytes, arity}));
    }
    std::uint16_t struct_def(std::string name, std::vector<std::string> fields) {
        return add(Constant::make_struct_def(StructDefProto{std::move(name), std::move(fields)}));
    }

    BytecodeProgram program(const Code& top) const {
        BytecodeProgram p;
        p.constants = constants;
        p.code = top.bytes;
        return p;
    }

    std::vector<Constant> constants;
};

// A hand-assembled program and the outcome it must have, for tables of cases.
struct Case {
    const char* name;
    std::function<void(Pool&, Code&)> build;
    std::string expected;
};

// Runs `code` as a function named "<test>" (so the run's final value, not
// just an Int, can be inspected) and describes the outcome: "=> Type display" or
// "!! message".
inline std::string outcome(OrlithVM& vm, const Pool& pool, const Code& code) {
    Pool with_entry = pool;
    with_entry.function("<test>", 0, code);
    auto result = vm.execute_function(with_entry.program(Code{}), "<test>");
    if (!result) return "!! " + result.error().message;
    return "=> " + std::string(result.value().type_name()) + " " + result.value().display();
}

inline std::string outcome(const Pool& pool, const Code& code) {
    OrlithVM vm;
    return outcome(vm, pool, code);
}

}  // namespace orlith::test
