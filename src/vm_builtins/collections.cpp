// Collection built-ins: lengths, ranges, arrays and maps. They check their
// arguments (the count first, then the types) and fail with the shared
// messages; a failure changes nothing.
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/messages.h"
#include "runtime/numbers.h"
#include "vm/builtin_table.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

namespace msg = runtime::msg;

// An empty list with room for `count` values, or the built-in's failure when
// that much memory cannot be had (a program can ask for any Int).
Result<std::vector<VmValue>, std::string> reserve_values(std::string_view builtin, std::uint64_t count) {
    // The count is checked against max_size before the cast, because a count beyond size_t's range
    // would otherwise be truncated. A length_error thrown here and one thrown by reserve both
    // reach the same handler as bad_alloc, so each gives cannot_allocate. On success the vector is
    // empty but its capacity is at least count, so the callers' later pushes do not reallocate.
    std::vector<VmValue> values;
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

VmBuiltinResult len(OrlithVM&, std::span<VmValue> args) {
    if (args.empty()) return err(msg::len_expects_argument());
    const VmValue& v = args[0];
    // A String's length is whatever string_object().size() counts. A Map's length is its number of
    // entries. Any other tag fails, naming its type.
    switch (v.tag()) {
        case VmTag::String:
            return VmValue::make_int(static_cast<std::int64_t>(v.string_object().size()));
        case VmTag::Array:
            return VmValue::make_int(static_cast<std::int64_t>(v.as_array().items.size()));
        case VmTag::Tuple:
            return VmValue::make_int(static_cast<std::int64_t>(v.as_tuple().size()));
        case VmTag::Map:
            return VmValue::make_int(static_cast<std::int64_t>(v.as_map().entries.size()));
        default:
            return err(msg::len_unsupported(v.type_name()));
    }
}

// The (start, end, step) of a range call, or its failure.
Result<runtime::RangeSpec, std::string> range_arguments(std::span<VmValue> args) {
    // The number of arguments picks the form: range(3) becomes spec(0, 3, 1), range(2, 5) becomes
    // spec(2, 5, 1), and three Ints pass their own step. Zero arguments, or more than three, fail
    // with the count. The two-argument message names both types even when only one of them is
    // wrong.
    switch (args.size()) {
        case 1:
            if (!args[0].is_int()) return err(msg::range_expects_int(args[0].type_name()));
            return runtime::range_spec(0, args[0].as_int(), 1);
        case 2:
            if (!args[0].is_int() || !args[1].is_int()) {
                return err(msg::range_expects_ints(args[0].type_name(), args[1].type_name()));
            }
            return runtime::range_spec(args[0].as_int(), args[1].as_int(), 1);
        case 3:
            if (!args[0].is_int() || !args[1].is_int() || !args[2].is_int()) {
                return err(msg::range_expects_three_ints());
            }
            return runtime::range_spec(args[0].as_int(), args[1].as_int(), args[2].as_int());
        default:
            return err(msg::range_argument_count(args.size()));
    }
}

VmBuiltinResult range(OrlithVM&, std::span<VmValue> args) {
    auto spec = range_arguments(args);
    if (!spec) return err(std::move(spec).error());
    // Reserving for spec->count before any value is made means a huge range fails with
    // cannot_allocate and builds nothing. Each element then comes from range_value at its index i.
    auto values = reserve_values("range", spec->count);
    if (!values) return err(std::move(values).error());
    for (std::uint64_t i = 0; i < spec->count; ++i) {
        values->push_back(VmValue::make_int(runtime::range_value(*spec, i)));
    }
    return VmValue::make_array(std::move(values).value());
}

// "push" and "array_push".
VmBuiltinResult push(OrlithVM&, std::span<VmValue> args) {
    if (args.size() < 2) return err(msg::push_expects_arguments());
    if (!args[0].is_array()) return err(msg::push_expects_array(args[0].type_name()));
    // The second argument is moved rather than copied into the array, which changes in place; the
    // call gives Unit.
    args[0].as_array().items.push_back(std::move(args[1]));
    return VmValue::unit();
}

VmBuiltinResult array_new(OrlithVM&, std::span<VmValue> args) {
    if (args.size() < 2) return err(msg::array_new_expects_arguments());
    if (!args[0].is_int()) return err(msg::array_new_length_type(args[0].type_name()));
    const std::int64_t length = args[0].as_int();
    // A zero or negative length gives an empty array instead of a failure, for example
    // array_new(-5, x) gives []. The signed length is cast to unsigned only after this case is
    // excluded.
    if (length < 1) return VmValue::make_array();
    auto values = reserve_values("array_new", static_cast<std::uint64_t>(length));
    if (!values) return err(std::move(values).error());
    // Copies of a shared object all refer to that one object.
    values->assign(static_cast<std::size_t>(length), args[1]);
    return VmValue::make_array(std::move(values).value());
}

// The map of a (map, key) built-in, or its failure.
Result<VmMap*, std::string> map_and_key(std::string_view builtin, std::span<VmValue> args) {
    // Only the map is checked. The key at args[1] may be a value of any variant, and the returned
    // pointer refers into args[0].
    if (args.size() < 2) return err(msg::map_expects_map_and_key(builtin));
    if (!args[0].is_map()) return err(msg::map_first_not_map(builtin, args[0].type_name()));
    return &args[0].as_map();
}

VmBuiltinResult map_has(OrlithVM&, std::span<VmValue> args) {
    auto map = map_and_key("map_has", args);
    if (!map) return err(std::move(map).error());
    return VmValue::make_bool((*map)->find(args[1]) != nullptr);
}

VmBuiltinResult map_get(OrlithVM&, std::span<VmValue> args) {
    auto map = map_and_key("map_get", args);
    if (!map) return err(std::move(map).error());
    const VmValue* value = (*map)->find(args[1]);
    // A copy of the stored value comes back, or null when the key is missing, so a key that holds
    // null cannot be told apart from a missing key.
    return value ? *value : VmValue::null();
}

VmBuiltinResult map_remove(OrlithVM&, std::span<VmValue> args) {
    auto map = map_and_key("map_remove", args);
    if (!map) return err(std::move(map).error());
    // The search compares keys with equals and stops at the first match. The value is moved out
    // before erase destroys the entry. Vector erase keeps the remaining pairs in their order.
    std::vector<VmMapEntry>& entries = (*map)->entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->key.equals(args[1])) {
            VmValue removed = std::move(it->value);
            entries.erase(it);
            return removed;
        }
    }
    return VmValue::null();
}

// The map of a (map) built-in, or its failure.
Result<const VmMap*, std::string> map_only(std::string_view builtin, std::span<VmValue> args) {
    if (args.empty()) return err(msg::map_expects_map(builtin));
    if (!args[0].is_map()) return err(msg::map_not_map(builtin, args[0].type_name()));
    return &args[0].as_map();
}

// A new array of the keys (or values) of the map, in pair order.
template <VmValue VmMapEntry::*kPart>
VmBuiltinResult map_parts(std::string_view builtin, std::span<VmValue> args) {
    auto map = map_only(builtin, args);
    if (!map) return err(std::move(map).error());
    std::vector<VmValue> parts;
    parts.reserve((*map)->entries.size());
    for (const VmMapEntry& entry : (*map)->entries) parts.push_back(entry.*kPart);
    return VmValue::make_array(std::move(parts));
}

VmBuiltinResult map_keys(OrlithVM&, std::span<VmValue> args) {
    return map_parts<&VmMapEntry::key>("map_keys", args);
}

VmBuiltinResult map_values(OrlithVM&, std::span<VmValue> args) {
    return map_parts<&VmMapEntry::value>("map_values", args);
}

}  // namespace

void register_collections() {
    // len, push, array_push, map_has and map_get are also given an intrinsic, while the other
    // built-ins get only a handler; push and array_push share one function.
    vm::register_builtin(BuiltinId::len, len, vm::Intrinsic::Len);
    vm::register_builtin(BuiltinId::range, range);
    vm::register_builtin(BuiltinId::push, push, vm::Intrinsic::Push);
    vm::register_builtin(BuiltinId::array_push, push, vm::Intrinsic::Push);
    vm::register_builtin(BuiltinId::array_new, array_new);
    vm::register_builtin(BuiltinId::map_has, map_has, vm::Intrinsic::MapHas);
    vm::register_builtin(BuiltinId::map_get, map_get, vm::Intrinsic::MapGet);
    vm::register_builtin(BuiltinId::map_remove, map_remove);
    vm::register_builtin(BuiltinId::map_keys, map_keys);
    vm::register_builtin(BuiltinId::map_values, map_values);
}

}  // namespace orlith::vm_builtins
