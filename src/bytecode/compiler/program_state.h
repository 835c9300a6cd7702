// What every code unit of one compile shares: the constant pool, the
// embedded type checker, the function table, the extern names and the first
// error. The top-level code and each function body are compiled by their own
// CodeGen over this one state, so the pool and the checker are never copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "bytecode/compiler/constant_pool.h"
#include "semantics/string_map.h"
#include "semantics/type_checker.h"

namespace orlith::compiler {

struct ProgramState {
    ConstantPool pool;
    TypeChecker checker;
    // Each user function and struct constructor by name: its Function constant.
    StringMap<std::size_t> functions;
    // The names of the functions and structs in source order, for the
    // method-call fallback that must not depend on hash order.
    std::vector<std::string> declarations;
    std::unordered_set<std::string, StringHash, std::equal_to<>> externs;
    // Each built-in or extern named as a value: the Function constant that
    // calls it with its own arguments.
    StringMap<std::size_t> builtin_values;
    // Where the code being compiled stands: a constant the pool has no room
    // for is refused there (PlaceOf).
    Span place{};
    // The first compile error; once set, compiling stops at the next statement.
    std::optional<std::string> error;

    void fail(std::string message) {
        if (!error) error = std::move(message);
    }
    bool failed() const { return error.has_value(); }

    // Adds a constant and returns its index, failing the compile when the
    // index no longer fits an instruction operand.
    std::size_t constant(Constant constant);
    // k(text): the index of a String constant.
    std::size_t name(std::string_view text) { return constant(Constant::make_string(std::string(text))); }

    // Called by name, a built-in of the compiler's list or an extern name
    // compiles to CallBuiltin.
    bool is_builtin_call(std::string_view callee) const;
};

// While it lives, the code compiled stands at `span`; the place before
// comes back after it.
class PlaceOf {
public:
    PlaceOf(ProgramState& state, const Span& span)
        : state_(state), saved_(std::exchange(state.place, span)) {}
    ~PlaceOf() { state_.place = saved_; }
    PlaceOf(const PlaceOf&) = delete;
    PlaceOf& operator=(const PlaceOf&) = delete;

private:
    ProgramState& state_;
    Span saved_;
};

}  // namespace orlith::compiler
