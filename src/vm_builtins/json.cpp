// JSON built-ins: thin adapters over the shared text queries. All lenient:
// a missing or non-String document or path is the empty text (an empty
// document does not parse, an empty path selects the whole document), and
// none of them fails.
#include "json/text_queries.h"
#include "vm/builtin_table.h"
#include "vm_builtins/arguments.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

// Exactly a Bool or a Float; anything else counts as false or 0.0.
bool bool_arg(std::span<VmValue> args, std::size_t i) {
    return i < args.size() && args[i].is_bool() && args[i].as_bool();
}

double float_arg(std::span<VmValue> args, std::size_t i) {
    return i < args.size() && args[i].is_float() ? args[i].as_float() : 0.0;
}

VmBuiltinResult json_is_valid(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_bool(json::text_is_valid(string_arg(args, 0)));
}

VmBuiltinResult json_get_str(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_string(json::text_get_str(string_arg(args, 0), string_arg(args, 1)));
}

VmBuiltinResult json_get_int(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_int(json::text_get_int(string_arg(args, 0), string_arg(args, 1)));
}

VmBuiltinResult json_get_float(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_float(json::text_get_float(string_arg(args, 0), string_arg(args, 1)));
}

VmBuiltinResult json_get_bool(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_bool(json::text_get_bool(string_arg(args, 0), string_arg(args, 1)));
}

VmBuiltinResult json_get_type(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_string(json::text_get_type(string_arg(args, 0), string_arg(args, 1)));
}

VmBuiltinResult json_stringify_str(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_string(json::stringify_str(string_arg(args, 0)));
}

// The Int goes through a double, so integers beyond 2^53 lose precision.
VmBuiltinResult json_stringify_int(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_string(json::stringify_number(static_cast<double>(int_arg(args, 0))));
}

VmBuiltinResult json_stringify_bool(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_string(json::stringify_bool(bool_arg(args, 0)));
}

// Only a Float counts: an Int argument writes 0.
VmBuiltinResult json_stringify_float(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_string(json::stringify_number(float_arg(args, 0)));
}

}  // namespace

void register_json() {
    vm::register_builtin(BuiltinId::json_is_valid, json_is_valid);
    vm::register_builtin(BuiltinId::json_get_str, json_get_str);
    vm::register_builtin(BuiltinId::json_get_int, json_get_int);
    vm::register_builtin(BuiltinId::json_get_float, json_get_float);
    vm::register_builtin(BuiltinId::json_get_bool, json_get_bool);
    vm::register_builtin(BuiltinId::json_get_type, json_get_type);
    vm::register_builtin(BuiltinId::json_stringify_str, json_stringify_str);
    vm::register_builtin(BuiltinId::json_stringify_int, json_stringify_int);
    vm::register_builtin(BuiltinId::json_stringify_bool, json_stringify_bool);
    vm::register_builtin(BuiltinId::json_stringify_float, json_stringify_float);
}

}  // namespace orlith::vm_builtins
