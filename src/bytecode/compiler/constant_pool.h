// The constant pool under construction, with de-duplication: adding a
// constant equal to an existing entry returns the first such entry's index.
// Equality is the compiler's own, not Constant::operator==: floats compare by
// IEEE rules (0.0 and -0.0 share an entry, a NaN never matches), functions by
// name, arity and code, struct definitions by name and fields.
//
// Each variant is indexed so a lookup costs a hash probe instead of a scan of
// the whole pool; the result is the same as scanning from the first entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "bytecode/program.h"
#include "semantics/string_map.h"

namespace orlith::compiler {

class ConstantPool {
public:
    // The index of an entry equal to `constant`, appending it when there is
    // none. Indices are not limited here; the caller checks the operand width.
    std::size_t add(Constant constant);

    // Overwrites entry `index` (a function placeholder receiving its body).
    void replace(std::size_t index, Constant constant);

    std::size_t size() const { return entries_.size(); }
    const Constant& at(std::size_t index) const { return entries_[index]; }
    std::vector<Constant> take() && { return std::move(entries_); }

private:
    std::optional<std::size_t> find(const Constant& constant) const;
    void index_entry(std::size_t index);
    void unindex_entry(std::size_t index);
    void rebuild_index();

    std::vector<Constant> entries_;
    std::unordered_map<std::int64_t, std::size_t> ints_;
    std::unordered_map<std::uint64_t, std::size_t> floats_;  // by bit pattern, -0.0 stored as 0.0
    StringMap<std::size_t> strings_;
    std::optional<std::size_t> bools_[2];
    std::optional<std::size_t> unit_;
    // Functions and struct definitions by name: every entry with that name,
    // in pool order; a lookup compares the whole constant.
    StringMap<std::vector<std::size_t>> named_;
};

}  // namespace orlith::compiler
