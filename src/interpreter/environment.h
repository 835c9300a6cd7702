// Environment: the interpreter's global scope, the bindings of names to
// values that every function body and top-level statement sees.
//
// Scopes inside a function body or a top-level block are not Environments:
// which binding a name in such a block denotes is fixed by where its `let`
// stands, so those bindings live in numbered slots of the running call,
// resolved once when the code is prepared. Everything else (functions,
// structs, top-level variables, the built-ins) lives here and is looked up
// when it is used, so a body sees every global that exists when it runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/symbols.h"
#include "interpreter/value.h"

namespace orlith {

class Environment {
public:
    // Binds the name, replacing an earlier binding of it.
    void define(std::string_view name, Value value) { define(interpreter::intern(name), std::move(value)); }
    void define(Symbol name, Value value);

    // A copy of the bound value, or nothing.
    std::optional<Value> get(std::string_view name) const;
    // The value bound to a name, or null; a name never seen stays unseen.
    const Value* find(std::string_view name) const {
        const std::optional<Symbol> symbol = interpreter::find_symbol(name);
        return symbol ? find(*symbol) : nullptr;
    }
    // The bound value, or null.
    const Value* find(Symbol name) const noexcept {
        return name < slots_.size() && slots_[name].bound ? &slots_[name].value : nullptr;
    }
    Value* find(Symbol name) noexcept {
        return name < slots_.size() && slots_[name].bound ? &slots_[name].value : nullptr;
    }

    // Replaces the value of a bound name and gives true; false (and nothing
    // bound) when the name is not bound.
    bool assign(std::string_view name, Value value) {
        const std::optional<Symbol> symbol = interpreter::find_symbol(name);
        return symbol && assign(*symbol, std::move(value));
    }
    bool assign(Symbol name, Value value);

    // Every binding, sorted by name in byte order.
    std::vector<std::pair<std::string, Value>> all_bindings() const;

    // Drops every binding (the functions bound here refer back to the code
    // that refers to this scope's owner).
    void clear() noexcept;

private:
    struct Slot {
        Value value;
        bool bound = false;
    };
    std::vector<Slot> slots_;  // indexed by symbol
};

}  // namespace orlith
