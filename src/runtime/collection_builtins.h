// Collection built-ins for both engines (runtime/engine_builtins.h): lengths,
// ranges, arrays and maps. They check their arguments (the count first, then
// the types) and fail with the shared messages; a failure changes nothing.
//
// Besides the value's own interface they use the binding's
//   E::items(array)           the Array's elements, a ListOf<Value>&
//   E::map_size(map)
//   E::map_find(map, key)     the value of the first pair with an equal key, or null
//   E::map_remove(map, key)   removes that pair, keeping the others' order,
//                             and gives its value (none without one)
//   E::each_pair(map, f)      f(key, value) for every pair, in order
#pragma once

#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/engine_builtins.h"
#include "runtime/messages.h"
#include "runtime/numbers.h"

namespace orlith::runtime::collection_builtins {

// An empty list with room for `count` values, or the built-in's failure when
// that much memory cannot be had (a program can ask for any Int).
template <class V>
Result<ListOf<V>, std::string> reserve_values(std::string_view builtin, std::uint64_t count) {
    ListOf<V> values;
    try {
        if (count > values.max_size()) throw std::length_error("too many elements");
        values.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return err(msg::cannot_allocate(builtin, count));
    } catch (const std::length_error&) {
        return err(msg::cannot_allocate(builtin, count));
    }
    return values;
}

template <class E>
EngineResult<E> len(MachineOf<E>&, ArgsOf<E> args) {
    if (args.empty()) return err(msg::len_expects_argument());
    const ValueOf<E>& v = args[0];
    std::size_t length = 0;
    if (v.is_string()) {
        length = v.as_string().size();
    } else if (v.is_array()) {
        length = E::items(v).size();
    } else if (v.is_tuple()) {
        length = v.as_tuple().size();
    } else if (v.is_map()) {
        length = E::map_size(v);
    } else {
        return err(msg::len_unsupported(v.type_name()));
    }
    return ValueOf<E>::make_int(static_cast<std::int64_t>(length));
}

// The (start, end, step) of a range call, or its failure.
template <class V>
Result<IntRange, std::string> range_arguments(std::span<V> args) {
    switch (args.size()) {
        case 1:
            if (!args[0].is_int()) return err(msg::range_expects_int(args[0].type_name()));
            return int_range(0, args[0].as_int(), 1);
        case 2:
            if (!args[0].is_int() || !args[1].is_int()) {
                return err(msg::range_expects_ints(args[0].type_name(), args[1].type_name()));
            }
            return int_range(args[0].as_int(), args[1].as_int(), 1);
        case 3:
            if (!args[0].is_int() || !args[1].is_int() || !args[2].is_int()) {
                return err(msg::range_expects_three_ints());
            }
            return int_range(args[0].as_int(), args[1].as_int(), args[2].as_int());
        default:
            return err(msg::range_argument_count(args.size()));
    }
}

template <class E>
EngineResult<E> range(MachineOf<E>&, ArgsOf<E> args) {
    using V = ValueOf<E>;
    auto bounds = range_arguments(args);
    if (!bounds) return err(std::move(bounds).error());
    auto values = reserve_values<V>("range", bounds->count);
    if (!values) return err(std::move(values).error());
    for (std::uint64_t i = 0; i < bounds->count; ++i) values->push_back(V::make_int(range_value(*bounds, i)));
    return V::make_array(std::move(values).value());
}

// "push" and "array_push".
template <class E>
EngineResult<E> push(MachineOf<E>&, ArgsOf<E> args) {
    if (args.size() < 2) return err(msg::push_expects_arguments());
    if (!args[0].is_array()) return err(msg::push_expects_array(args[0].type_name()));
    E::items(args[0]).push_back(std::move(args[1]));
    return ValueOf<E>::unit();
}

template <class E>
EngineResult<E> array_new(MachineOf<E>&, ArgsOf<E> args) {
    using V = ValueOf<E>;
    if (args.size() < 2) return err(msg::array_new_expects_arguments());
    if (!args[0].is_int()) return err(msg::array_new_length_type(args[0].type_name()));
    const std::int64_t length = args[0].as_int();
    if (length < 1) return V::make_array();
    auto values = reserve_values<V>("array_new", static_cast<std::uint64_t>(length));
    if (!values) return err(std::move(values).error());
    // Copies of a shared object all refer to that one object.
    values->assign(static_cast<std::size_t>(length), args[1]);
    return V::make_array(std::move(values).value());
}

// The failure of a (map, key) built-in's arguments, if any.
template <BuiltinId kId, class V>
std::optional<std::string> map_and_key_fault(std::span<V> args) {
    if (args.size() < 2) return msg::map_expects_map_and_key(builtins::name(kId));
    if (!args[0].is_map()) return msg::map_first_not_map(builtins::name(kId), args[0].type_name());
    return std::nullopt;
}

template <class E>
EngineResult<E> map_has(MachineOf<E>&, ArgsOf<E> args) {
    if (auto fault = map_and_key_fault<BuiltinId::map_has>(args)) return err(std::move(*fault));
    return ValueOf<E>::make_bool(E::map_find(args[0], args[1]) != nullptr);
}

template <class E>
EngineResult<E> map_get(MachineOf<E>&, ArgsOf<E> args) {
    if (auto fault = map_and_key_fault<BuiltinId::map_get>(args)) return err(std::move(*fault));
    const ValueOf<E>* value = E::map_find(args[0], args[1]);
    return value ? *value : ValueOf<E>::null();
}

template <class E>
EngineResult<E> map_remove(MachineOf<E>&, ArgsOf<E> args) {
    if (auto fault = map_and_key_fault<BuiltinId::map_remove>(args)) return err(std::move(*fault));
    std::optional<ValueOf<E>> removed = E::map_remove(args[0], args[1]);
    return removed ? std::move(*removed) : ValueOf<E>::null();
}

// A new array of the keys (or values) of the map, in pair order.
template <class E, BuiltinId kId, bool kKeys>
EngineResult<E> map_parts(MachineOf<E>&, ArgsOf<E> args) {
    using V = ValueOf<E>;
    if (args.empty()) return err(msg::map_expects_map(builtins::name(kId)));
    if (!args[0].is_map()) return err(msg::map_not_map(builtins::name(kId), args[0].type_name()));
    ListOf<V> parts;
    parts.reserve(E::map_size(args[0]));
    E::each_pair(args[0], [&](const V& key, const V& value) { parts.push_back(kKeys ? key : value); });
    return V::make_array(std::move(parts));
}

template <class E>
auto list() {
    using B = BuiltinId;
    return std::to_array<EngineBuiltin<E>>({
        {B::len, len<E>},
        {B::range, range<E>},
        {B::push, push<E>},
        {B::array_push, push<E>},
        {B::array_new, array_new<E>},
        {B::map_has, map_has<E>},
        {B::map_get, map_get<E>},
        {B::map_remove, map_remove<E>},
        {B::map_keys, map_parts<E, B::map_keys, true>},
        {B::map_values, map_parts<E, B::map_values, false>},
    });
}

}  // namespace orlith::runtime::collection_builtins
