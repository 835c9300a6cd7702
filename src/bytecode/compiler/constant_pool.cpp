/*
 * Holds the de-duplicating constant pool, with a hash index for each constant kind. `add` asks
 * `find` for an equal entry and appends and indexes the constant only when there is none.
 * `replace` keeps the indexes in step: it updates one name list for a function or struct swap and
 * rebuilds everything otherwise. The indexes keep the lowest index for a value, so a lookup gives
 * the same answer as a scan from entry 0.
 */
#include "bytecode/compiler/constant_pool.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace orlith::compiler {

namespace {

// The key a float is indexed under, or none for a NaN (which equals nothing).
std::optional<std::uint64_t> float_key(double value) {
    // A NaN gets no key, so `find` never matches it and each NaN added becomes a new entry that
    // stays out of `floats_`.
    if (std::isnan(value)) return std::nullopt;
    // Storing 0.0 clears the sign bit, so `bit_cast` gives both zeros one key.
    if (value == 0.0) value = 0.0;  // -0.0 == 0.0
    return std::bit_cast<std::uint64_t>(value);
}

// Null for scalar constants, which also tells `unindex_entry` and `replace` that an entry is not
// in `named_`.
const std::string* proto_name(const Constant& constant) {
    if (const auto* fn = constant.as_function()) return &fn->name;
    if (const auto* def = constant.as_struct_def()) return &def->name;
    return nullptr;
}

template <typename Map, typename Key>
std::optional<std::size_t> lookup(const Map& map, const Key& key) {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

}  // namespace

std::optional<std::size_t> ConstantPool::find(const Constant& constant) const {
    switch (constant.tag()) {
        case Constant::Tag::Int:
            return lookup(ints_, *constant.as_int());
        case Constant::Tag::Float: {
            auto key = float_key(*constant.as_float());
            if (!key) return std::nullopt;
            return lookup(floats_, *key);
        }
        case Constant::Tag::String:
            return lookup(strings_, *constant.as_string());
        case Constant::Tag::Bool:
            // Slot 1 holds true and slot 0 holds false.
            return bools_[*constant.as_bool() ? 1 : 0];
        case Constant::Tag::Unit:
            return unit_;
        case Constant::Tag::Function:
        case Constant::Tag::StructDef: {
            auto it = named_.find(*proto_name(constant));
            if (it == named_.end()) return std::nullopt;
            // Each list is kept sorted, so the first match is the earliest equal entry.
            for (std::size_t index : it->second) {
                // Same variant and same content (no floats inside, so == is exact).
                if (entries_[index] == constant) return index;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void ConstantPool::index_entry(std::size_t index) {
    const Constant& constant = entries_[index];
    switch (constant.tag()) {
        case Constant::Tag::Int:
            // `try_emplace` leaves an existing mapping alone, so a later duplicate never displaces
            // the first index for a value.
            ints_.try_emplace(*constant.as_int(), index);
            break;
        case Constant::Tag::Float:
            if (auto key = float_key(*constant.as_float())) floats_.try_emplace(*key, index);
            break;
        case Constant::Tag::String:
            strings_.try_emplace(*constant.as_string(), index);
            break;
        case Constant::Tag::Bool:
            if (!bools_[*constant.as_bool() ? 1 : 0]) bools_[*constant.as_bool() ? 1 : 0] = index;
            break;
        case Constant::Tag::Unit:
            if (!unit_) unit_ = index;
            break;
        case Constant::Tag::Function:
        case Constant::Tag::StructDef: {
            auto& list = named_[*proto_name(constant)];
            // Sorted insertion keeps the list in pool order even when `replace` re-indexes an
            // older index after newer ones.
            list.insert(std::lower_bound(list.begin(), list.end(), index), index);
            break;
        }
    }
}

void ConstantPool::unindex_entry(std::size_t index) {
    const std::string* name = proto_name(entries_[index]);
    if (name == nullptr) return;
    auto it = named_.find(*name);
    if (it == named_.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), index), list.end());
}

std::size_t ConstantPool::add(Constant constant) {
    // For example, Int 5 first added at index 3 makes every later `add` of Int 5 return 3 and
    // append nothing.
    if (auto existing = find(constant)) return *existing;
    entries_.push_back(std::move(constant));
    index_entry(entries_.size() - 1);
    return entries_.size() - 1;
}

void ConstantPool::replace(std::size_t index, Constant constant) {
    // Scalar indexes never held a named entry's index, so only its name list needs updating.
    if (proto_name(entries_[index]) != nullptr && proto_name(constant) != nullptr) {
        // The compiler's one use: a function placeholder receiving its body.
        unindex_entry(index);
        entries_[index] = std::move(constant);
        index_entry(index);
        return;
    }
    // Any other replacement may change which entry comes first for a scalar
    // value, so the index is rebuilt from scratch.
    entries_[index] = std::move(constant);
    rebuild_index();
}

void ConstantPool::rebuild_index() {
    ints_.clear();
    floats_.clear();
    strings_.clear();
    bools_[0].reset();
    bools_[1].reset();
    unit_.reset();
    named_.clear();
    // Entries are indexed in ascending order, so `try_emplace` leaves each value mapped to its
    // lowest index.
    for (std::size_t i = 0; i < entries_.size(); ++i) index_entry(i);
}

}  // namespace orlith::compiler
