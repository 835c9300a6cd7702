// The twelve "fs_" built-ins, "os_file_exists" and "os_remove_file" for both
// engines (runtime/engine_builtins.h). The strict ones ("fs_read_to_string"
// to "fs_list_dir") check their arguments and fail with the shared messages;
// the others are lenient. System failures never fail a call: each built-in
// gives its failure value (false, -1, the empty text, an empty array).
#pragma once

#include <array>
#include <string_view>

#include "runtime/engine_builtins.h"
#include "runtime/files.h"
#include "runtime/messages.h"

namespace orlith::runtime::file_builtins {

// The path of a strict one-argument built-in, or its failure.
template <BuiltinId kId, class V>
Result<std::string_view, std::string> strict_path(std::span<V> args) {
    if (args.empty()) return err(msg::fs_expects_path(builtins::name(kId)));
    if (!args[0].is_string()) return err(msg::fs_path_type(builtins::name(kId), args[0].type_name()));
    return std::string_view(args[0].as_string());
}

// A strict (path) built-in: the runtime function's result as the value.
template <class E, BuiltinId kId, auto kFn>
EngineResult<E> strict_call(MachineOf<E>&, ArgsOf<E> args) {
    auto path = strict_path<kId>(args);
    if (!path) return err(std::move(path).error());
    return value_of<ValueOf<E>>(kFn(*path));
}

// "fs_write_to_string" and "fs_append_to_string": the path is checked before
// the content.
template <class E, BuiltinId kId, bool (*kFn)(std::string_view, std::string_view)>
EngineResult<E> strict_write(MachineOf<E>&, ArgsOf<E> args) {
    const std::string_view builtin = builtins::name(kId);
    if (args.size() < 2) return err(msg::fs_expects_path_and_content(builtin));
    if (!args[0].is_string()) return err(msg::fs_path_type(builtin, args[0].type_name()));
    if (!args[1].is_string()) return err(msg::fs_content_type(builtin, args[1].type_name()));
    return ValueOf<E>::make_bool(kFn(args[0].as_string(), args[1].as_string()));
}

template <class E>
auto list() {
    using B = BuiltinId;
    return std::to_array<EngineBuiltin<E>>({
        {B::fs_read_to_string, strict_call<E, B::fs_read_to_string, fs_read_to_string>},
        {B::fs_write_to_string, strict_write<E, B::fs_write_to_string, fs_write_to_string>},
        {B::fs_append_to_string, strict_write<E, B::fs_append_to_string, fs_append_to_string>},
        {B::fs_file_exists, strict_call<E, B::fs_file_exists, fs_file_exists>},
        {B::fs_remove_file, strict_call<E, B::fs_remove_file, fs_remove_file>},
        {B::fs_create_dir, strict_call<E, B::fs_create_dir, fs_create_dir>},
        {B::fs_list_dir, strict_call<E, B::fs_list_dir, fs_list_dir>},
        {B::fs_copy_file, lenient_call<E, fs_copy_file>},
        {B::fs_move_file, lenient_call<E, fs_move_file>},
        {B::fs_file_size, lenient_call<E, fs_file_size>},
        {B::fs_is_dir, lenient_call<E, fs_is_dir>},
        {B::fs_is_file, lenient_call<E, fs_is_file>},
        {B::os_file_exists, lenient_call<E, fs_file_exists>},
        {B::os_remove_file, lenient_call<E, fs_remove_file>},
    });
}

}  // namespace orlith::runtime::file_builtins
