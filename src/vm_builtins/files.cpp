// File built-ins. The strict ones ("fs_read_to_string" to "fs_list_dir")
// check their arguments and fail with the shared messages; the others are
// lenient. System failures never fail a call: each built-in gives its
// failure value (false, -1, the empty text, an empty array).
#include "runtime/files.h"

#include <string>

#include "runtime/messages.h"
#include "vm/builtin_table.h"
#include "vm_builtins/arguments.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

namespace msg = runtime::msg;

// The path of a strict one-argument built-in, or its failure.
Result<std::string_view, std::string> strict_path(std::string_view builtin, std::span<VmValue> args) {
    if (args.empty()) return err(msg::fs_expects_path(builtin));
    if (!args[0].is_string()) return err(msg::fs_path_type(builtin, args[0].type_name()));
    return args[0].as_string();
}

// A strict (path) built-in whose runtime function gives a Bool.
template <bool (*kFn)(std::string_view)>
VmBuiltinResult strict_path_test(std::string_view builtin, std::span<VmValue> args) {
    auto path = strict_path(builtin, args);
    if (!path) return err(std::move(path).error());
    return VmValue::make_bool(kFn(*path));
}

VmBuiltinResult fs_read_to_string(OrlithVM&, std::span<VmValue> args) {
    auto path = strict_path("fs_read_to_string", args);
    if (!path) return err(std::move(path).error());
    return VmValue::make_string(runtime::fs_read_to_string(*path));
}

VmBuiltinResult fs_file_exists(OrlithVM&, std::span<VmValue> args) {
    return strict_path_test<runtime::fs_file_exists>("fs_file_exists", args);
}

VmBuiltinResult fs_remove_file(OrlithVM&, std::span<VmValue> args) {
    return strict_path_test<runtime::fs_remove_file>("fs_remove_file", args);
}

VmBuiltinResult fs_create_dir(OrlithVM&, std::span<VmValue> args) {
    return strict_path_test<runtime::fs_create_dir>("fs_create_dir", args);
}

VmBuiltinResult fs_list_dir(OrlithVM&, std::span<VmValue> args) {
    auto path = strict_path("fs_list_dir", args);
    if (!path) return err(std::move(path).error());
    return string_array(runtime::fs_list_dir(*path));
}

// "fs_write_to_string" and "fs_append_to_string": the path is checked before
// the content.
template <bool (*kFn)(std::string_view, std::string_view)>
VmBuiltinResult strict_write(std::string_view builtin, std::span<VmValue> args) {
    if (args.size() < 2) return err(msg::fs_expects_path_and_content(builtin));
    if (!args[0].is_string()) return err(msg::fs_path_type(builtin, args[0].type_name()));
    if (!args[1].is_string()) return err(msg::fs_content_type(builtin, args[1].type_name()));
    return VmValue::make_bool(kFn(args[0].as_string(), args[1].as_string()));
}

VmBuiltinResult fs_write_to_string(OrlithVM&, std::span<VmValue> args) {
    return strict_write<runtime::fs_write_to_string>("fs_write_to_string", args);
}

VmBuiltinResult fs_append_to_string(OrlithVM&, std::span<VmValue> args) {
    return strict_write<runtime::fs_append_to_string>("fs_append_to_string", args);
}

// The lenient built-ins of one path ("os_file_exists" and "os_remove_file"
// among them) and of two paths.
template <bool (*kFn)(std::string_view)>
VmBuiltinResult lenient_path_test(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_bool(kFn(string_arg(args, 0)));
}

template <bool (*kFn)(std::string_view, std::string_view)>
VmBuiltinResult lenient_two_paths(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_bool(kFn(string_arg(args, 0), string_arg(args, 1)));
}

VmBuiltinResult fs_file_size(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_int(runtime::fs_file_size(string_arg(args, 0)));
}

}  // namespace

void register_files() {
    vm::register_builtin(BuiltinId::fs_read_to_string, fs_read_to_string);
    vm::register_builtin(BuiltinId::fs_write_to_string, fs_write_to_string);
    vm::register_builtin(BuiltinId::fs_append_to_string, fs_append_to_string);
    vm::register_builtin(BuiltinId::fs_file_exists, fs_file_exists);
    vm::register_builtin(BuiltinId::fs_remove_file, fs_remove_file);
    vm::register_builtin(BuiltinId::fs_create_dir, fs_create_dir);
    vm::register_builtin(BuiltinId::fs_list_dir, fs_list_dir);
    vm::register_builtin(BuiltinId::fs_copy_file, lenient_two_paths<runtime::fs_copy_file>);
    vm::register_builtin(BuiltinId::fs_move_file, lenient_two_paths<runtime::fs_move_file>);
    vm::register_builtin(BuiltinId::fs_file_size, fs_file_size);
    vm::register_builtin(BuiltinId::fs_is_dir, lenient_path_test<runtime::fs_is_dir>);
    vm::register_builtin(BuiltinId::fs_is_file, lenient_path_test<runtime::fs_is_file>);
    vm::register_builtin(BuiltinId::os_file_exists, lenient_path_test<runtime::fs_file_exists>);
    vm::register_builtin(BuiltinId::os_remove_file, lenient_path_test<runtime::fs_remove_file>);
}

}  // namespace orlith::vm_builtins
