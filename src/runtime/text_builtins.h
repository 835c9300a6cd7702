// The ten "str_" built-ins for both engines (runtime/engine_builtins.h):
// lenient adapters over runtime/text.h. A text argument that is missing or
// not a String is the empty text; none of them fails.
#pragma once

#include <array>
#include <optional>

#include "runtime/engine_builtins.h"
#include "runtime/text.h"

namespace orlith::runtime::text_builtins {

template <class E>
EngineResult<E> split(MachineOf<E>&, ArgsOf<E> args) {
    return string_array<ValueOf<E>>(str_split(string_arg(args, 0), string_arg(args, 1, kDefaultSplitSeparator)));
}

// Start 0 and no end with fewer than two arguments: the whole text.
template <class E>
EngineResult<E> substring(MachineOf<E>&, ArgsOf<E> args) {
    std::optional<std::int64_t> end;
    if (args.size() >= 3 && args[2].is_int()) end = args[2].as_int();
    return ValueOf<E>::make_string(str_substring(string_arg(args, 0), int_arg(args, 1), end));
}

template <class E>
auto list() {
    using B = BuiltinId;
    return std::to_array<EngineBuiltin<E>>({
        {B::str_split, split<E>},
        {B::str_trim, lenient_call<E, str_trim>},
        {B::str_replace, lenient_call<E, str_replace>},
        {B::str_starts_with, lenient_call<E, str_starts_with>},
        {B::str_ends_with, lenient_call<E, str_ends_with>},
        {B::str_contains, lenient_call<E, str_contains>},
        {B::str_to_upper, lenient_call<E, str_to_upper>},
        {B::str_to_lower, lenient_call<E, str_to_lower>},
        {B::str_index_of, lenient_call<E, str_index_of>},
        {B::str_substring, substring<E>},
    });
}

}  // namespace orlith::runtime::text_builtins
