// Collection built-ins: lengths, ranges, arrays and maps. They check their
// arguments (the count first, then the types) and fail with the shared
// messages; a failure changes nothing.
#include <new>
#include <stdexcept>

#include "interpreter/builtins/arguments.h"
#include "interpreter/builtins/builtin_table.h"
#include "runtime/messages.h"

namespace orlith::interpreter {
namespace {

namespace msg = runtime::msg;

// An empty list with room for `count` values, or the built-in's failure when
// that much memory cannot be had (a program can ask for any Int).
Result<std::vector<Value>, std::string> reserve_values(std::string_view builtin, std::uint64_t count) {
    std::vector<Value> values;
    try {
        // Checking `max_size` before `reserve` turns a count that is too large for the vector, or
        // for `size_t`, into the same allocation failure as running out of memory. This also makes
        // the cast below lossless.
        if (count > values.max_size()) throw std::length_error("too many elements");
        values.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return err(msg::cannot_allocate(builtin, count));
    } catch (const std::length_error&) {
        return err(msg::cannot_allocate(builtin, count));
    }
    // On success the vector is empty but already has room for `count` values, so later appends do
    // not reallocate.
    return values;
}

BuiltinResult len(Interpreter&, std::span<Value> args) {
    // A missing argument fails before the kind is looked at.
    if (args.empty()) return err(msg::len_expects_argument());
    const Value& v = args[0];
    switch (v.kind()) {
        // A String's length is the byte size of its text, not a count of characters.
        case ValueKind::String: return Value::make_int(static_cast<std::int64_t>(v.as_string().size()));
        case ValueKind::Array: return Value::make_int(static_cast<std::int64_t>(v.as_array().size()));
        case ValueKind::Tuple: return Value::make_int(static_cast<std::int64_t>(v.as_tuple().size()));
        case ValueKind::Map: return Value::make_int(static_cast<std::int64_t>(v.as_map().size()));
        default: return err(msg::len_unsupported(v.type_name()));
    }
}

// The argument count picks the form: one Int n gives `range_spec(0, n, 1)`, two give start and end
// with step 1, and three add an explicit step. Zero or more than three arguments fail with the
// count. The element count and values come from `runtime::range_spec`.
Result<runtime::RangeSpec, std::string> range_arguments(std::span<Value> args) {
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
            if (!args[0].is_int() || !args[1].is_int() || !args[2].is_int()) return err(msg::range_expects_three_ints());
            return runtime::range_spec(args[0].as_int(), args[1].as_int(), args[2].as_int());
        default: return err(msg::range_argument_count(args.size()));
    }
}

BuiltinResult range(Interpreter&, std::span<Value> args) {
    auto spec = range_arguments(args);
    if (!spec) return err(std::move(spec).error());
    // Space for every element is reserved before any is made, so a huge range fails at once with
    // the allocation message instead of part-way through.
    auto values = reserve_values("range", spec->count);
    if (!values) return err(std::move(values).error());
    for (std::uint64_t i = 0; i < spec->count; ++i) values->push_back(Value::make_int(runtime::range_value(*spec, i)));
    return Value::make_array(std::move(values).value());
}

// Extra arguments are ignored.
BuiltinResult push(Interpreter&, std::span<Value> args) {
    if (args.size() < 2) return err(msg::push_expects_arguments());
    if (!args[0].is_array()) return err(msg::push_expects_array(args[0].type_name()));
    // Changes the first argument's array in place and moves the pushed value out of the argument
    // span, as handlers are allowed to do.
    args[0].as_array().push_back(std::move(args[1]));
    return Value::unit();
}

BuiltinResult array_new(Interpreter&, std::span<Value> args) {
    if (args.size() < 2) return err(msg::array_new_expects_arguments());
    if (!args[0].is_int()) return err(msg::array_new_length_type(args[0].type_name()));
    const std::int64_t length = args[0].as_int();
    // Zero or any negative length gives an empty array without reserving anything.
    if (length < 1) return Value::make_array();
    auto values = reserve_values("array_new", static_cast<std::uint64_t>(length));
    if (!values) return err(std::move(values).error());
    // Copies the second argument into every slot. For example, `array_new(3, 0)` gives `[0, 0,
    // 0]`.
    values->assign(static_cast<std::size_t>(length), args[1]);
    return Value::make_array(std::move(values).value());
}

// The key's type is not checked here. The returned pointer refers into `args[0]`, so it is only
// valid while the argument span lives.
Result<MapObject*, std::string> map_and_key(std::string_view builtin, std::span<Value> args) {
    if (args.size() < 2) return err(msg::map_expects_map_and_key(builtin));
    if (!args[0].is_map()) return err(msg::map_first_not_map(builtin, args[0].type_name()));
    return &args[0].map_object();
}

BuiltinResult map_has(Interpreter&, std::span<Value> args) {
    auto map = map_and_key("map_has", args);
    if (!map) return err(std::move(map).error());
    return Value::make_bool((*map)->find(args[1]) != nullptr);
}

BuiltinResult map_get(Interpreter&, std::span<Value> args) {
    auto map = map_and_key("map_get", args);
    if (!map) return err(std::move(map).error());
    const Value* v = (*map)->find(args[1]);
    // The stored value is copied out. A missing key and a key mapped to null both give null.
    return v ? *v : Value::null();
}

BuiltinResult map_remove(Interpreter&, std::span<Value> args) {
    auto map = map_and_key("map_remove", args);
    if (!map) return err(std::move(map).error());
    std::optional<Value> removed = (*map)->remove(args[1]);
    // The removed value is moved into the result. A missing key gives null.
    return removed ? std::move(*removed) : Value::null();
}

// `kKeys` chooses keys or values. Each one is copied in the map's own iteration order.
template <bool kKeys>
BuiltinResult map_parts(std::string_view builtin, std::span<Value> args) {
    if (args.empty()) return err(msg::map_expects_map(builtin));
    if (!args[0].is_map()) return err(msg::map_not_map(builtin, args[0].type_name()));
    std::vector<Value> parts;
    parts.reserve(args[0].as_map().size());
    for (const auto& [k, v] : args[0].as_map()) parts.push_back(kKeys ? k : v);
    return Value::make_array(std::move(parts));
}

BuiltinResult map_keys(Interpreter&, std::span<Value> args) { return map_parts<true>("map_keys", args); }
BuiltinResult map_values(Interpreter&, std::span<Value> args) { return map_parts<false>("map_values", args); }

}  // namespace

void register_collections(BuiltinTable& t) {
    using B = BuiltinId;
    t[builtins::index(B::len)] = len;
    t[builtins::index(B::range)] = range;
    t[builtins::index(B::push)] = push;
    // `array_push` is a second name for the same handler as `push`.
    t[builtins::index(B::array_push)] = push;
    t[builtins::index(B::array_new)] = array_new;
    t[builtins::index(B::map_has)] = map_has;
    t[builtins::index(B::map_get)] = map_get;
    t[builtins::index(B::map_remove)] = map_remove;
    t[builtins::index(B::map_keys)] = map_keys;
    t[builtins::index(B::map_values)] = map_values;
}

}  // namespace orlith::interpreter
