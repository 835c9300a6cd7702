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

template <class E>
EngineResult<E> trim(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_string(str_trim(string_arg(args, 0)));
}

template <class E>
EngineResult<E> replace(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_string(str_replace(string_arg(args, 0), string_arg(args, 1), string_arg(args, 2)));
}

// "str_starts_with", "str_ends_with" and "str_contains".
template <class E, bool (*kTest)(std::string_view, std::string_view)>
EngineResult<E> test(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_bool(kTest(string_arg(args, 0), string_arg(args, 1)));
}

// "str_to_upper" and "str_to_lower".
template <class E, std::string (*kMap)(std::string_view)>
EngineResult<E> map(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_string(kMap(string_arg(args, 0)));
}

template <class E>
EngineResult<E> index_of(MachineOf<E>&, ArgsOf<E> args) {
    return ValueOf<E>::make_int(str_index_of(string_arg(args, 0), string_arg(args, 1)));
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
        {B::str_trim, trim<E>},
        {B::str_replace, replace<E>},
        {B::str_starts_with, test<E, str_starts_with>},
        {B::str_ends_with, test<E, str_ends_with>},
        {B::str_contains, test<E, str_contains>},
        {B::str_to_upper, map<E, str_to_upper>},
        {B::str_to_lower, map<E, str_to_lower>},
        {B::str_index_of, index_of<E>},
        {B::str_substring, substring<E>},
    });
}

}  // namespace orlith::runtime::text_builtins
