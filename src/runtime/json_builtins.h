// The ten "json_" built-ins for both engines (runtime/engine_builtins.h):
// thin adapters over the JSON library's text queries. All lenient: a missing
// or non-String document or path is the empty text (an empty document does
// not parse, an empty path selects the whole document), and none of them
// fails.
#pragma once

#include <array>

#include "json/text_queries.h"
#include "runtime/engine_builtins.h"

namespace orlith::runtime::json_builtins {

template <class E>
EngineResult<E> is_valid(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_bool(json::text_is_valid(string_arg(args, 0)));
}

template <class E>
EngineResult<E> get_str(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_string(json::text_get_str(string_arg(args, 0), string_arg(args, 1)));
}

template <class E>
EngineResult<E> get_int(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_int(json::text_get_int(string_arg(args, 0), string_arg(args, 1)));
}

template <class E>
EngineResult<E> get_float(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_float(json::text_get_float(string_arg(args, 0), string_arg(args, 1)));
}

template <class E>
EngineResult<E> get_bool(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_bool(json::text_get_bool(string_arg(args, 0), string_arg(args, 1)));
}

template <class E>
EngineResult<E> get_type(MachineOf<E>&, ArgsOf<E> args) {
    return make_text<ValueOf<E>>(json::text_get_type(string_arg(args, 0), string_arg(args, 1)));
}

template <class E>
EngineResult<E> stringify_str(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_string(json::stringify_str(string_arg(args, 0)));
}

// The Int goes through a double, so integers beyond 2^53 lose precision.
template <class E>
EngineResult<E> stringify_int(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_string(json::stringify_number(static_cast<double>(int_arg(args, 0))));
}

// Exactly a Bool; anything else counts as false.
template <class E>
EngineResult<E> stringify_bool(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_string(json::stringify_bool(bool_arg(args, 0)));
}

// Only a Float counts: an Int argument writes 0.
template <class E>
EngineResult<E> stringify_float(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_string(json::stringify_number(float_arg(args, 0)));
}

template <class E>
auto list() {
    using B = BuiltinId;
    return std::to_array<EngineBuiltin<E>>({
        {B::json_is_valid, is_valid<E>},
        {B::json_get_str, get_str<E>},
        {B::json_get_int, get_int<E>},
        {B::json_get_float, get_float<E>},
        {B::json_get_bool, get_bool<E>},
        {B::json_get_type, get_type<E>},
        {B::json_stringify_str, stringify_str<E>},
        {B::json_stringify_int, stringify_int<E>},
        {B::json_stringify_bool, stringify_bool<E>},
        {B::json_stringify_float, stringify_float<E>},
    });
}

}  // namespace orlith::runtime::json_builtins
