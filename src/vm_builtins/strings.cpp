// Text built-ins: lenient adapters over runtime/text.h. A text argument that
// is missing or not a String is the empty text; none of them fails.
#include <optional>
#include <string>

#include "runtime/text.h"
#include "vm/builtin_table.h"
#include "vm_builtins/arguments.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

// A missing or non-String separator becomes runtime::kDefaultSplitSeparator, and string_array
// turns the pieces into an array of Strings.
VmBuiltinResult str_split(OrlithVM&, std::span<VmValue> args) {
    return string_array(
        runtime::str_split(string_arg(args, 0), string_arg(args, 1, runtime::kDefaultSplitSeparator)));
}

// Trims the one text argument by way of runtime::str_trim.
VmBuiltinResult str_trim(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_string(runtime::str_trim(string_arg(args, 0)));
}

// All three texts are passed in order to runtime::str_replace, and a missing one is the empty
// text.
VmBuiltinResult str_replace(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_string(
        runtime::str_replace(string_arg(args, 0), string_arg(args, 1), string_arg(args, 2)));
}

// The prefix is argument 1 and is checked against argument 0.
VmBuiltinResult str_starts_with(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_bool(runtime::str_starts_with(string_arg(args, 0), string_arg(args, 1)));
}

// The suffix is argument 1 and is checked against argument 0.
VmBuiltinResult str_ends_with(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_bool(runtime::str_ends_with(string_arg(args, 0), string_arg(args, 1)));
}

// Case changes come from runtime::str_to_upper.
VmBuiltinResult str_to_upper(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_string(runtime::str_to_upper(string_arg(args, 0)));
}

// Case changes come from runtime::str_to_lower.
VmBuiltinResult str_to_lower(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_string(runtime::str_to_lower(string_arg(args, 0)));
}

// Looks for argument 1 inside argument 0.
VmBuiltinResult str_contains(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_bool(runtime::str_contains(string_arg(args, 0), string_arg(args, 1)));
}

// The Int comes straight from runtime::str_index_of.
VmBuiltinResult str_index_of(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_int(runtime::str_index_of(string_arg(args, 0), string_arg(args, 1)));
}

// Start 0 and no end with fewer than two arguments: the whole text.
VmBuiltinResult str_substring(OrlithVM&, std::span<VmValue> args) {
    // The end stays empty unless argument 2 is an Int, so a Float end such as ("hello", 1, 3.0)
    // behaves like ("hello", 1).
    std::optional<std::int64_t> end;
    if (args.size() >= 3 && args[2].is_int()) end = args[2].as_int();
    // The start goes through int_arg and the end through the optional built above, and
    // runtime::str_substring gets both.
    return VmValue::make_string(runtime::str_substring(string_arg(args, 0), int_arg(args, 1), end));
}

}  // namespace

// Each id is tied to its handler with no intrinsic, so the run loop always calls these handlers.
void register_strings() {
    vm::register_builtin(BuiltinId::str_split, str_split);
    vm::register_builtin(BuiltinId::str_trim, str_trim);
    vm::register_builtin(BuiltinId::str_replace, str_replace);
    vm::register_builtin(BuiltinId::str_starts_with, str_starts_with);
    vm::register_builtin(BuiltinId::str_ends_with, str_ends_with);
    vm::register_builtin(BuiltinId::str_to_upper, str_to_upper);
    vm::register_builtin(BuiltinId::str_to_lower, str_to_lower);
    vm::register_builtin(BuiltinId::str_contains, str_contains);
    vm::register_builtin(BuiltinId::str_index_of, str_index_of);
    vm::register_builtin(BuiltinId::str_substring, str_substring);
}

}  // namespace orlith::vm_builtins
