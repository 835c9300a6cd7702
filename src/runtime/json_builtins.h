// The ten "json_" built-ins for both engines (runtime/engine_builtins.h):
// thin adapters over the JSON library. All lenient: a missing or non-String
// document or path is the empty text (an empty document does not parse, an
// empty path selects the whole document), and none of them fails.
//
// A document is read once: the machine's cache (E::json_documents, a
// json::DocumentCache) keeps the last few documents read, each with its
// text, so the queries that follow on the same text cost their path.
#pragma once

#include <array>

#include "json/parsed_document.h"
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

// The document of argument 0: the cache's for a String, one that does not
// parse for anything else.
template <class E>
const json::ParsedDocument& document_arg(MachineOf<E>& machine, ArgsOf<E> args) {
    static const json::ParsedDocument kNone{std::string_view()};
    if (args.empty() || !args[0].is_string()) return kNone;
    return E::json_documents(machine).read(args[0], args[0].as_string());
}

template <class E>
EngineResult<E> is_valid(MachineOf<E>& machine, ArgsOf<E> args) {
    return ValueOf<E>::make_bool(document_arg<E>(machine, args).ok());
}

// A query: the value found at the path of argument 1, converted by kFound.
template <class E, auto kFound>
EngineResult<E> get(MachineOf<E>& machine, ArgsOf<E> args) {
    const json::ParsedDocument& document = document_arg<E>(machine, args);
    return value_of<ValueOf<E>>(kFound(document.find(string_arg(args, 1))));
}

template <class E>
auto list() {
    using B = BuiltinId;
    return std::to_array<EngineBuiltin<E>>({
        {B::json_is_valid, is_valid<E>},
        {B::json_get_str, get<E, json::found_str>},
        {B::json_get_int, get<E, json::found_int>},
        {B::json_get_float, get<E, json::found_float>},
        {B::json_get_bool, get<E, json::found_bool>},
        {B::json_get_type, get<E, json::found_type>},
        {B::json_stringify_str, lenient_call<E, json::stringify_str>},
        {B::json_stringify_int, stringify_int<E>},
        {B::json_stringify_bool, stringify_bool<E>},
        {B::json_stringify_float, stringify_float<E>},
    });
}

}  // namespace orlith::runtime::json_builtins
