// File built-ins: the strict ones check their arguments with the shared
// messages; the lenient ones read a missing path as the empty text.
#include "interpreter/builtins/arguments.h"
#include "interpreter/builtins/builtin_table.h"
#include "runtime/files.h"
#include "runtime/messages.h"

namespace orlith::interpreter {
namespace {

namespace msg = runtime::msg;

Result<std::string_view, std::string> strict_path(std::string_view builtin, std::span<Value> args) {
    // The path is checked before anything else: a missing one fails naming the built-in, and a
    // non-String fails with its type name. The returned view points into `args[0]`'s text.
    if (args.empty()) return err(msg::fs_expects_path(builtin));
    if (!args[0].is_string()) return err(msg::fs_path_type(builtin, args[0].type_name()));
    return std::string_view(args[0].as_string());
}

// The file operation is a template argument, so one body serves exists, remove and
// create-directory. Each returns a Bool from that operation.
template <bool (*kFn)(std::string_view)>
BuiltinResult strict_path_test(std::string_view builtin, std::span<Value> args) {
    auto path = strict_path(builtin, args);
    if (!path) return err(std::move(path).error());
    return Value::make_bool(kFn(*path));
}

BuiltinResult fs_read_to_string(Interpreter&, std::span<Value> args) {
    auto path = strict_path("fs_read_to_string", args);
    if (!path) return err(std::move(path).error());
    // The file's text comes from `runtime::fs_read_to_string` as returned.
    return Value::make_string(runtime::fs_read_to_string(*path));
}

BuiltinResult fs_file_exists(Interpreter&, std::span<Value> args) {
    return strict_path_test<runtime::fs_file_exists>("fs_file_exists", args);
}
BuiltinResult fs_remove_file(Interpreter&, std::span<Value> args) {
    return strict_path_test<runtime::fs_remove_file>("fs_remove_file", args);
}
BuiltinResult fs_create_dir(Interpreter&, std::span<Value> args) {
    return strict_path_test<runtime::fs_create_dir>("fs_create_dir", args);
}

BuiltinResult fs_list_dir(Interpreter&, std::span<Value> args) {
    auto path = strict_path("fs_list_dir", args);
    if (!path) return err(std::move(path).error());
    // Each name listed by the runtime becomes a String in a new Array.
    return string_array(runtime::fs_list_dir(*path));
}

template <bool (*kFn)(std::string_view, std::string_view)>
BuiltinResult strict_write(std::string_view builtin, std::span<Value> args) {
    // The argument count is checked first, then the path's type, then the content's type. The
    // result is the Bool from the write operation.
    if (args.size() < 2) return err(msg::fs_expects_path_and_content(builtin));
    if (!args[0].is_string()) return err(msg::fs_path_type(builtin, args[0].type_name()));
    if (!args[1].is_string()) return err(msg::fs_content_type(builtin, args[1].type_name()));
    return Value::make_bool(kFn(args[0].as_string(), args[1].as_string()));
}

BuiltinResult fs_write_to_string(Interpreter&, std::span<Value> args) {
    return strict_write<runtime::fs_write_to_string>("fs_write_to_string", args);
}
BuiltinResult fs_append_to_string(Interpreter&, std::span<Value> args) {
    return strict_write<runtime::fs_append_to_string>("fs_append_to_string", args);
}

template <bool (*kFn)(std::string_view)>
BuiltinResult lenient_path_test(Interpreter&, std::span<Value> args) {
    // A missing or non-String argument becomes the empty text through the fallback of
    // `string_arg`, so these forms never fail.
    return Value::make_bool(kFn(string_arg(args, 0)));
}

template <bool (*kFn)(std::string_view, std::string_view)>
BuiltinResult lenient_two_paths(Interpreter&, std::span<Value> args) {
    return Value::make_bool(kFn(string_arg(args, 0), string_arg(args, 1)));
}

BuiltinResult fs_file_size(Interpreter&, std::span<Value> args) {
    // The Int comes straight from `runtime::fs_file_size`, with the same lenient reading of the
    // path.
    return Value::make_int(runtime::fs_file_size(string_arg(args, 0)));
}

}  // namespace

void register_files(BuiltinTable& t) {
    using B = BuiltinId;
    t[builtins::index(B::fs_read_to_string)] = fs_read_to_string;
    t[builtins::index(B::fs_write_to_string)] = fs_write_to_string;
    t[builtins::index(B::fs_append_to_string)] = fs_append_to_string;
    t[builtins::index(B::fs_file_exists)] = fs_file_exists;
    t[builtins::index(B::fs_remove_file)] = fs_remove_file;
    t[builtins::index(B::fs_create_dir)] = fs_create_dir;
    t[builtins::index(B::fs_list_dir)] = fs_list_dir;
    // Copy and move take their source and destination leniently, each defaulting to the empty
    // text.
    t[builtins::index(B::fs_copy_file)] = lenient_two_paths<runtime::fs_copy_file>;
    t[builtins::index(B::fs_move_file)] = lenient_two_paths<runtime::fs_move_file>;
    t[builtins::index(B::fs_file_size)] = fs_file_size;
    t[builtins::index(B::fs_is_dir)] = lenient_path_test<runtime::fs_is_dir>;
    t[builtins::index(B::fs_is_file)] = lenient_path_test<runtime::fs_is_file>;
    // These share their runtime functions with the strict `fs_` forms but read the path leniently.
    // For example, `os_file_exists(3)` tests the empty path, while `fs_file_exists(3)` fails with
    // a type message.
    t[builtins::index(B::os_file_exists)] = lenient_path_test<runtime::fs_file_exists>;
    t[builtins::index(B::os_remove_file)] = lenient_path_test<runtime::fs_remove_file>;
}

}  // namespace orlith::interpreter
