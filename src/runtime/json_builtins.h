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

// Every digit of the Int, exactly.
template <class E>
EngineResult<E> stringify_int(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_string(json::stringify_int(int_arg(args, 0)));
}

// Exactly a Bool; anything else counts as false.
template <class E>
EngineResult<E> stringify_bool(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_string(json::stringify_bool(bool_arg(args, 0)));
}

// Only a Float counts: an Int argument writes 0; NaN and the infinities write null.
template <class E>
EngineResult<E> stringify_float(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_string(json::stringify_number(float_arg(args, 0)));
}

template <class E>
auto list() {
    using B = BuiltinId;
    return std::to_array<EngineBuiltin<E>>({
        {B::json_is_valid, lenient_call<E, json::text_is_valid>},
        {B::json_get_str, lenient_call<E, json::text_get_str>},
        {B::json_get_int, lenient_call<E, json::text_get_int>},
        {B::json_get_float, lenient_call<E, json::text_get_float>},
        {B::json_get_bool, lenient_call<E, json::text_get_bool>},
        {B::json_get_type, lenient_call<E, json::text_get_type>},
        {B::json_stringify_str, lenient_call<E, json::stringify_str>},
        {B::json_stringify_int, stringify_int<E>},
        {B::json_stringify_bool, stringify_bool<E>},
        {B::json_stringify_float, stringify_float<E>},
    });
}

}  // namespace orlith::runtime::json_builtins
