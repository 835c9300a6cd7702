/*
 * Global bindings live in a vector indexed by interned symbol, each slot marked bound or unbound.
 * define grows the vector and binds, assign replaces only an already bound slot, and lookups treat
 * unbound or out-of-range symbols as absent.
 */
#include "interpreter/environment.h"

#include <algorithm>

namespace orlith {

void Environment::define(Symbol name, Value value) {
    // A symbol past the end grows the vector to just cover it (symbol 5 with 3 slots gives 6); the
    // new slots start unbound.
    if (name >= slots_.size()) slots_.resize(std::size_t{name} + 1);
    slots_[name].value = std::move(value);
    slots_[name].bound = true;
}

std::optional<Value> Environment::get(std::string_view name) const {
    if (const Value* v = find(name)) return *v;
    return std::nullopt;
}

bool Environment::assign(Symbol name, Value value) {
    // An unbound slot refuses, so assign never creates a binding.
    if (name >= slots_.size() || !slots_[name].bound) return false;
    slots_[name].value = std::move(value);
    return true;
}

std::vector<std::pair<std::string, Value>> Environment::all_bindings() const {
    std::vector<std::pair<std::string, Value>> out;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].bound) out.emplace_back(interpreter::symbol_name(static_cast<Symbol>(i)), slots_[i].value);
    }
    // Slots are ordered by symbol number, not by name, hence the sort.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

void Environment::clear() noexcept {
    // Values released here may release more; moving the slots out first
    // keeps this scope consistent while that happens.
    std::vector<Slot> old;
    old.swap(slots_);
}

}  // namespace orlith
